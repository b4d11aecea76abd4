// The byte values of keyword and operator tokens.
#pragma once

#include <cstdint>

// Byte values of the keyword and operator tokens in stored program text. One-byte tokens live
// in namespace token; the tokens behind a prefix byte live in token::ff (functions),
// token::fe (statements) and token::fd (conversion functions), holding the byte that follows
// the prefix.
namespace okb::token {

// Prefix bytes: the next byte (0x81 and up) is a token of the FF, FE or FD set.
inline constexpr uint8_t kPrefixFD = 0xFD;
// StoreKeyword writes a prefixed keyword as two bytes, and both count toward the 314 bytes that
// the buffer takes.
inline constexpr uint8_t kPrefixFE = 0xFE;
inline constexpr uint8_t kPrefixFF = 0xFF;

// Statement keywords.
inline constexpr uint8_t kEnd = 0x81;
inline constexpr uint8_t kFor = 0x82;
inline constexpr uint8_t kNext = 0x83;
// After this token the cruncher copies bytes unchanged until a colon outside quotes, so keywords
// and numbers among the items stay plain characters and 0x0E-style constants are not made from
// them.
inline constexpr uint8_t kData = 0x84;
inline constexpr uint8_t kInput = 0x85;
inline constexpr uint8_t kDim = 0x86;
inline constexpr uint8_t kRead = 0x87;
inline constexpr uint8_t kLet = 0x88;
// GO TO typed with one or more blanks also becomes this single byte, so the typed spacing is lost.
// A line number behind it is stored as a constant: GOTO100 gives 89 0E 64 00.
inline constexpr uint8_t kGoto = 0x89;
inline constexpr uint8_t kRun = 0x8A;
inline constexpr uint8_t kIf = 0x8B;
inline constexpr uint8_t kRestore = 0x8C;
// GO SUB is joined into this token only with exactly one blank between the words.
inline constexpr uint8_t kGosub = 0x8D;
inline constexpr uint8_t kReturn = 0x8E;
// The rest of the line follows unchanged, colons and quotes included, so a remark ends only at the
// 0 byte of the line.
inline constexpr uint8_t kRem = 0x8F;
inline constexpr uint8_t kStop = 0x90;
// A typed ? outside strings, DATA and remarks gives this same byte, so the two spellings cannot be
// told apart afterwards.
inline constexpr uint8_t kPrint = 0x91;
inline constexpr uint8_t kClear = 0x92;
inline constexpr uint8_t kList = 0x93;
inline constexpr uint8_t kNew = 0x94;
inline constexpr uint8_t kOn = 0x95;
inline constexpr uint8_t kWait = 0x96;
inline constexpr uint8_t kDef = 0x97;
inline constexpr uint8_t kPoke = 0x98;
inline constexpr uint8_t kCont = 0x99;
// The values jump from 0x99 to 0x9C. A TokenTable whose range spans such a gap still needs a pair
// for each unnamed byte, or it does not compile.
inline constexpr uint8_t kOut = 0x9C;
inline constexpr uint8_t kLprint = 0x9D;
inline constexpr uint8_t kLlist = 0x9E;
inline constexpr uint8_t kWidth = 0xA0;
// Stored as 3A A1: the colon in front ends the statement before it, although none was typed.
inline constexpr uint8_t kElse = 0xA1;
inline constexpr uint8_t kTron = 0xA2;
inline constexpr uint8_t kTroff = 0xA3;
inline constexpr uint8_t kSwap = 0xA4;
inline constexpr uint8_t kErase = 0xA5;
inline constexpr uint8_t kEdit = 0xA6;
inline constexpr uint8_t kError = 0xA7;
inline constexpr uint8_t kResume = 0xA8;
inline constexpr uint8_t kDelete = 0xA9;
inline constexpr uint8_t kAuto = 0xAA;
inline constexpr uint8_t kRenum = 0xAB;
inline constexpr uint8_t kDefstr = 0xAC;
inline constexpr uint8_t kDefint = 0xAD;
inline constexpr uint8_t kDefsng = 0xAE;
inline constexpr uint8_t kDefdbl = 0xAF;
inline constexpr uint8_t kLine = 0xB0;
// Stored as B1 E9, with a plus token behind it that was not typed. Code that reads the condition
// must expect that extra byte.
inline constexpr uint8_t kWhile = 0xB1;
inline constexpr uint8_t kWend = 0xB2;
inline constexpr uint8_t kCall = 0xB3;
inline constexpr uint8_t kWrite = 0xB7;
inline constexpr uint8_t kOption = 0xB8;
inline constexpr uint8_t kRandomize = 0xB9;
inline constexpr uint8_t kOpen = 0xBA;
inline constexpr uint8_t kClose = 0xBB;
inline constexpr uint8_t kLoad = 0xBC;
inline constexpr uint8_t kMerge = 0xBD;
inline constexpr uint8_t kSave = 0xBE;
inline constexpr uint8_t kColor = 0xBF;
inline constexpr uint8_t kCls = 0xC0;
inline constexpr uint8_t kMotor = 0xC1;
inline constexpr uint8_t kBsave = 0xC2;
inline constexpr uint8_t kBload = 0xC3;
inline constexpr uint8_t kSound = 0xC4;
inline constexpr uint8_t kBeep = 0xC5;
inline constexpr uint8_t kPset = 0xC6;
inline constexpr uint8_t kPreset = 0xC7;
inline constexpr uint8_t kScreen = 0xC8;
inline constexpr uint8_t kKey = 0xC9;
inline constexpr uint8_t kLocate = 0xCA;

// Secondary keywords.
inline constexpr uint8_t kTo = 0xCC;
inline constexpr uint8_t kThen = 0xCD;
// The parenthesis is part of the keyword, so the argument starts right behind this byte and no
// separate opening parenthesis follows.
inline constexpr uint8_t kTab = 0xCE;  // TAB(
inline constexpr uint8_t kStep = 0xCF;
// Accepted lets a digit follow directly, so USR0 becomes this token and then the constant for 0,
// not a name.
inline constexpr uint8_t kUsr = 0xD0;
// Accepted lets a name follow directly, so FNA splits into this token and the name A.
inline constexpr uint8_t kFn = 0xD1;
inline constexpr uint8_t kSpc = 0xD2;  // SPC(
inline constexpr uint8_t kNot = 0xD3;
inline constexpr uint8_t kErl = 0xD4;
inline constexpr uint8_t kErr = 0xD5;
inline constexpr uint8_t kString = 0xD6;  // STRING$
inline constexpr uint8_t kUsing = 0xD7;
inline constexpr uint8_t kInstr = 0xD8;
// A line 'HI is stored as 3A 8F D9 48 49. Because the REM token comes first, this byte already
// lies within the text of a remark.
inline constexpr uint8_t kApostrophe = 0xD9;  // the ' remark, stored behind ":" and REM
inline constexpr uint8_t kVarptr = 0xDA;
inline constexpr uint8_t kCsrlin = 0xDB;
inline constexpr uint8_t kPoint = 0xDC;
inline constexpr uint8_t kOff = 0xDD;
inline constexpr uint8_t kInkey = 0xDE;  // INKEY$

// Operators.
inline constexpr uint8_t kGreater = 0xE6;
// Operator characters are crunched one at a time, so a comparison such as <= takes two tokens, E8
// E7, and a blank typed between them is stored between them too.
inline constexpr uint8_t kEqual = 0xE7;
inline constexpr uint8_t kLess = 0xE8;
inline constexpr uint8_t kPlus = 0xE9;
inline constexpr uint8_t kMinus = 0xEA;
inline constexpr uint8_t kMultiply = 0xEB;
inline constexpr uint8_t kDivide = 0xEC;
inline constexpr uint8_t kPower = 0xED;
// The operators from here to kMod are words and go through the keyword tables, so they need a
// character that cannot continue a name behind them: ANDY stays a name.
inline constexpr uint8_t kAnd = 0xEE;
inline constexpr uint8_t kOr = 0xEF;
inline constexpr uint8_t kXor = 0xF0;
inline constexpr uint8_t kEqv = 0xF1;
inline constexpr uint8_t kImp = 0xF2;
inline constexpr uint8_t kMod = 0xF3;
inline constexpr uint8_t kIntegerDivide = 0xF4;  // backslash

// Functions behind the FF prefix.
namespace ff {
// The sets behind the prefixes reuse the values of the one-byte tokens: 0x81 alone is END, but FF
// 81 is LEFT$. A reader must step over prefix and token together.
inline constexpr uint8_t kLeft = 0x81;   // LEFT$
inline constexpr uint8_t kRight = 0x82;  // RIGHT$
inline constexpr uint8_t kMid = 0x83;    // MID$
inline constexpr uint8_t kSgn = 0x84;
inline constexpr uint8_t kInt = 0x85;
inline constexpr uint8_t kAbs = 0x86;
inline constexpr uint8_t kSqr = 0x87;
inline constexpr uint8_t kRnd = 0x88;
inline constexpr uint8_t kSin = 0x89;
inline constexpr uint8_t kLog = 0x8A;
inline constexpr uint8_t kExp = 0x8B;
inline constexpr uint8_t kCos = 0x8C;
inline constexpr uint8_t kTan = 0x8D;
inline constexpr uint8_t kAtn = 0x8E;
inline constexpr uint8_t kFre = 0x8F;
inline constexpr uint8_t kInp = 0x90;
inline constexpr uint8_t kPos = 0x91;
inline constexpr uint8_t kLen = 0x92;
inline constexpr uint8_t kStr = 0x93;  // STR$
inline constexpr uint8_t kVal = 0x94;
inline constexpr uint8_t kAsc = 0x95;
inline constexpr uint8_t kChr = 0x96;  // CHR$
inline constexpr uint8_t kPeek = 0x97;
inline constexpr uint8_t kSpace = 0x98;  // SPACE$
inline constexpr uint8_t kOct = 0x99;    // OCT$
inline constexpr uint8_t kHex = 0x9A;    // HEX$
inline constexpr uint8_t kLpos = 0x9B;
inline constexpr uint8_t kCint = 0x9C;
inline constexpr uint8_t kCsng = 0x9D;
inline constexpr uint8_t kCdbl = 0x9E;
inline constexpr uint8_t kFix = 0x9F;
inline constexpr uint8_t kPen = 0xA0;
inline constexpr uint8_t kStick = 0xA1;
inline constexpr uint8_t kStrig = 0xA2;
inline constexpr uint8_t kEof = 0xA3;
inline constexpr uint8_t kLoc = 0xA4;
inline constexpr uint8_t kLof = 0xA5;
}  // namespace ff

// Statements behind the FE prefix.
namespace fe {
// FE 81 is FILES, while FF 81 and FD 81 belong to the other sets, so the second byte must be
// looked up by its prefix.
inline constexpr uint8_t kFiles = 0x81;
inline constexpr uint8_t kField = 0x82;
inline constexpr uint8_t kSystem = 0x83;
inline constexpr uint8_t kName = 0x84;
inline constexpr uint8_t kLset = 0x85;
inline constexpr uint8_t kRset = 0x86;
inline constexpr uint8_t kKill = 0x87;
inline constexpr uint8_t kPut = 0x88;
inline constexpr uint8_t kGet = 0x89;
inline constexpr uint8_t kReset = 0x8A;
inline constexpr uint8_t kCommon = 0x8B;
inline constexpr uint8_t kChain = 0x8C;
inline constexpr uint8_t kDate = 0x8D;  // DATE$
inline constexpr uint8_t kTime = 0x8E;  // TIME$
// Shares its value with kRem. StoreKeyword returns for prefixed tokens before its switch, or PAINT
// would copy the rest of the line as a remark.
inline constexpr uint8_t kPaint = 0x8F;
inline constexpr uint8_t kCom = 0x90;
inline constexpr uint8_t kCircle = 0x91;
inline constexpr uint8_t kDraw = 0x92;
inline constexpr uint8_t kPlay = 0x93;
inline constexpr uint8_t kTimer = 0x94;
inline constexpr uint8_t kErdev = 0x95;
inline constexpr uint8_t kIoctl = 0x96;
inline constexpr uint8_t kChdir = 0x97;
inline constexpr uint8_t kMkdir = 0x98;
inline constexpr uint8_t kRmdir = 0x99;
inline constexpr uint8_t kShell = 0x9A;
inline constexpr uint8_t kEnviron = 0x9B;
inline constexpr uint8_t kView = 0x9C;
inline constexpr uint8_t kWindow = 0x9D;
inline constexpr uint8_t kPmap = 0x9E;
inline constexpr uint8_t kPalette = 0x9F;
inline constexpr uint8_t kLcopy = 0xA0;
inline constexpr uint8_t kCalls = 0xA1;
inline constexpr uint8_t kDebug = 0xA4;
}  // namespace fe

// Conversion functions behind the FD prefix.
namespace fd {
inline constexpr uint8_t kCvi = 0x81;
inline constexpr uint8_t kCvs = 0x82;
inline constexpr uint8_t kCvd = 0x83;
inline constexpr uint8_t kMki = 0x84;  // MKI$
inline constexpr uint8_t kMks = 0x85;  // MKS$
inline constexpr uint8_t kMkd = 0x86;  // MKD$
}  // namespace fd

}  // namespace okb::token

namespace okb {

// Embedded constant codes in token text.
namespace constant {
// &O17 is stored as 0B 0F 00. Control bytes typed outside strings, remarks and DATA become blanks,
// except tab and line feed, so they cannot pass for these codes.
inline constexpr uint8_t kOctal = 0x0B;
// &HFF is stored as 0C FF 00: the value has the same form as in the octal code, and only the code
// byte keeps the base.
inline constexpr uint8_t kHex = 0x0C;
// Takes two value bytes like kLineNumber, so one form can replace the other without moving the
// text behind it.
inline constexpr uint8_t kLinePointer = 0x0D;
// The low byte comes first: 100 is 0E 64 00. Digits that would pass 65529 are left over, so 65530
// is stored as 6553 and its 0 is read next.
inline constexpr uint8_t kLineNumber = 0x0E;
// Used for 10 to 255, so 200 is 0F C8.
inline constexpr uint8_t kByte = 0x0F;
inline constexpr uint8_t kContinueMarker = 0x10;
// The code itself holds the digit: 7 is stored as 0x11 + 7 = 0x18, with nothing behind it.
inline constexpr uint8_t kDigitZero = 0x11;
inline constexpr uint8_t kDigitNine = 0x1A;
// Used for integers that do not fit a byte, low byte first: 1000 is 1C E8 03.
inline constexpr uint8_t kInteger = 0x1C;
inline constexpr uint8_t kSingle = 0x1D;
inline constexpr uint8_t kRereadMarker = 0x1E;
inline constexpr uint8_t kDouble = 0x1F;
}  // namespace constant

// Bytes of value stored behind a constant code in token text: none for the digits 0-9, one
// for a byte, four for a single, eight for a double, two for the rest.
inline uint16_t ConstantValueLength(uint8_t code) {
  // Value bytes may be 0, as in 0E 64 00, so a search for the end of a line must skip each
  // constant by this length instead of stopping at the first 0.
  if (code >= constant::kDigitZero && code <= constant::kDigitNine) return 0;
  if (code == constant::kByte) return 1;
  if (code == constant::kSingle) return 4;
  if (code == constant::kDouble) return 8;
  // Any other byte also gets 2, even a plain letter, so the caller must first know that `code` is
  // a constant code.
  return 2;
}

}  // namespace okb
