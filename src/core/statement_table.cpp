#include "core/statement_table.h"

// Each subsystem's header that declares statement handlers is included here.
#include "console/console_statements.h"
#include "core/control_flow.h"
#include "core/error_trap.h"
#include "core/memory_layout.h"
#include "core/statement_loop.h"
#include "expr/chain.h"
#include "expr/machine_access.h"
#include "expr/user_functions.h"
#include "expr/variables.h"
#include "files/dos_statements.h"
#include "files/file_statements.h"
#include "files/program_files.h"
#include "files/random_access.h"
#include "number/random.h"
#include "program/direct_mode.h"
#include "program/line_commands.h"
#include "program/lister.h"
#include "sound_events/event_statements.h"

namespace okb {

const StatementHandler kStatementTable[] = {
    StatementEnd,        // 81 END
    StatementFor,        // 82 FOR
    StatementNext,       // 83 NEXT
    StatementData,       // 84 DATA
    StatementInput,      // 85 INPUT
    StatementDim,        // 86 DIM
    StatementRead,       // 87 READ
    StatementLet,        // 88 LET
    StatementGoto,       // 89 GOTO
    StatementRun,        // 8A RUN
    StatementIf,         // 8B IF
    StatementRestore,    // 8C RESTORE
    StatementGosub,      // 8D GOSUB
    StatementReturn,     // 8E RETURN
    StatementRem,        // 8F REM
    StatementStop,       // 90 STOP
    StatementPrint,      // 91 PRINT
    StatementClear,      // 92 CLEAR
    StatementList,       // 93 LIST
    StatementNew,        // 94 NEW
    StatementOn,         // 95 ON
    StatementWait,       // 96 WAIT
    StatementDef,        // 97 DEF
    StatementPoke,       // 98 POKE
    StatementCont,       // 99 CONT
    nullptr,             // 9A (unused)
    nullptr,             // 9B (unused)
    StatementOut,        // 9C OUT
    StatementLprint,     // 9D LPRINT
    StatementLlist,      // 9E LLIST
    nullptr,             // 9F (unused)
    StatementWidth,      // A0 WIDTH
    StatementElse,       // A1 ELSE
    StatementTron,       // A2 TRON
    StatementTroff,      // A3 TROFF
    StatementSwap,       // A4 SWAP
    StatementErase,      // A5 ERASE
    StatementEdit,       // A6 EDIT
    StatementError,      // A7 ERROR
    StatementResume,     // A8 RESUME
    StatementDelete,     // A9 DELETE
    StatementAuto,       // AA AUTO
    StatementRenum,      // AB RENUM
    StatementDefstr,     // AC DEFSTR
    StatementDefint,     // AD DEFINT
    StatementDefsng,     // AE DEFSNG
    StatementDefdbl,     // AF DEFDBL
    StatementLine,       // B0 LINE
    StatementWhile,      // B1 WHILE
    StatementWend,       // B2 WEND
    StatementCall,       // B3 CALL
    nullptr,             // B4 (unused)
    nullptr,             // B5 (unused)
    nullptr,             // B6 (unused)
    StatementWrite,      // B7 WRITE
    StatementOption,     // B8 OPTION
    StatementRandomize,  // B9 RANDOMIZE
    StatementOpen,       // BA OPEN
    StatementClose,      // BB CLOSE
    StatementLoad,       // BC LOAD
    StatementMerge,      // BD MERGE
    StatementSave,       // BE SAVE
    StatementColor,      // BF COLOR
    StatementCls,        // C0 CLS
    StatementMotor,      // C1 MOTOR
    StatementBsave,      // C2 BSAVE
    StatementBload,      // C3 BLOAD
    nullptr,             // C4 SOUND
    nullptr,             // C5 BEEP
    nullptr,             // C6 PSET
    nullptr,             // C7 PRESET
    StatementScreen,     // C8 SCREEN
    StatementKey,        // C9 KEY
    StatementLocate,     // CA LOCATE
};

const StatementHandler kExtendedStatementTable[] = {
    StatementFiles,    // FE 81 FILES
    StatementField,    // FE 82 FIELD
    StatementSystem,   // FE 83 SYSTEM
    StatementName,     // FE 84 NAME
    StatementLset,     // FE 85 LSET
    StatementRset,     // FE 86 RSET
    StatementKill,     // FE 87 KILL
    StatementPut,      // FE 88 PUT
    StatementGet,      // FE 89 GET
    StatementReset,    // FE 8A RESET
    StatementCommon,   // FE 8B COMMON
    StatementChain,    // FE 8C CHAIN
    StatementDate,     // FE 8D DATE$
    StatementTime,     // FE 8E TIME$
    nullptr,           // FE 8F PAINT
    StatementCom,      // FE 90 COM
    nullptr,           // FE 91 CIRCLE
    nullptr,           // FE 92 DRAW
    nullptr,           // FE 93 PLAY
    StatementTimer,    // FE 94 TIMER
    nullptr,           // FE 95 ERDEV
    StatementIoctl,    // FE 96 IOCTL
    StatementChdir,    // FE 97 CHDIR
    StatementMkdir,    // FE 98 MKDIR
    StatementRmdir,    // FE 99 RMDIR
    StatementShell,    // FE 9A SHELL
    StatementEnviron,  // FE 9B ENVIRON
    StatementView,     // FE 9C VIEW
    nullptr,           // FE 9D WINDOW
    nullptr,           // FE 9E PMAP
    StatementPalette,  // FE 9F PALETTE
    StatementLcopy,    // FE A0 LCOPY
    StatementCalls,    // FE A1 CALLS
    nullptr,           // FE A2 (unused)
    nullptr,           // FE A3 (unused)
    nullptr,           // FE A4 DEBUG
};

}  // namespace okb
