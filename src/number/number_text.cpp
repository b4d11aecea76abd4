// Numbers as text: the free format of PRINT and STR$.
#include "number/number_text.h"

#include <bit>
#include <cstring>

#include "base/errors.h"
#include "number/arithmetic.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/power_of_ten.h"
#include "number/single_arithmetic.h"

namespace okb {

using namespace float_core;

namespace {

constexpr SingleBits kSingleMillion = 0x94742400;
constexpr DoubleBits kDoubleMillion = SingleAsDouble(kSingleMillion);
// 9999999999999999.75, the largest scaled double that keeps 16 digits.
constexpr DoubleBits kDoubleSixteenDigitLimit = MakeDouble(false, 182, 39999999999999999ull);
constexpr uint64_t kTenToThe[] = {1,
                                  10,
                                  100,
                                  1000,
                                  10000,
                                  100000,
                                  1000000,
                                  10000000,
                                  100000000,
                                  1000000000,
                                  10000000000,
                                  100000000000,
                                  1000000000000,
                                  10000000000000,
                                  100000000000000,
                                  1000000000000000,
                                  10000000000000000};

// The scaled value's fraction bits below the units place.
bool IsWhole(Interp& in) {
  bool isDouble = AccumulatorType(in) == kDoubleType;
  int shift = (isDouble ? 184 : 152) - in.mem[fv::NumericAccumulator + 3];
  if (shift <= 0) return true;
  uint64_t fraction =
      isDouble ? DoubleFraction(AccumulatorDouble(in)) : SingleFraction(AccumulatorSingle(in));
  return shift >= 64 || (fraction & ((uint64_t{1} << shift) - 1)) == 0;
}

void AddHalf(Interp& in) {
  if (AccumulatorType(in) == kDoubleType) {
    SetSecondOperand(in, kDoubleHalf);
    AddDouble(in);
  } else {
    AddSingle(in, kSingleHalf);
  }
}

// Places the digits of D * 10^e (D of `count` digits) in out, as "123.45", ".00123" or "12".
char* WriteFixedForm(char* out, const char* digits, int count, int e) {
  int beforePoint = count + e;
  int significant = count;
  while (significant > 0 && digits[significant - 1] == '0') --significant;
  for (int i = 0; i < beforePoint; ++i) *out++ = digits[i];
  if (significant > beforePoint) {
    *out++ = '.';
    for (int i = beforePoint; i < 0; ++i) *out++ = '0';
    for (int i = beforePoint > 0 ? beforePoint : 0; i < significant; ++i) *out++ = digits[i];
  }
  return out;
}

// "1.2345E+07": the first digit, the others without trailing zeros, the decimal exponent.
char* WriteExponentForm(char* out, const char* digits, int count, int exponent, char letter) {
  int significant = count;
  while (significant > 1 && digits[significant - 1] == '0') --significant;
  *out++ = digits[0];
  if (significant > 1) {
    *out++ = '.';
    for (int i = 1; i < significant; ++i) *out++ = digits[i];
  }
  *out++ = letter;
  *out++ = exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  *out++ = static_cast<char>('0' + magnitude / 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

// The seven digits ScaleForDigits and the rounding give for the positive single `bits`, worked
// out in whole numbers where every step of that scaling is exact: each power of ten it
// multiplies or divides by leaves a value that a single holds exactly, and the value it ends
// on is whole (so that nothing is rounded). False for every other single.
bool ExactSingleDigits(SingleBits bits, uint64_t* digits, int* e) {
  // The value is n / 2^shift, n odd unless shift is 0.
  uint64_t n = SingleFraction(bits);
  int shift = 152 - SingleExponent(bits);
  if (shift < 0) return false;
  auto normalise = [&] {
    int twos = std::countr_zero(n);
    if (twos > shift) twos = shift;
    n >>= twos;
    shift -= twos;
  };
  normalise();
  *e = 0;
  for (int steps = 0;; ++steps) {
    int length = 64 - std::countl_zero(n);
    int k = ScaleStep(static_cast<uint8_t>(128 + length - shift));
    if (k == 0) break;
    if (steps == 3 || k > 7 || k < -7) return false;
    if (k > 0) {
      n *= kTenToThe[k];
      normalise();
    } else {
      if (shift != 0 || n % kTenToThe[-k] != 0) return false;
      n /= kTenToThe[-k];
    }
    if (64 - std::countl_zero(n) - std::countr_zero(n) > 24) return false;
    *e -= k;
  }
  if (shift != 0) return false;
  if (n < 1000000) {
    n *= 10;
    --*e;
  }
  *digits = n;
  return true;
}

// A positive single that is a whole number below 10^7, or a half above one below 10^6: its
// digits straight from its bits ("1234567", "12.5", ".5"), as the free format writes them.
// nullptr for any other value.
char* WriteSmallSingle(SingleBits bits, char* out) {
  int shift = 152 - SingleExponent(bits);
  if (shift < 0 || shift > 24) return nullptr;
  uint32_t fraction = SingleFraction(bits);
  int twos = std::countr_zero(fraction);
  uint32_t whole = fraction >> shift;
  if (twos >= shift && whole < 10000000) return out + WriteDecimalDigits(out, whole);
  if (twos != shift - 1 || whole >= 1000000) return nullptr;
  if (whole != 0) out += WriteDecimalDigits(out, whole);
  *out++ = '.';
  *out++ = '5';
  return out;
}

char* WriteFloating(Interp& in, char* out) {
  bool isDouble = AccumulatorType(in) == kDoubleType;
  if (!isDouble) {
    if (char* end = WriteSmallSingle(AccumulatorSingle(in), out)) return end;
  }
  int count = isDouble ? 16 : 7;
  uint64_t value;
  int e;
  if (isDouble || !ExactSingleDigits(AccumulatorSingle(in), &value, &e)) {
    e = ScaleForDigits(in);
    if (!IsWhole(in)) AddHalf(in);
    value = WholeMagnitude(in);
    if (value >= kTenToThe[count]) {
      value /= 10;
      ++e;
    }
  }
  char digits[20];
  WriteDecimalDigits(digits, value);
  bool fixedForm;
  if (e > 0) {
    fixedForm = false;
  } else if (e >= -count) {
    fixedForm = true;
  } else {
    int trailingZeros = 0;
    while (trailingZeros < count - 1 && digits[count - 1 - trailingZeros] == '0') ++trailingZeros;
    fixedForm = e + trailingZeros >= -count;
  }
  if (fixedForm) return WriteFixedForm(out, digits, count, e);
  return WriteExponentForm(out, digits, count, e + count - 1, isDouble ? 'D' : 'E');
}

char* TextBuffer(Interp& in) {
  return reinterpret_cast<char*>(in.mem.At(fv::NumberTextBuffer));
}

}  // namespace

// The digits go straight to their places from the units up, two at a time.
int WriteDecimalDigits(char* out, uint64_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // 1233 / 4096 is just above log10(2): the bit length gives the count or one less (zero has
  // one digit).
  int estimate = (64 - std::countl_zero(value | 1)) * 1233 >> 12;
  int count = value >= kTenToThe[estimate] || value == 0 ? estimate + 1 : estimate;
  char* next = out + count;
  for (; value >= 100; value /= 100) {
    next -= 2;
    std::memcpy(next, kPairs + 2 * (value % 100), 2);
  }
  if (value >= 10) {
    std::memcpy(next - 2, kPairs + 2 * value, 2);
  } else {
    next[-1] = static_cast<char>('0' + value);
  }
  return count;
}

int ScaleForDigits(Interp& in) {
  bool isDouble = AccumulatorType(in) == kDoubleType;
  int e = 0;
  for (int k; (k = ScaleStep(in.mem[fv::NumericAccumulator + 3])) != 0; e -= k) {
    ScaleByPowerOfTen(in, k);
  }
  if (isDouble) {
    if (CompareDoubleWithConstant(in, kDoubleMillion) < 0) {
      SetSecondOperand(in, kDoubleTen);
      MultiplyDouble(in);
      --e;
    }
    SetSecondOperand(in, PowerOfTen(9));
    MultiplyDouble(in);
    e -= 9;
    if (CompareDoubleWithConstant(in, kDoubleSixteenDigitLimit) > 0) {
      SetSecondOperand(in, kDoubleTenth);
      MultiplyDouble(in);
      ++e;
    }
  } else if (CompareSingleWithConstant(in, kSingleMillion) < 0) {
    MultiplySingle(in, kSingleTen);
    --e;
  }
  return e;
}

uint64_t WholeMagnitude(Interp& in) {
  bool isDouble = AccumulatorType(in) == kDoubleType;
  int exponent = in.mem[fv::NumericAccumulator + 3];
  if (exponent == 0) return 0;
  uint64_t fraction =
      isDouble ? DoubleFraction(AccumulatorDouble(in)) : SingleFraction(AccumulatorSingle(in));
  int shift = (isDouble ? 184 : 152) - exponent;
  if (shift >= 64) return 0;
  return shift >= 0 ? fraction >> shift : fraction << -shift;
}

uint16_t NumberToText(Interp& in) {
  uint8_t type = AccumulatorType(in);
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  uint8_t saved[8];
  std::memcpy(saved, in.mem.At(fv::AccumulatorLowExtension), 8);
  char* out = TextBuffer(in);
  int sign = AccumulatorSign(in);
  *out++ = sign < 0 ? '-' : ' ';
  if (sign < 0) NegateAccumulator(in);
  if (sign == 0) {
    *out++ = '0';
  } else if (AccumulatorType(in) == kIntegerType) {
    out += WriteDecimalDigits(out, static_cast<uint64_t>(AccumulatorInteger(in)));
  } else {
    out = WriteFloating(in, out);
  }
  *out = 0;
  std::memcpy(in.mem.At(fv::AccumulatorLowExtension), saved, 8);
  SetAccumulatorType(in, type);
  return fv::NumberTextBuffer;
}

uint16_t UnsignedToText(Interp& in, uint16_t value) {
  char* out = TextBuffer(in);
  *out++ = ' ';
  out[WriteDecimalDigits(out, value)] = 0;
  return fv::NumberTextBuffer;
}

namespace {

// Digits of `value` in groups of `bits` bits from the top, without leading zeros.
uint16_t PowerOfTwoText(Interp& in, uint16_t value, int bits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char* out = TextBuffer(in);
  bool started = false;
  for (int shift = (15 / bits) * bits; shift >= 0; shift -= bits) {
    int digit = (value >> shift) & ((1 << bits) - 1);
    if (digit != 0 || started || shift == 0) {
      *out++ = kDigits[digit];
      started = true;
    }
  }
  *out = 0;
  return fv::NumberTextBuffer;
}

}  // namespace

uint16_t HexText(Interp& in, uint16_t value) {
  return PowerOfTwoText(in, value, 4);
}

uint16_t OctalText(Interp& in, uint16_t value) {
  return PowerOfTwoText(in, value, 3);
}

}  // namespace okb
