// Micro-benchmarks of the number routines as the evaluator calls them: push, operate, drop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench_session.h"
#include "number/accumulator.h"
#include "number/arithmetic.h"
#include "number/float_core.h"

namespace okb {
namespace {

// Operand i is paired with operand i + 1, and the last, 255, with operand 0.
constexpr int kOperandCount = 256;

// Operands the way programs meet them: singles of moderate size and both signs (exponents a
// few places apart, so every alignment shift occurs), integers below 200 in magnitude.
struct Operands {
  std::array<SingleBits, kOperandCount> singles;
  std::array<DoubleBits, kOperandCount> doubles;
  std::array<int16_t, kOperandCount> integers;

  // The seed is fixed, so the operands are the same on every run and timings can be compared.
  Operands() {
    uint64_t state = 20261225;
    // A 64-bit linear congruential generator. The shift by 33 keeps the top 31 bits, because the
    // low bits of such a state repeat after short periods.
    auto next = [&state] {
      state = state * 6364136223846793005u + 1442695040888963407u;
      return static_cast<uint32_t>(state >> 33);
    };
    for (int i = 0; i < kOperandCount; ++i) {
      uint32_t bits = next();
      // Bit 0 gives the sign and the rest, modulo 12, an exponent from 125 to 136: bits of 27 give
      // a negative number with exponent 125 + 13 % 12 = 126. As bits stays below 2^31, the cast to
      // int cannot turn negative.
      singles[i] = float_core::MakeSingle(bits & 1, 125 + static_cast<int>(bits >> 1) % 12,
                                          next() & 0xFFFFFF);
      // The shift binds tighter than the bitwise or: the single's pattern becomes the upper 32
      // bits, and a fresh draw fills the lower ones.
      doubles[i] = static_cast<DoubleBits>(singles[i]) << 32 | next();
      // The range is -200 to 199. Sums fit 16 bits, but a product can reach -200 * -200 = 40000,
      // above the int16_t limit of 32767.
      integers[i] = static_cast<int16_t>(static_cast<int>(next() % 400) - 200);
    }
  }
};
// Built before main starts, so generating the operands is not part of any timing.
const Operands kOperands;

// The left operand pushed, the right one loaded, the operator applied, the left dropped.
void SetValue(Interp& in, int16_t value) {
  SetAccumulatorInteger(in, value);
}
void SetValue(Interp& in, SingleBits value) {
  SetAccumulatorSingle(in, value);
}
void SetValue(Interp& in, DoubleBits value) {
  SetAccumulatorDouble(in, value);
}

// The element type of the array selects the SetValue overload and also the number of bytes dropped
// from the stack, so the two cannot disagree.
template <typename Value>
void Binary(benchmark::State& state, const std::array<Value, kOperandCount>& values,
            ArithmeticOp op) {
  // Start-up happens here, outside the timed loop.
  Session session;
  Interp& in = session.in();
  int i = 0;
  for (auto _ : state) {
    SetValue(in, values[i]);
    PushAccumulator(in);
    SetValue(in, values[(i + 1) % kOperandCount]);
    // The left operand is passed by its address on the interpreter's stack, the right one is in
    // the accumulator.
    ApplyArithmetic(in, op, in.stackPointer);
    // ApplyArithmetic is followed by an explicit drop: without it each iteration would leave its
    // left operand behind and the stack would creep through the data area.
    in.stackPointer = static_cast<uint16_t>(in.stackPointer + PushedBytes(sizeof(Value)));
    // Reading the accumulator's first byte gives the compiler a use for the result.
    benchmark::DoNotOptimize(in.mem[fv::NumericAccumulator]);
    i = (i + 1) % kOperandCount;
  }
}

// The same push, load and drop as Binary, but the outcome is the function's return value, so that
// is what is kept alive here.
template <typename Value>
void Compare(benchmark::State& state, const std::array<Value, kOperandCount>& values) {
  Session session;
  Interp& in = session.in();
  int i = 0;
  for (auto _ : state) {
    SetValue(in, values[i]);
    PushAccumulator(in);
    SetValue(in, values[(i + 1) % kOperandCount]);
    benchmark::DoNotOptimize(CompareWithAccumulator(in, in.stackPointer));
    in.stackPointer = static_cast<uint16_t>(in.stackPointer + PushedBytes(sizeof(Value)));
    i = (i + 1) % kOperandCount;
  }
}

void BM_AddSingle(benchmark::State& state) {
  Binary(state, kOperands.singles, ArithmeticOp::kAdd);
}
void BM_SubtractSingle(benchmark::State& state) {
  Binary(state, kOperands.singles, ArithmeticOp::kSubtract);
}
void BM_MultiplySingle(benchmark::State& state) {
  Binary(state, kOperands.singles, ArithmeticOp::kMultiply);
}
void BM_DivideSingle(benchmark::State& state) {
  Binary(state, kOperands.singles, ArithmeticOp::kDivide);
}
void BM_CompareSingle(benchmark::State& state) {
  Compare(state, kOperands.singles);
}
void BM_AddInteger(benchmark::State& state) {
  Binary(state, kOperands.integers, ArithmeticOp::kAdd);
}
void BM_MultiplyInteger(benchmark::State& state) {
  Binary(state, kOperands.integers, ArithmeticOp::kMultiply);
}
void BM_CompareInteger(benchmark::State& state) {
  Compare(state, kOperands.integers);
}
void BM_AddDouble(benchmark::State& state) {
  Binary(state, kOperands.doubles, ArithmeticOp::kAdd);
}
void BM_MultiplyDouble(benchmark::State& state) {
  Binary(state, kOperands.doubles, ArithmeticOp::kMultiply);
}
BENCHMARK(BM_AddSingle);
BENCHMARK(BM_SubtractSingle);
BENCHMARK(BM_MultiplySingle);
BENCHMARK(BM_DivideSingle);
BENCHMARK(BM_CompareSingle);
BENCHMARK(BM_AddInteger);
BENCHMARK(BM_MultiplyInteger);
BENCHMARK(BM_CompareInteger);
BENCHMARK(BM_AddDouble);
BENCHMARK(BM_MultiplyDouble);

// An integer operand meeting a single: the conversion the evaluator makes before the single row.
void BM_IntegerToSingle(benchmark::State& state) {
  Session session;
  Interp& in = session.in();
  int i = 0;
  for (auto _ : state) {
    // Loaded anew each round, since the conversion leaves a single in the accumulator and a second
    // one would have no integer to start from.
    SetAccumulatorInteger(in, kOperands.integers[i]);
    ConvertAccumulator(in, kSingleType);
    benchmark::DoNotOptimize(in.mem[fv::NumericAccumulator]);
    i = (i + 1) % kOperandCount;
  }
}
BENCHMARK(BM_IntegerToSingle);

// A single subscript or loop bound converted as CINT does.
void BM_SingleToInteger(benchmark::State& state) {
  Session session;
  Interp& in = session.in();
  int i = 0;
  for (auto _ : state) {
    // Reloaded each round for the same reason: after the conversion the accumulator holds an
    // integer.
    SetAccumulatorSingle(in, kOperands.singles[i]);
    ConvertAccumulator(in, kIntegerType);
    benchmark::DoNotOptimize(in.mem[fv::NumericAccumulator]);
    i = (i + 1) % kOperandCount;
  }
}
BENCHMARK(BM_SingleToInteger);

}  // namespace
}  // namespace okb
