// The statement tokens and their handlers, one pair each; a new statement adds its pair here.
#include "core/statement_table.h"

#include "base/errors.h"

// Each subsystem's header that declares statement handlers is included here.
#include "console/console_statements.h"
#include "core/chain.h"
#include "core/control_flow.h"
#include "core/direct_mode.h"
#include "core/error_trap.h"
#include "core/memory_layout.h"
#include "core/statement_loop.h"
#include "expr/machine_access.h"
#include "expr/user_functions.h"
#include "expr/variables.h"
#include "files/dos_statements.h"
#include "files/file_statements.h"
#include "files/program_files.h"
#include "files/random_access.h"
#include "graphics/graphics_statements.h"
#include "number/random.h"
#include "program/line_commands.h"
#include "program/lister.h"
#include "program/tokens.h"
#include "sound_events/event_statements.h"
#include "sound_events/sound_statements.h"

namespace okb {

namespace {

// Tokens of the range that never start a statement: byte values no keyword is crunched to, the
// functions ERDEV and PMAP, and the reserved word DEBUG.
void StatementNeverAStatement(Interp& in) {
  // Raises the error at once, without reading the text after the token, so a reserved byte stops
  // with the ordinary "Syntax error" whatever follows it. Both tables share this one handler.
  // Giving such a token a meaning takes no change here: its pair in the table gets a real handler
  // in place of this one.
  RaiseError(in, kSyntaxError);
}

}  // namespace

// The pairs run in token order and fill the range declared in the header without a gap: 0x81 to
// 0xCA is 74 values, and there are 74 pairs, the unused bytes included. For example, STOP is 0x90
// and MOTOR is 0xC1. A token above 0xCA also needs the upper limit of StatementTable raised, which
// moves kLastStatementToken with it. The token alone picks the handler, so a keyword with several
// forms must be sorted out by its handler from the text that follows. The header's extern
// declaration gives this const object external linkage; without that include it would be private
// to this file.
const StatementTable kStatementTable = StatementTable::Build({
    {token::kEnd, StatementEnd},
    {token::kFor, StatementFor},
    {token::kNext, StatementNext},
    {token::kData, StatementData},
    {token::kInput, StatementInput},
    {token::kDim, StatementDim},
    {token::kRead, StatementRead},
    {token::kLet, StatementLet},
    {token::kGoto, StatementGoto},
    {token::kRun, StatementRun},
    {token::kIf, StatementIf},
    {token::kRestore, StatementRestore},
    {token::kGosub, StatementGosub},
    {token::kReturn, StatementReturn},
    {token::kRem, StatementRem},
    {token::kStop, StatementStop},
    {token::kPrint, StatementPrint},
    {token::kClear, StatementClear},
    {token::kList, StatementList},
    {token::kNew, StatementNew},
    {token::kOn, StatementOn},
    {token::kWait, StatementWait},
    {token::kDef, StatementDef},
    {token::kPoke, StatementPoke},
    {token::kCont, StatementCont},
    {0x9A, StatementNeverAStatement},  // 9A (unused)
    {0x9B, StatementNeverAStatement},  // 9B (unused)
    {token::kOut, StatementOut},
    {token::kLprint, StatementLprint},
    {token::kLlist, StatementLlist},
    {0x9F, StatementNeverAStatement},  // 9F (unused)
    {token::kWidth, StatementWidth},
    {token::kElse, StatementElse},
    {token::kTron, StatementTron},
    {token::kTroff, StatementTroff},
    {token::kSwap, StatementSwap},
    {token::kErase, StatementErase},
    {token::kEdit, StatementEdit},
    {token::kError, StatementError},
    {token::kResume, StatementResume},
    {token::kDelete, StatementDelete},
    {token::kAuto, StatementAuto},
    {token::kRenum, StatementRenum},
    {token::kDefstr, StatementDefstr},
    {token::kDefint, StatementDefint},
    {token::kDefsng, StatementDefsng},
    {token::kDefdbl, StatementDefdbl},
    {token::kLine, StatementGraphicsLine},
    {token::kWhile, StatementWhile},
    {token::kWend, StatementWend},
    {token::kCall, StatementCall},
    {0xB4, StatementNeverAStatement},  // B4 (unused)
    {0xB5, StatementNeverAStatement},  // B5 (unused)
    {0xB6, StatementNeverAStatement},  // B6 (unused)
    {token::kWrite, StatementWrite},
    {token::kOption, StatementOption},
    {token::kRandomize, StatementRandomize},
    {token::kOpen, StatementOpen},
    {token::kClose, StatementClose},
    {token::kLoad, StatementLoad},
    {token::kMerge, StatementMerge},
    {token::kSave, StatementSave},
    {token::kColor, StatementColor},
    {token::kCls, StatementCls},
    {token::kMotor, StatementMotor},
    {token::kBsave, StatementBsave},
    {token::kBload, StatementBload},
    {token::kSound, StatementSound},
    {token::kBeep, StatementBeep},
    {token::kPset, StatementPset},
    {token::kPreset, StatementPreset},
    {token::kScreen, StatementScreen},
    {token::kKey, StatementKey},
    {token::kLocate, StatementLocate},
});

// Keyed by the byte after the FE prefix, whose values overlap the plain tokens, so a byte means
// nothing until it is known which table it belongs to: 0xA2 alone is TRON, while FE A2 is unused
// and ends in a syntax error. The range 0x81 to 0xA4 is 36 values, matched by 36 pairs. ERDEV and
// PMAP keep their places because they share the prefix and the range with the statements, although
// as functions they are only valid inside an expression. DEBUG holds the last value, so a further
// token needs the upper limit of ExtendedStatementTable raised as well as a pair here.
const ExtendedStatementTable kExtendedStatementTable = ExtendedStatementTable::Build({
    {token::fe::kFiles, StatementFiles},
    {token::fe::kField, StatementField},
    {token::fe::kSystem, StatementSystem},
    {token::fe::kName, StatementName},
    {token::fe::kLset, StatementLset},
    {token::fe::kRset, StatementRset},
    {token::fe::kKill, StatementKill},
    {token::fe::kPut, StatementGraphicsPut},
    {token::fe::kGet, StatementGraphicsGet},
    {token::fe::kReset, StatementReset},
    {token::fe::kCommon, StatementCommon},
    {token::fe::kChain, StatementChain},
    {token::fe::kDate, StatementDate},
    {token::fe::kTime, StatementTime},
    {token::fe::kPaint, StatementPaint},
    {token::fe::kCom, StatementCom},
    {token::fe::kCircle, StatementCircle},
    {token::fe::kDraw, StatementDraw},
    {token::fe::kPlay, StatementPlay},
    {token::fe::kTimer, StatementTimer},
    {token::fe::kErdev, StatementNeverAStatement},
    {token::fe::kIoctl, StatementIoctl},
    {token::fe::kChdir, StatementChdir},
    {token::fe::kMkdir, StatementMkdir},
    {token::fe::kRmdir, StatementRmdir},
    {token::fe::kShell, StatementShell},
    {token::fe::kEnviron, StatementEnviron},
    {token::fe::kView, StatementGraphicsView},
    {token::fe::kWindow, StatementWindow},
    {token::fe::kPmap, StatementNeverAStatement},
    {token::fe::kPalette, StatementPalette},
    {token::fe::kLcopy, StatementLcopy},
    {token::fe::kCalls, StatementCalls},
    {0xA2, StatementNeverAStatement},  // FE A2 (unused)
    {0xA3, StatementNeverAStatement},  // FE A3 (unused)
    {token::fe::kDebug, StatementNeverAStatement},
});

}  // namespace okb
