#include "core/statement_table.h"

// Each subsystem's header that declares statement handlers is included here.

namespace okb {

const StatementHandler kStatementTable[] = {
    nullptr,  // 81 END
    nullptr,  // 82 FOR
    nullptr,  // 83 NEXT
    nullptr,  // 84 DATA
    nullptr,  // 85 INPUT
    nullptr,  // 86 DIM
    nullptr,  // 87 READ
    nullptr,  // 88 LET
    nullptr,  // 89 GOTO
    nullptr,  // 8A RUN
    nullptr,  // 8B IF
    nullptr,  // 8C RESTORE
    nullptr,  // 8D GOSUB
    nullptr,  // 8E RETURN
    nullptr,  // 8F REM
    nullptr,  // 90 STOP
    nullptr,  // 91 PRINT
    nullptr,  // 92 CLEAR
    nullptr,  // 93 LIST
    nullptr,  // 94 NEW
    nullptr,  // 95 ON
    nullptr,  // 96 WAIT
    nullptr,  // 97 DEF
    nullptr,  // 98 POKE
    nullptr,  // 99 CONT
    nullptr,  // 9A (unused)
    nullptr,  // 9B (unused)
    nullptr,  // 9C OUT
    nullptr,  // 9D LPRINT
    nullptr,  // 9E LLIST
    nullptr,  // 9F (unused)
    nullptr,  // A0 WIDTH
    nullptr,  // A1 ELSE
    nullptr,  // A2 TRON
    nullptr,  // A3 TROFF
    nullptr,  // A4 SWAP
    nullptr,  // A5 ERASE
    nullptr,  // A6 EDIT
    nullptr,  // A7 ERROR
    nullptr,  // A8 RESUME
    nullptr,  // A9 DELETE
    nullptr,  // AA AUTO
    nullptr,  // AB RENUM
    nullptr,  // AC DEFSTR
    nullptr,  // AD DEFINT
    nullptr,  // AE DEFSNG
    nullptr,  // AF DEFDBL
    nullptr,  // B0 LINE
    nullptr,  // B1 WHILE
    nullptr,  // B2 WEND
    nullptr,  // B3 CALL
    nullptr,  // B4 (unused)
    nullptr,  // B5 (unused)
    nullptr,  // B6 (unused)
    nullptr,  // B7 WRITE
    nullptr,  // B8 OPTION
    nullptr,  // B9 RANDOMIZE
    nullptr,  // BA OPEN
    nullptr,  // BB CLOSE
    nullptr,  // BC LOAD
    nullptr,  // BD MERGE
    nullptr,  // BE SAVE
    nullptr,  // BF COLOR
    nullptr,  // C0 CLS
    nullptr,  // C1 MOTOR
    nullptr,  // C2 BSAVE
    nullptr,  // C3 BLOAD
    nullptr,  // C4 SOUND
    nullptr,  // C5 BEEP
    nullptr,  // C6 PSET
    nullptr,  // C7 PRESET
    nullptr,  // C8 SCREEN
    nullptr,  // C9 KEY
    nullptr,  // CA LOCATE
};

const StatementHandler kExtendedStatementTable[] = {
    nullptr,  // FE 81 FILES
    nullptr,  // FE 82 FIELD
    nullptr,  // FE 83 SYSTEM
    nullptr,  // FE 84 NAME
    nullptr,  // FE 85 LSET
    nullptr,  // FE 86 RSET
    nullptr,  // FE 87 KILL
    nullptr,  // FE 88 PUT
    nullptr,  // FE 89 GET
    nullptr,  // FE 8A RESET
    nullptr,  // FE 8B COMMON
    nullptr,  // FE 8C CHAIN
    nullptr,  // FE 8D DATE$
    nullptr,  // FE 8E TIME$
    nullptr,  // FE 8F PAINT
    nullptr,  // FE 90 COM
    nullptr,  // FE 91 CIRCLE
    nullptr,  // FE 92 DRAW
    nullptr,  // FE 93 PLAY
    nullptr,  // FE 94 TIMER
    nullptr,  // FE 95 ERDEV
    nullptr,  // FE 96 IOCTL
    nullptr,  // FE 97 CHDIR
    nullptr,  // FE 98 MKDIR
    nullptr,  // FE 99 RMDIR
    nullptr,  // FE 9A SHELL
    nullptr,  // FE 9B ENVIRON
    nullptr,  // FE 9C VIEW
    nullptr,  // FE 9D WINDOW
    nullptr,  // FE 9E PMAP
    nullptr,  // FE 9F PALETTE
    nullptr,  // FE A0 LCOPY
    nullptr,  // FE A1 CALLS
    nullptr,  // FE A2 (unused)
    nullptr,  // FE A3 (unused)
    nullptr,  // FE A4 DEBUG
};

}  // namespace okb
