#include "number/random.h"

#include <bit>

#include "console/console_output.h"
#include "console/console_variables.h"
#include "console/line_editor.h"
#include "base/errors.h"
#include "base/interp.h"
#include "core/statement_loop.h"
#include "expr/evaluator.h"
#include "expr/function_table.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/math_variables.h"
#include "number/number_text.h"
#include "number/single_arithmetic.h"
#include "program/char_fetch.h"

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

// Asks on the console until a line holds one number (or nothing, which is 0); a seed outside
// the integer range is "Overflow".
uint16_t AskForSeed(Interp& in) {
  uint16_t statementPosition = in.textPointer;
  for (;;) {
    ConsoleWriteText(in, "Random number seed (-32768 to 32767)? ");
    if (!ReadInputLine(in, false)) BreakProgram(in);
    in.textPointer = fv::LineInputBuffer;
    ScanNumber(in);
    if (CurrentChar(in) == 0) break;
  }
  in.textPointer = statementPosition;
  ConvertAccumulator(in, kIntegerType);
  return static_cast<uint16_t>(AccumulatorInteger(in));
}

}  // namespace

void InitRandomSeed(Interp& in) {
  for (int i = 0; i < 4; ++i) in.mem[fv::RndSeedInitial + i] = kInitialSeed[i];
  RestoreRandomSeed(in);
}

void RestoreRandomSeed(Interp& in) {
  in.mem.Move(fv::RndSeed, fv::RndSeedInitial, 4);
}

void FunctionRnd(Interp& in) {
  SingleBits argument = kSingleOne;
  if (CurrentChar(in) == '(') {
    EvaluateFunctionArgument(in);
    ConvertAccumulator(in, kSingleType);
    argument = AccumulatorSingle(in);
  }
  // Zero repeats the last value; a negative argument first makes its own bytes the seed.
  if (float_core::SingleExponent(argument) != 0) {
    if (float_core::SingleNegative(argument)) SetSeed(in, argument & kSeedMask);
    AdvanceSeed(in);
  }
  SetAccumulatorSingle(in, SeedFraction(Seed(in)));
}

void StatementRandomize(Interp& in) {
  uint16_t seedWord;
  if (IsEndOfStatement(CurrentChar(in))) {
    seedWord = AskForSeed(in);
  } else {
    EvaluateExpression(in);
    uint8_t type = AccumulatorType(in);
    if (type == kStringType) RaiseError(in, kIllegalFunctionCall);
    // A floating seed folds its (upper) four bytes into one word.
    seedWord = in.mem.Word(fv::NumericAccumulator);
    if (type != kIntegerType) seedWord ^= in.mem.Word(fv::NumericAccumulator + 2);
  }
  in.mem[fv::RndSeed + 1] = static_cast<uint8_t>(seedWord);
  in.mem[fv::RndSeed + 2] = static_cast<uint8_t>(seedWord >> 8);
  AdvanceSeed(in);
}

}  // namespace okb
