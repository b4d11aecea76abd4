// The random-number generator of RND and RANDOMIZE: a 24-bit linear congruential seed.
#include "number/random.h"

#include <bit>

#include "base/interp.h"
#include "number/float_core.h"
#include "number/math_variables.h"
#include "number/single_arithmetic.h"

namespace okb {

namespace {

constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;
constexpr uint32_t kSeedMask = 0xFFFFFF;
constexpr uint8_t kInitialSeed[4] = {0x52, 0xC7, 0x4F, 0x80};

uint32_t Seed(Interp& in) {
  return in.mem[fv::RndSeed] | in.mem[fv::RndSeed + 1] << 8 | in.mem[fv::RndSeed + 2] << 16;
}

void SetSeed(Interp& in, uint32_t seed) {
  in.mem[fv::RndSeed] = static_cast<uint8_t>(seed);
  in.mem[fv::RndSeed + 1] = static_cast<uint8_t>(seed >> 8);
  in.mem[fv::RndSeed + 2] = static_cast<uint8_t>(seed >> 16);
}

void AdvanceSeed(Interp& in) {
  SetSeed(in, (Seed(in) * kMultiplier + kIncrement) & kSeedMask);
}

// The single seed / 2^24, exact.
SingleBits SeedFraction(uint32_t seed) {
  if (seed == 0) return kSingleZero;
  int length = 32 - std::countl_zero(seed);
  return float_core::MakeSingle(false, 128 - (24 - length), seed << (24 - length));
}

}  // namespace

void InitRandomSeed(Interp& in) {
  for (int i = 0; i < 4; ++i) in.mem[fv::RndSeedInitial + i] = kInitialSeed[i];
  RestoreRandomSeed(in);
}

void RestoreRandomSeed(Interp& in) {
  in.mem.Move(fv::RndSeed, fv::RndSeedInitial, 4);
}

SingleBits NextRandomNumber(Interp& in, SingleBits argument) {
  // Zero repeats the last value; a negative argument first makes its own bytes the seed.
  if (float_core::SingleExponent(argument) != 0) {
    if (float_core::SingleNegative(argument)) SetSeed(in, argument & kSeedMask);
    AdvanceSeed(in);
  }
  return SeedFraction(Seed(in));
}

void SeedRandomNumbers(Interp& in, uint16_t seedWord) {
  in.mem[fv::RndSeed + 1] = static_cast<uint8_t>(seedWord);
  in.mem[fv::RndSeed + 2] = static_cast<uint8_t>(seedWord >> 8);
  AdvanceSeed(in);
}

}  // namespace okb
