// The random-number generator of RND and RANDOMIZE.
#pragma once

#include <cstdint>

#include "number/float_core.h"

namespace okb {

struct Interp;

// Writes the generator's start value into RndSeedInitial and copies it to RndSeed; start-up
// calls it once before anything runs.
void InitRandomSeed(Interp& in);

// Copies RndSeedInitial to RndSeed (the variable reset of RUN, CLEAR, NEW and LOAD).
void RestoreRandomSeed(Interp& in);

// The value of RND(argument), a single in [0, 1): zero repeats the last value, a negative
// argument first makes its own bytes the seed, anything else advances the seed.
SingleBits NextRandomNumber(Interp& in, SingleBits argument);

// RANDOMIZE's new seed: the word goes to the seed's upper two bytes and the seed advances.
void SeedRandomNumbers(Interp& in, uint16_t seedWord);

}  // namespace okb
