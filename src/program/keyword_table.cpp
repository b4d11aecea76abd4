// The keyword tables of the tokenizer and the lister.
#include "program/keyword_table.h"

#include <array>

#include "program/tokens.h"

namespace okb {
namespace {

using namespace token;

// Translates between keyword spellings and token bytes, both ways, from one set of lists. For
// tokenizing, the lists sit in two arrays of 26 spans indexed by initial letter, and the accessors
// hand out one span whose entries the caller tries in order. For listing, the same lists are
// inverted on first use into one 256-entry array per prefix, so a stored token finds its text by
// index. An entry added to a list therefore serves both directions. Operator characters are in no
// list: the TokenTexts constructor and OperatorToken each spell them out and must agree.
constexpr uint8_t F = kPrefixFF;
constexpr uint8_t E = kPrefixFE;
constexpr uint8_t D = kPrefixFD;

// First table: one-byte tokens and FF functions, by initial letter in search order.
constexpr Keyword kFirstA[] = {{"AUTO", 0, kAuto},
                               {"AND", 0, kAnd},
                               {"ABS", F, ff::kAbs},
                               {"ATN", F, ff::kAtn},
                               {"ASC", F, ff::kAsc}};
constexpr Keyword kFirstB[] = {{"BSAVE", 0, kBsave}, {"BLOAD", 0, kBload}, {"BEEP", 0, kBeep}};
constexpr Keyword kFirstC[] = {
    {"COLOR", 0, kColor},   {"CLOSE", 0, kClose},   {"CONT", 0, kCont},     {"CLEAR", 0, kClear},
    {"CSRLIN", 0, kCsrlin}, {"CINT", F, ff::kCint}, {"CSNG", F, ff::kCsng}, {"CDBL", F, ff::kCdbl},
    {"COS", F, ff::kCos},   {"CHR$", F, ff::kChr},  {"CALL", 0, kCall},     {"CLS", 0, kCls}};
constexpr Keyword kFirstD[] = {
    {"DELETE", 0, kDelete}, {"DATA", 0, kData},     {"DIM", 0, kDim},       {"DEFSTR", 0, kDefstr},
    {"DEFINT", 0, kDefint}, {"DEFSNG", 0, kDefsng}, {"DEFDBL", 0, kDefdbl}, {"DEF", 0, kDef}};
// ERROR has to stay before ERR: the other way round, ERROR would match as ERR and leave OR behind,
// itself a keyword.
constexpr Keyword kFirstE[] = {{"ELSE", 0, kElse}, {"END", 0, kEnd},     {"ERASE", 0, kErase},
                               {"EDIT", 0, kEdit}, {"ERROR", 0, kError}, {"ERL", 0, kErl},
                               {"ERR", 0, kErr},   {"EXP", F, ff::kExp}, {"EOF", F, ff::kEof},
                               {"EQV", 0, kEqv}};
constexpr Keyword kFirstF[] = {
    {"FOR", 0, kFor}, {"FN", 0, kFn}, {"FRE", F, ff::kFre}, {"FIX", F, ff::kFix}};
// Both spellings carry kGoto. GOTO must come first, because the first text met for a token is the
// one that gets listed.
constexpr Keyword kFirstG[] = {{"GOTO", 0, kGoto}, {"GO TO", 0, kGoto}, {"GOSUB", 0, kGosub}};
constexpr Keyword kFirstH[] = {{"HEX$", F, ff::kHex}};
// INPUT must precede INP, which would otherwise match its first three letters and leave UT as
// plain text.
constexpr Keyword kFirstI[] = {{"INPUT", 0, kInput}, {"IF", 0, kIf},       {"INSTR", 0, kInstr},
                               {"INT", F, ff::kInt}, {"INP", F, ff::kInp}, {"IMP", 0, kImp},
                               {"INKEY$", 0, kInkey}};
constexpr Keyword kFirstK[] = {{"KEY", 0, kKey}};
// LOCATE must precede LOC, or the shorter word would match first and leave ATE over.
constexpr Keyword kFirstL[] = {
    {"LOCATE", 0, kLocate}, {"LPRINT", 0, kLprint}, {"LLIST", 0, kLlist}, {"LPOS", F, ff::kLpos},
    {"LET", 0, kLet},       {"LINE", 0, kLine},     {"LOAD", 0, kLoad},   {"LIST", 0, kList},
    {"LOG", F, ff::kLog},   {"LOC", F, ff::kLoc},   {"LEN", F, ff::kLen}, {"LEFT$", F, ff::kLeft},
    {"LOF", F, ff::kLof}};
constexpr Keyword kFirstM[] = {
    {"MOTOR", 0, kMotor}, {"MERGE", 0, kMerge}, {"MOD", 0, kMod}, {"MID$", F, ff::kMid}};
constexpr Keyword kFirstN[] = {{"NEXT", 0, kNext}, {"NEW", 0, kNew}, {"NOT", 0, kNot}};
constexpr Keyword kFirstO[] = {{"OPEN", 0, kOpen}, {"OUT", 0, kOut},      {"ON", 0, kOn},
                               {"OR", 0, kOr},     {"OCT$", F, ff::kOct}, {"OPTION", 0, kOption},
                               {"OFF", 0, kOff}};
constexpr Keyword kFirstP[] = {{"PRINT", 0, kPrint},   {"POKE", 0, kPoke},  {"POS", F, ff::kPos},
                               {"PEEK", F, ff::kPeek}, {"PSET", 0, kPset},  {"PRESET", 0, kPreset},
                               {"POINT", 0, kPoint},   {"PEN", F, ff::kPen}};
constexpr Keyword kFirstR[] = {{"RUN", 0, kRun},          {"RETURN", 0, kReturn},
                               {"READ", 0, kRead},        {"RESTORE", 0, kRestore},
                               {"REM", 0, kRem},          {"RESUME", 0, kResume},
                               {"RIGHT$", F, ff::kRight}, {"RND", F, ff::kRnd},
                               {"RENUM", 0, kRenum},      {"RANDOMIZE", 0, kRandomize}};
// The text of SPC( includes its parenthesis, as does TAB( below, so the one token stands for both.
// The lister writes no separate parenthesis and tests for this ending when it sets the spacing.
constexpr Keyword kFirstS[] = {
    {"SCREEN", 0, kScreen}, {"STOP", 0, kStop},       {"SWAP", 0, kSwap},
    {"SAVE", 0, kSave},     {"SPC(", 0, kSpc},        {"STEP", 0, kStep},
    {"SGN", F, ff::kSgn},   {"SQR", F, ff::kSqr},     {"SIN", F, ff::kSin},
    {"STR$", F, ff::kStr},  {"STRING$", 0, kString},  {"SPACE$", F, ff::kSpace},
    {"SOUND", 0, kSound},   {"STICK", F, ff::kStick}, {"STRIG", F, ff::kStrig}};
constexpr Keyword kFirstT[] = {{"THEN", 0, kThen}, {"TRON", 0, kTron}, {"TROFF", 0, kTroff},
                               {"TAB(", 0, kTab},  {"TO", 0, kTo},     {"TAN", F, ff::kTan}};
constexpr Keyword kFirstU[] = {{"USING", 0, kUsing}, {"USR", 0, kUsr}};
constexpr Keyword kFirstV[] = {{"VAL", F, ff::kVal}, {"VARPTR", 0, kVarptr}};
constexpr Keyword kFirstW[] = {{"WIDTH", 0, kWidth},
                               {"WAIT", 0, kWait},
                               {"WHILE", 0, kWhile},
                               {"WEND", 0, kWend},
                               {"WRITE", 0, kWrite}};
constexpr Keyword kFirstX[] = {{"XOR", 0, kXor}};

// Second table: FE statements and FD functions.
constexpr Keyword kSecondC[] = {
    {"CHAIN", E, fe::kChain},   {"CVI", D, fd::kCvi},       {"CVS", D, fd::kCvs},
    {"CVD", D, fd::kCvd},       {"COMMON", E, fe::kCommon}, {"COM", E, fe::kCom},
    {"CIRCLE", E, fe::kCircle}, {"CALLS", E, fe::kCalls},   {"CHDIR", E, fe::kChdir}};
constexpr Keyword kSecondD[] = {
    {"DATE$", E, fe::kDate}, {"DRAW", E, fe::kDraw}, {"DEBUG", E, fe::kDebug}};
constexpr Keyword kSecondE[] = {{"ERDEV", E, fe::kErdev}, {"ENVIRON", E, fe::kEnviron}};
constexpr Keyword kSecondF[] = {{"FIELD", E, fe::kField}, {"FILES", E, fe::kFiles}};
constexpr Keyword kSecondG[] = {{"GET", E, fe::kGet}};
constexpr Keyword kSecondI[] = {{"IOCTL", E, fe::kIoctl}};
constexpr Keyword kSecondK[] = {{"KILL", E, fe::kKill}};
constexpr Keyword kSecondL[] = {{"LSET", E, fe::kLset}, {"LCOPY", E, fe::kLcopy}};
constexpr Keyword kSecondM[] = {
    {"MKI$", D, fd::kMki}, {"MKS$", D, fd::kMks}, {"MKD$", D, fd::kMkd}, {"MKDIR", E, fe::kMkdir}};
constexpr Keyword kSecondN[] = {{"NAME", E, fe::kName}};
constexpr Keyword kSecondP[] = {{"PUT", E, fe::kPut},
                                {"PAINT", E, fe::kPaint},
                                {"PLAY", E, fe::kPlay},
                                {"PMAP", E, fe::kPmap},
                                {"PALETTE", E, fe::kPalette}};
constexpr Keyword kSecondR[] = {
    {"RSET", E, fe::kRset}, {"RESET", E, fe::kReset}, {"RMDIR", E, fe::kRmdir}};
constexpr Keyword kSecondS[] = {{"SYSTEM", E, fe::kSystem}, {"SHELL", E, fe::kShell}};
constexpr Keyword kSecondT[] = {{"TIME$", E, fe::kTime}, {"TIMER", E, fe::kTimer}};
constexpr Keyword kSecondV[] = {{"VIEW", E, fe::kView}};
constexpr Keyword kSecondW[] = {{"WINDOW", E, fe::kWindow}};

using KeywordList = std::span<const Keyword>;

// The position is the letter's distance from A, so letters without keywords (J, Q, Y and Z here)
// need an empty list as a placeholder. Leaving one out would shift the letters after it to the
// wrong lists.
constexpr std::array<KeywordList, 26> kFirstTable = {
    kFirstA, kFirstB, kFirstC,       kFirstD,       kFirstE,      kFirstF, kFirstG,
    kFirstH, kFirstI, KeywordList{}, kFirstK,       kFirstL,      kFirstM, kFirstN,
    kFirstO, kFirstP, KeywordList{}, kFirstR,       kFirstS,      kFirstT, kFirstU,
    kFirstV, kFirstW, kFirstX,       KeywordList{}, KeywordList{}};
constexpr std::array<KeywordList, 26> kSecondTable = {
    KeywordList{}, KeywordList{}, kSecondC,      kSecondD,      kSecondE,      kSecondF,
    kSecondG,      KeywordList{}, kSecondI,      KeywordList{}, kSecondK,      kSecondL,
    kSecondM,      kSecondN,      KeywordList{}, kSecondP,      KeywordList{}, kSecondR,
    kSecondS,      kSecondT,      KeywordList{}, kSecondV,      kSecondW,      KeywordList{},
    KeywordList{}, KeywordList{}};

// Guards the table index: letter - 'A' stays within 0 to 25 only for capitals. A lowercase letter
// fails the test and gets an empty list, so callers must pass capitals to find anything.
bool IsLetter(uint8_t c) {
  return c >= 'A' && c <= 'Z';
}

// The texts of all tokens by prefix and token byte, built once from the tables.
struct TokenTexts {
  // One array per prefix, indexed by the token byte. An entry left at nullptr marks a byte that is
  // no token.
  std::array<const char*, 256> oneByte{};
  std::array<const char*, 256> ff{};
  std::array<const char*, 256> fe{};
  std::array<const char*, 256> fd{};

  // Inverts both keyword tables. The prefix of each entry selects the array, so equal token bytes
  // under different prefixes do not collide.
  TokenTexts() {
    for (const auto* table : {&kFirstTable, &kSecondTable}) {
      for (KeywordList list : *table) {
        for (const Keyword& k : list) {
          auto& slot = Slot(k.prefix, k.token);
          // GO TO shares GOTO's token; the lister shows the first spelling.
          if (slot == nullptr) slot = k.text;
        }
      }
    }
    const char* operators[] = {">", "=", "<", "+", "-", "*", "/", "^"};
    // Relies on these eight tokens having consecutive values from kGreater on, in the order of the
    // array: "*" has index 5 and lands in slot kGreater + 5. Renumbering the tokens means changing
    // this loop and the lister's operator test.
    for (int i = 0; i < 8; ++i) oneByte[kGreater + i] = operators[i];
    oneByte[kIntegerDivide] = "\\";
    oneByte[kApostrophe] = "'";
  }
  // Prefix 0 falls into the default branch, and so does any value other than the three prefix
  // bytes.
  std::array<const char*, 256>& Set(uint8_t prefix) {
    switch (prefix) {
      case kPrefixFF:
        return ff;
      case kPrefixFE:
        return fe;
      case kPrefixFD:
        return fd;
      default:
        return oneByte;
    }
  }
  // Returns a reference so that the constructor can fill the slot in place. A uint8_t index cannot
  // leave an array of 256 entries.
  const char*& Slot(uint8_t prefix, uint8_t token) { return Set(prefix)[token]; }
};

// The function-local static is built by the first call and shared by later ones, so the inversion
// runs once.
TokenTexts& Texts() {
  static TokenTexts texts;
  return texts;
}

}  // namespace

// The span is a view of a static table: the caller owns nothing and it stays valid for the whole
// run. For a byte that is no capital letter it is empty, so a search loop simply finds no match.
std::span<const Keyword> FirstTableKeywords(uint8_t letter) {
  return IsLetter(letter) ? kFirstTable[letter - 'A'] : KeywordList{};
}

std::span<const Keyword> SecondTableKeywords(uint8_t letter) {
  return IsLetter(letter) ? kSecondTable[letter - 'A'] : KeywordList{};
}

// The result points at a string literal, so it may be kept and must not be freed.
const char* TokenText(uint8_t prefix, uint8_t token) {
  return Texts().Slot(prefix, token);
}

// There is no prefix parameter, so pass one-byte tokens only; the second byte of a prefixed token
// would be judged as if it stood alone. GO TO is covered by kGoto. THEN and ELSE belong here
// because a number right after them is a jump target, as in THEN 100 ELSE 200.
bool IsLineNumberKeyword(uint8_t t) {
  switch (t) {
    case kRestore:
    case kAuto:
    case kRenum:
    case kDelete:
    case kEdit:
    case kResume:
    case kErl:
    case kElse:
    case kRun:
    case kList:
    case kLlist:
    case kGoto:
    case kReturn:
    case kThen:
    case kGosub:
      return true;
    default:
      return false;
  }
}

// The reverse of the operator entries made in the TokenTexts constructor. Zero can mean "no
// operator" because a 0 byte ends token text and so cannot be a token.
uint8_t OperatorToken(uint8_t c) {
  switch (c) {
    case '+':
      return kPlus;
    case '-':
      return kMinus;
    case '*':
      return kMultiply;
    case '/':
      return kDivide;
    case '^':
      return kPower;
    case '\\':
      return kIntegerDivide;
    case '\'':
      return kApostrophe;
    case '>':
      return kGreater;
    case '=':
      return kEqual;
    case '<':
      return kLess;
    default:
      return 0;
  }
}

}  // namespace okb
