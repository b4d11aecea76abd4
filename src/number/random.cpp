// The random-number generator of RND and RANDOMIZE: a 24-bit linear congruential seed.
#include "number/random.h"

#include <bit>
#include <cstring>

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

// The seed's three bytes and the fourth one along with them, as one host word.
uint32_t SeedWord(Interp& in) {
  uint32_t word;
  std::memcpy(&word, in.mem.At(fv::RndSeed), 4);
  return word;
}

void SetSeedWord(Interp& in, uint32_t word) {
  std::memcpy(in.mem.At(fv::RndSeed), &word, 4);
}

// The seed's next value; the fourth byte is kept.
uint32_t Advance(uint32_t word) {
  return (word & ~kSeedMask) | ((word * kMultiplier + kIncrement) & kSeedMask);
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
  uint32_t word = SeedWord(in);
  if (float_core::SingleExponent(argument) != 0) {
    if (float_core::SingleNegative(argument)) word = (word & ~kSeedMask) | (argument & kSeedMask);
    word = Advance(word);
    SetSeedWord(in, word);
  }
  return SeedFraction(word & kSeedMask);
}

void SeedRandomNumbers(Interp& in, uint16_t seedWord) {
  uint32_t word = (SeedWord(in) & 0xFF0000FFu) | uint32_t{seedWord} << 8;
  SetSeedWord(in, Advance(word));
}

}  // namespace okb
