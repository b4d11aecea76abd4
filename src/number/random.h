#pragma once

namespace okb {

struct Interp;

// Writes the generator's start value into RndSeedInitial and copies it to RndSeed; start-up
// calls it once before anything runs.
void InitRandomSeed(Interp& in);

// Copies RndSeedInitial to RndSeed (the variable reset of RUN, CLEAR, NEW and LOAD).
void RestoreRandomSeed(Interp& in);

// RND [(x)]: entered on the character after the token; leaves a single in [0, 1).
void FunctionRnd(Interp& in);

// RANDOMIZE [expression]; without one the seed is asked for on the console.
void StatementRandomize(Interp& in);

}  // namespace okb
