// The numeric fields of PRINT USING.
#include <cstring>

#include "base/errors.h"
#include "base/interp.h"
#include "number/accumulator.h"
#include "number/arithmetic.h"
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/math_variables.h"
#include "number/number_text.h"
#include "number/print_using.h"
#include "number/single_arithmetic.h"

namespace okb {

namespace {

constexpr SingleBits kSingleTenth = 0x7D4CCCCD;
constexpr DoubleBits kDoubleTenth = 0x7D4CCCCCCCCCCCCD;
constexpr SingleBits kSingleTenToSixteen = 0xB60E1BCA;
constexpr DoubleBits kDoubleTenToSixteen = 0xB60E1BC9BF040000;

// Enough for the widest field: 24 positions, commas, sign, "$", point, exponent and "%",
// and for a fixed field too narrow for a value below 10^16.
constexpr int kFieldTextSize = 64;

// The digits of a rounded magnitude: value = digits * 10^exponent; "digits" has no leading
// zero and is empty for zero.
struct RoundedDigits {
  char digits[24];
  int count;
  int exponent;
};

bool AccumulatorIsWhole(Interp& in) {
  bool isDouble = AccumulatorType(in) == kDoubleType;
  int exponent = in.mem[fv::NumericAccumulator + 3];
  int fractionBits = (isDouble ? 184 : 152) - exponent;
  if (exponent == 0 || fractionBits <= 0) return true;
  if (fractionBits >= (isDouble ? 56 : 24)) return false;
  uint64_t fraction = isDouble ? float_core::DoubleFraction(AccumulatorDouble(in))
                               : float_core::SingleFraction(AccumulatorSingle(in));
  return (fraction & ((uint64_t{1} << fractionBits) - 1)) == 0;
}

void MultiplyByTenth(Interp& in) {
  if (AccumulatorType(in) == kDoubleType) {
    SetSecondOperand(in, kDoubleTenth);
    MultiplyDouble(in);
  } else {
    MultiplySingle(in, kSingleTenth);
  }
}

// Rounds the non-negative floating accumulator to a whole number, halves upward, in its own
// precision, and takes its digits.
void RoundToWhole(Interp& in, RoundedDigits* out) {
  if (!AccumulatorIsWhole(in)) {
    if (AccumulatorType(in) == kDoubleType) {
      SetSecondOperand(in, kDoubleHalf);
      AddDouble(in);
    } else {
      AddSingle(in, kSingleHalf);
    }
  }
  uint64_t value = WholeMagnitude(in);
  out->count = value != 0 ? WriteDecimalDigits(out->digits, value) : 0;
}

// The accumulator holds a magnitude scaled to its significant digits (7 single, 16 double),
// value * 10^exponent; drops `surplus` of those digits, one multiplication by the nearest
// tenth each, then rounds.
void RoundDropping(Interp& in, RoundedDigits* out, int exponent, int surplus) {
  for (; surplus > 0 && in.mem[fv::NumericAccumulator + 3] != 0; --surplus) {
    MultiplyByTenth(in);
    ++exponent;
  }
  exponent += surplus > 0 ? surplus : 0;
  RoundToWhole(in, out);
  out->exponent = exponent;
}

int SignificantDigits(Interp& in) {
  return AccumulatorType(in) == kDoubleType ? 16 : 7;
}

// The positive accumulator's value when it is an integer, or a single holding a whole number
// below 2^23; 0 for anything else.
uint32_t SmallWholeValue(Interp& in) {
  if (AccumulatorType(in) == kIntegerType) return static_cast<uint32_t>(AccumulatorInteger(in));
  if (AccumulatorType(in) != kSingleType) return 0;
  SingleBits bits = AccumulatorSingle(in);
  int fractionBits = 152 - float_core::SingleExponent(bits);
  if (fractionBits < 1 || fractionBits > 23) return 0;
  uint32_t fraction = float_core::SingleFraction(bits);
  return (fraction & ((1u << fractionBits) - 1)) == 0 ? fraction >> fractionBits : 0;
}

// What the scaling to seven digits and the rounding give a whole number below 2^23, worked
// out directly: its digits, then a zero for each digit shown after the point, or for each
// place the seven digits leave when fewer are shown. (The scaling is exact for these values,
// and the tenth multiplications stay within a tenth of the whole result, which the rounding
// then gives.)
void RoundSmallWhole(uint32_t value, int shownAfterPoint, RoundedDigits* out) {
  int length = WriteDecimalDigits(out->digits, value);
  int zeros = length + shownAfterPoint < 7 ? shownAfterPoint : 7 - length;
  std::memset(out->digits + length, '0', static_cast<size_t>(zeros));
  out->count = length + zeros;
  out->exponent = -zeros;
}

// The magnitude rounded to `shownAfterPoint` digits after the point. Integers are exact.
void RoundForFixedForm(Interp& in, int shownAfterPoint, RoundedDigits* out) {
  out->count = 0;
  out->exponent = 0;
  if (AccumulatorSign(in) == 0) return;
  if (uint32_t whole = SmallWholeValue(in)) return RoundSmallWhole(whole, shownAfterPoint, out);
  if (AccumulatorType(in) == kIntegerType) IntegerToSingle(in);
  int exponent = ScaleForDigits(in);
  RoundDropping(in, out, exponent, -exponent - shownAfterPoint);
}

// The magnitude rounded to `significant` digits, exactly that many (zeros appended beyond the
// type's precision); a rounding up to the next power of ten moves the exponent instead.
void RoundForExponentForm(Interp& in, int significant, RoundedDigits* out) {
  out->exponent = 0;
  out->count = significant;
  if (AccumulatorSign(in) == 0) {
    std::memset(out->digits, '0', significant);
    return;
  }
  if (AccumulatorType(in) == kIntegerType) IntegerToSingle(in);
  int precision = SignificantDigits(in);
  int exponent = ScaleForDigits(in);
  RoundDropping(in, out, exponent, precision - significant);
  if (out->count > significant) {
    out->count = significant;
    ++out->exponent;
  }
  while (out->count < significant) {
    out->digits[out->count++] = '0';
    --out->exponent;
  }
}

class FieldText {
 public:
  void Put(char c) {
    if (length_ < kFieldTextSize - 1) text_[length_++] = c;
  }
  void Put(const char* s, int count) {
    count = Room(count);
    std::memcpy(text_ + length_, s, static_cast<size_t>(count));
    length_ += count;
  }
  void PutRepeated(char c, int count) {
    count = Room(count);
    std::memset(text_ + length_, c, static_cast<size_t>(count));
    length_ += count;
  }
  int length() const { return length_; }
  const char* text() const { return text_; }

 private:
  // How many of `count` characters still fit (the last place is kept free).
  int Room(int count) const {
    int room = kFieldTextSize - 1 - length_;
    return count < 0 ? 0 : count < room ? count : room;
  }

  char text_[kFieldTextSize];
  int length_ = 0;
};

// The integer part with a comma before every group of three digits when asked.
void PutIntegerPart(FieldText* body, const char* digits, int count, int zeros, bool commas) {
  int total = count + zeros;
  for (int i = 0; i < total; ++i) {
    if (commas && i > 0 && (total - i) % 3 == 0) body->Put(',');
    body->Put(i < count ? digits[i] : '0');
  }
}

void PutExponent(FieldText* body, char letter, int exponent) {
  body->Put(letter);
  body->Put(exponent < 0 ? '-' : '+');
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) body->Put(static_cast<char>('0' + magnitude / 100));
  body->Put(static_cast<char>('0' + magnitude / 10 % 10));
  body->Put(static_cast<char>('0' + magnitude % 10));
}

// Digits, point and exponent of the field; `*leadingZero` tells whether the body starts with
// a 0 placed before the point only for looks, which goes again when the field is too narrow.
void BuildFixedBody(Interp& in, uint8_t flags, int digitsAfter, FieldText* body,
                    bool* leadingZero) {
  int shownAfterPoint = digitsAfter > 0 ? digitsAfter - 1 : 0;
  RoundedDigits rounded;
  RoundForFixedForm(in, shownAfterPoint, &rounded);
  int carriedAfterPoint = rounded.exponent < 0 ? -rounded.exponent : 0;
  int integerDigits = rounded.count - carriedAfterPoint;
  // Without a point the 0 is the field's only digit and stays.
  *leadingZero = integerDigits <= 0 && digitsAfter > 0;
  if (integerDigits <= 0) {
    body->Put('0');
  } else {
    int zeros = rounded.exponent > 0 ? rounded.exponent : 0;
    PutIntegerPart(body, rounded.digits, integerDigits, zeros, flags & using_flag::kCommas);
  }
  if (digitsAfter == 0) return;
  body->Put('.');
  int firstFractionDigit = integerDigits > 0 ? integerDigits : 0;
  body->PutRepeated('0', integerDigits < 0 ? -integerDigits : 0);
  body->Put(rounded.digits + firstFractionDigit, rounded.count - firstFractionDigit);
  body->PutRepeated('0', shownAfterPoint - carriedAfterPoint);
}

void BuildExponentBody(Interp& in, uint8_t flags, int digitsBefore, int digitsAfter,
                       FieldText* body, bool* leadingZero) {
  char letter = AccumulatorType(in) == kDoubleType ? 'D' : 'E';
  bool zero = AccumulatorSign(in) == 0;
  bool trailingSign = flags & using_flag::kTrailingSign;
  int before = digitsBefore == 0 || trailingSign ? digitsBefore : digitsBefore - 1;
  int after = digitsAfter > 0 ? digitsAfter - 1 : 0;
  // A field with no digit position at all shows one digit.
  if (before + after == 0) before = 1;
  RoundedDigits rounded;
  RoundForExponentForm(in, before + after, &rounded);
  *leadingZero = before == 0;
  if (*leadingZero) body->Put('0');
  body->Put(rounded.digits, before);
  if (digitsAfter > 0) {
    body->Put('.');
    body->Put(rounded.digits + before, after);
  }
  PutExponent(body, letter, zero ? 0 : rounded.exponent + after);
}

// Magnitudes of 10^16 and more do not fit the digit machinery of the fixed form.
bool TooLargeForFixedForm(Interp& in) {
  switch (AccumulatorType(in)) {
    case kSingleType:
      return float_core::SignOfSingleDifference(AccumulatorSingle(in) & ~float_core::kSingleSignBit,
                                                kSingleTenToSixteen) >= 0;
    case kDoubleType:
      return float_core::SignOfDoubleDifference(AccumulatorDouble(in) & ~float_core::kDoubleSignBit,
                                                kDoubleTenToSixteen) >= 0;
    default:
      return false;
  }
}

}  // namespace

uint16_t FormatUsingNumber(Interp& in, uint8_t flags, uint8_t digitsBefore, uint8_t digitsAfter) {
  if (AccumulatorType(in) == kStringType) RaiseError(in, kTypeMismatch);
  char* buffer = reinterpret_cast<char*>(in.mem.At(fv::NumberTextBuffer));
  bool exponentForm = flags & using_flag::kExponent;
  if (!exponentForm && TooLargeForFixedForm(in)) {
    size_t length = std::strlen(reinterpret_cast<const char*>(in.mem.At(NumberToText(in))));
    std::memmove(buffer + 1, buffer, length + 1);
    buffer[0] = '%';
    return fv::NumberTextBuffer;
  }
  bool negative = AccumulatorSign(in) < 0;
  if (negative) NegateAccumulator(in);
  FieldText body;
  bool leadingZero;
  if (exponentForm) {
    BuildExponentBody(in, flags, digitsBefore, digitsAfter, &body, &leadingZero);
  } else {
    BuildFixedBody(in, flags, digitsAfter, &body, &leadingZero);
  }

  bool trailingSign = flags & using_flag::kTrailingSign;
  bool dollar = flags & using_flag::kFloatingDollar;
  char sign = negative ? '-' : (flags & using_flag::kPlusSign) ? '+' : trailingSign ? ' ' : 0;
  int width = digitsBefore + digitsAfter + (exponentForm ? 4 : 0) + (trailingSign ? 1 : 0);
  int extra = (sign ? 1 : 0) + (dollar ? 1 : 0);
  int skip = leadingZero && extra + body.length() > width ? 1 : 0;
  int length = extra + body.length() - skip;

  FieldText field;
  if (length > width) {
    field.Put('%');
  } else {
    field.PutRepeated((flags & using_flag::kStarFill) ? '*' : ' ', width - length);
  }
  if (sign && !trailingSign) field.Put(sign);
  if (dollar) field.Put('$');
  field.Put(body.text() + skip, body.length() - skip);
  if (trailingSign) field.Put(sign);
  std::memcpy(buffer, field.text(), field.length());
  buffer[field.length()] = 0;
  return fv::NumberTextBuffer;
}

}  // namespace okb
