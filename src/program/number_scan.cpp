// Reads numeric constants from text into the accumulator.
#include "program/number_scan.h"

#include <array>
#include <bit>
#include <cstdint>

#include "base/errors.h"
#include "number/arithmetic.h"
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/number_text.h"
#include "number/single_arithmetic.h"
#include "program/char_fetch.h"
#include "screen/console_output.h"

namespace okb {

namespace {

constexpr SingleBits kSingleMinus32768 = 0x90800000;
constexpr uint64_t kTenToTheFifteenth = 1000000000000000;
// A single's digits after the point that ScaleWholeSingleDown takes.
constexpr int kMostPlacesWorkedWhole = 7;

bool IsOctalDigit(uint8_t c) {
  return c >= '0' && c <= '7';
}

int HexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An out-of-range &H/&O constant: an error, except while INPUT scans typed numbers, which
// shows the message, counts the overflow and asks again.
void AmpersandOverflow(Interp& in) {
  if (!in.mem[fv::InputScanFlag]) RaiseError(in, kOverflow);
  ConsoleWriteText(in, ErrorMessage(kOverflow));
  ConsoleNewLine(in);
  ++in.mem[fv::OverflowNoticeState];
}

// Hexadecimal digits are read as they stand, without skipping blanks.
void ReadHexDigits(Interp& in) {
  uint32_t value = 0;
  int digits = 0;
  for (;;) {
    int digit = HexDigitValue(in.mem[Offset(in.textPointer, 1)]);
    if (digit < 0) break;
    ++in.textPointer;
    if (++digits > 4) return AmpersandOverflow(in);
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  ++in.textPointer;
  SetAccumulatorInteger(in, static_cast<int16_t>(value));
}

void ReadOctalDigits(Interp& in, uint8_t c) {
  uint32_t value = 0;
  for (;; c = NextChar(in)) {
    if (IsOctalDigit(c)) {
      value = value * 8 + static_cast<uint32_t>(c - '0');
      if (value > 0xFFFF) return AmpersandOverflow(in);
    } else if (c == '8' || c == '9') {
      if (!in.mem[fv::InputScanFlag]) RaiseError(in, kSyntaxError);
      ++in.mem[fv::OverflowNoticeState];
      break;
    } else {
      break;
    }
  }
  SetAccumulatorInteger(in, static_cast<int16_t>(value));
}

// After "&": H selects hexadecimal, O octal, and any other character is the first octal digit.
void ReadAmpersandConstant(Interp& in) {
  uint8_t c = NextChar(in);
  uint8_t upper = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
  if (upper == 'H') return ReadHexDigits(in);
  if (upper == 'O') c = NextChar(in);
  ReadOctalDigits(in, c);
}

// value = value * 10 + digit in the accumulator's type, widening the type first when the
// value would leave it: integers up to 32767, singles up to seven digits.
void AppendDigit(Interp& in, int digit) {
  uint8_t type = AccumulatorType(in);
  if (type == kIntegerType) {
    int32_t value = AccumulatorInteger(in);
    if (value <= 3276 && value * 10 + digit <= 32767) {
      return SetAccumulatorInteger(in, static_cast<int16_t>(value * 10 + digit));
    }
    IntegerToSingle(in);
    type = kSingleType;
  }
  if (type == kSingleType) {
    int32_t value = FloorSingleToInteger(in);
    if (value < 1000000) {
      // Whole numbers below 10^7 are exact in single precision.
      return SetAccumulatorSingle(in, float_core::SingleFromInteger(value * 10 + digit));
    }
    ToDouble(in);
  }
  SetSecondOperand(in, kDoubleTen);
  MultiplyDouble(in);
  SetSecondOperand(in, SingleAsDouble(float_core::SingleFromInteger(digit)));
  AddDouble(in);
}

// Reads an exponent from the character after E or D: an optional sign and decimal digits;
// from 3276 on every further digit makes it 32767.
int ReadExponent(Interp& in, uint8_t c) {
  bool negative = c == '-';
  if (c == '-' || c == '+') c = NextChar(in);
  int value = 0;
  for (; IsDigitChar(c); c = NextChar(in)) value = value >= 3276 ? 32767 : value * 10 + (c - '0');
  return negative ? -value : value;
}

bool EndsBeforeE(uint8_t c) {
  return c == 'L' || c == 'l' || c == 'Q' || c == 'q';
}

void ScanDecimal(Interp& in) {
  uint8_t c = CurrentChar(in);
  bool negative = c == '-';
  if (c == '-' || c == '+') c = NextChar(in);
  int digitsAfterPoint = 0;
  bool pointSeen = false;
  bool exponentSeen = false;
  int exponent = 0;
  for (;;) {
    if (IsDigitChar(c) && !exponentSeen) {
      AppendDigit(in, c - '0');
      if (pointSeen) ++digitsAfterPoint;
    } else if (c == '.' && !pointSeen && !exponentSeen) {
      pointSeen = true;
      if (AccumulatorType(in) == kIntegerType) IntegerToSingle(in);
    } else if ((c == 'E' || c == 'e') && !exponentSeen) {
      uint16_t atE = in.textPointer;
      uint8_t next = NextChar(in);
      if (EndsBeforeE(next)) {
        in.textPointer = atE;
        break;
      }
      if (AccumulatorType(in) != kDoubleType) ToSingle(in);
      exponent = ReadExponent(in, next);
      exponentSeen = true;
      c = CurrentChar(in);
      continue;
    } else if ((c == 'D' || c == 'd') && !exponentSeen) {
      ToDouble(in);
      exponent = ReadExponent(in, NextChar(in));
      exponentSeen = true;
      c = CurrentChar(in);
      continue;
    } else if (c == '#') {
      NextChar(in);
      ToDouble(in);
      break;
    } else if (c == '!') {
      NextChar(in);
      ToSingle(in);
      break;
    } else if (c == '%') {
      NextChar(in);
      break;
    } else {
      break;
    }
    c = NextChar(in);
  }
  int power = exponent - digitsAfterPoint;
  if (power != 0) ScaleByPowerOfTen(in, power);
  if (negative) {
    NegateAccumulator(in);
    if (AccumulatorType(in) == kSingleType && AccumulatorSingle(in) == kSingleMinus32768) {
      SetAccumulatorInteger(in, -32768);
    }
  }
}

// How the plain shape below sees each character: digits, the point, the blanks the fetch skips,
// the characters that make another shape (exponents, suffixes, &, control bytes the fetch
// would take as constants) and the rest, which end the number.
enum PlainClass : uint8_t { kPlainEnd, kPlainDigit, kPlainPoint, kPlainBlank, kPlainRefused };

constexpr std::array<uint8_t, 256> kPlainClass = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 1; c < ' '; ++c) table[c] = kPlainRefused;
  for (int c = '0'; c <= '9'; ++c) table[c] = kPlainDigit;
  for (uint8_t c : {'E', 'e', 'D', 'd', '#', '!', '%', '&'}) table[c] = kPlainRefused;
  for (uint8_t c : {' ', '\t', '\n'}) table[c] = kPlainBlank;
  table['.'] = kPlainPoint;
  return table;
}();

// The plain shape of most numbers read, [sign] digits [. digits], worked out from the digits'
// whole value at once: the accumulator and the text pointer end as the digit-by-digit scan
// leaves them, through the same scaling (or, for a single of up to seven places, its result
// worked out whole) and negation. That scan keeps the digits' value exact
// while it is an integer up to 32767, a single below 10^7 or a double below 10^16; other
// numbers (more digits, exponents, suffixes, control bytes that the fetch would decode) are
// left to it, and so is a double zero. False, with nothing changed, when not taken.
bool ScanPlainDecimal(Interp& in, uint8_t startType) {
  const DataArea& m = in.mem;
  auto skipBlanks = [&](uint16_t at) {
    while (kPlainClass[m[at]] == kPlainBlank) ++at;
    return at;
  };
  uint16_t at = skipBlanks(in.textPointer);
  bool negative = m[at] == '-';
  if (m[at] == '-' || m[at] == '+') at = skipBlanks(static_cast<uint16_t>(at + 1));
  uint64_t value = 0;
  int digits = 0;
  int digitsAfterPoint = 0;
  bool pointSeen = false;
  for (;; ++at) {
    uint8_t c = m[at];
    uint8_t kind = kPlainClass[c];
    if (kind == kPlainDigit) {
      if (value >= kTenToTheFifteenth) return false;
      value = value * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      digitsAfterPoint += pointSeen;
    } else if (kind == kPlainPoint && !pointSeen) {
      pointSeen = true;
    } else if (kind == kPlainPoint || kind == kPlainRefused) {
      return false;
    } else if (kind != kPlainBlank) {
      break;
    }
  }
  if (digits == 0) return false;
  if (startType == kDoubleType) {
    if (value == 0) return false;
    int length = 64 - std::countl_zero(value);
    ZeroAccumulator(in, startType);
    SetAccumulatorDouble(in, float_core::MakeDouble(false, 128 + length, value << (56 - length)));
  } else if (value <= 32767 && !pointSeen) {
    ZeroAccumulator(in, startType);
    SetAccumulatorInteger(in, static_cast<int16_t>(value));
  } else if (value < 10000000) {
    ZeroAccumulator(in, startType);
    if (value != 0 && digitsAfterPoint != 0 && digitsAfterPoint <= kMostPlacesWorkedWhole) {
      ScaleWholeSingleDown(in, static_cast<uint32_t>(value), digitsAfterPoint);
      digitsAfterPoint = 0;
    } else {
      SetAccumulatorSingle(in, float_core::SingleFromInteger(static_cast<int32_t>(value)));
    }
  } else {
    return false;
  }
  in.textPointer = at;
  if (digitsAfterPoint != 0) ScaleByPowerOfTen(in, -digitsAfterPoint);
  if (negative) {
    NegateAccumulator(in);
    if (AccumulatorType(in) == kSingleType && AccumulatorSingle(in) == kSingleMinus32768) {
      SetAccumulatorInteger(in, -32768);
    }
  }
  return true;
}

void Scan(Interp& in, uint8_t startType) {
  SetOverflowNoticeState(in, 1);
  if (ScanPlainDecimal(in, startType)) {
  } else if (ZeroAccumulator(in, startType); CurrentChar(in) == '&') {
    ReadAmpersandConstant(in);
  } else {
    ScanDecimal(in);
  }
  in.mem[fv::ScanOverflowSeen] = in.mem[fv::OverflowNoticeState];
  SetOverflowNoticeState(in, 0);
}

}  // namespace

void ScanNumber(Interp& in) {
  Scan(in, kIntegerType);
}

void ScanNumberDouble(Interp& in) {
  Scan(in, kDoubleType);
}

}  // namespace okb
