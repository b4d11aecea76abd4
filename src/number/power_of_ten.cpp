// Powers of ten as doubles.
#include "number/power_of_ten.h"

#include <array>
#include <bit>

#include "number/float_core.h"

namespace okb {

namespace {

using float_core::Wide;

// Counts the shifts that empty the value: 10 gives 4, 0 gives 0.
constexpr int BitLength(Wide value) {
  int length = 0;
  for (; value != 0; value >>= 1) ++length;
  return length;
}

// Rounds value * 2^scale (value nonzero) to the nearest double.
constexpr DoubleBits NearestDouble(Wide value, int scale) {
  int length = BitLength(value);
  // The fraction lies in 0.5 up to 1 and the exponent is biased by 128, so 10, with length 4 and
  // scale 0, gets 132 (0x84).
  int exponent = 128 + length + scale;
  if (length <= 56)
    return float_core::MakeDouble(false, exponent, static_cast<uint64_t>(value << (56 - length)));
  int drop = length - 56;
  uint64_t fraction = static_cast<uint64_t>(value >> drop);
  Wide rest = value & ((Wide{1} << drop) - 1);
  Wide half = Wide{1} << (drop - 1);
  // An exact half rounds to the even fraction.
  if (rest > half || (rest == half && (fraction & 1))) {
    // A fraction of all ones carries to 2^56, which needs 57 bits; halving it and raising the
    // exponent keeps the value and the 56-bit form.
    if (++fraction == (uint64_t{1} << 56)) {
      fraction >>= 1;
      ++exponent;
    }
  }
  return float_core::MakeDouble(false, exponent, fraction);
}

// Slot k + 1 holds 10^k, which leaves slot 0 for 0.1.
constexpr std::array<DoubleBits, 40> MakePowersOfTen() {
  std::array<DoubleBits, 40> table{};
  // 0.1 is (2^59 / 10) * 2^-59 with a 56-bit quotient, rounded to nearest.
  table[0] = NearestDouble(((Wide{1} << 59) + 5) / 10, -59);
  Wide power = 1;
  for (int k = 0; k <= 38; ++k) {
    table[k + 1] = NearestDouble(power, 0);
    // The product made after k = 38 is not stored.
    power *= 10;
  }
  return table;
}

constexpr std::array<DoubleBits, 40> kPowersOfTen = MakePowersOfTen();
static_assert(kPowersOfTen[0] == kDoubleTenth);
static_assert(kPowersOfTen[2] == 0x8420000000000000);

// Exponent-byte ranges of the scale steps: each entry holds the last exponent byte of a range
// and its step; ranges follow one another from exponent byte 0.
struct StepRange {
  // Inclusive: {147, 1} after {144, 2} gives step 1 to bytes 145 to 147.
  uint8_t last;
  int8_t step;
};
constexpr StepRange kStepRanges[] = {
    {24, 38},   {27, 37},   {30, 36},   {33, 35},   {37, 34},   {40, 33},   {43, 32},   {47, 31},
    {50, 30},   {54, 29},   {57, 28},   {60, 27},   {63, 26},   {67, 25},   {70, 24},   {74, 23},
    {78, 22},   {81, 21},   {84, 20},   {88, 19},   {91, 18},   {94, 17},   {98, 16},   {101, 15},
    {104, 14},  {108, 13},  {111, 12},  {114, 11},  {118, 10},  {121, 9},   {124, 8},   {127, 7},
    {131, 6},   {134, 5},   {137, 4},   {141, 3},   {144, 2},   {147, 1},   {151, 0},   {154, -1},
    {157, -2},  {161, -3},  {164, -4},  {167, -5},  {171, -6},  {174, -7},  {177, -8},  {181, -9},
    {184, -10}, {187, -11}, {191, -12}, {194, -13}, {197, -14}, {201, -15}, {204, -16}, {207, -17},
    {211, -18}, {214, -19}, {217, -20}, {221, -21}, {224, -22}, {227, -23}, {230, -24}, {234, -25},
    {237, -26}, {240, -27}, {244, -28}, {247, -29}, {250, -30}, {254, -31}, {255, -32},
};

constexpr std::array<int8_t, 256> MakeScaleSteps() {
  std::array<int8_t, 256> table{};
  int exponent = 0;
  for (const StepRange& range : kStepRanges) {
    // The exponent carries over from one range to the next, so the entries must ascend and end at
    // 255 to fill the table. As an int it can reach 256, which ends the last loop.
    for (; exponent <= range.last; ++exponent) table[exponent] = range.step;
  }
  return table;
}

constexpr std::array<int8_t, 256> kScaleSteps = MakeScaleSteps();
static_assert(kScaleSteps[0] == 38 && kScaleSteps[148] == 0 && kScaleSteps[255] == -32);

}  // namespace

DoubleBits PowerOfTen(int k) {
  // There is no range check: k must be from -1 to 38.
  return kPowersOfTen[k + 1];
}

int ScaleStep(uint8_t exponentByte) {
  return kScaleSteps[exponentByte];
}

}  // namespace okb
