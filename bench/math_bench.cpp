// Micro-benchmarks of the single-precision functions, ^ and RND as the evaluator calls them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench_session.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/math_functions.h"
#include "number/power.h"
#include "number/random.h"
#include "number/single_arithmetic.h"

namespace okb {
namespace {

constexpr int kArgumentCount = 256;
constexpr uint16_t kBaseAddress = 0x3800;

// Arguments that vary from call to call (unlike the fixed argument of the interpreter
// benchmarks), the way programs meet them: positive singles from about 1/16 to 4096, and whole
// exponents of ^ from 2 to 4 and others from 1/2 to 4.
struct Arguments {
  std::array<SingleBits, kArgumentCount> singles;
  std::array<SingleBits, kArgumentCount> wholeExponents;
  std::array<SingleBits, kArgumentCount> fractionExponents;
  std::array<SingleBits, kArgumentCount> exponentials;  // both signs, below 64 in magnitude

  Arguments() {
    uint64_t state = 20261225;
    auto next = [&state] {
      state = state * 6364136223846793005u + 1442695040888963407u;
      return static_cast<uint32_t>(state >> 33);
    };
    for (int i = 0; i < kArgumentCount; ++i) {
      singles[i] = float_core::MakeSingle(false, 125 + static_cast<int>(next() % 17), next());
      wholeExponents[i] = float_core::SingleFromInteger(2 + static_cast<int>(next() % 3));
      exponentials[i] =
          float_core::MakeSingle(next() & 1, 120 + static_cast<int>(next() % 15), next());
      fractionExponents[i] =
          float_core::MakeSingle(false, 128 + static_cast<int>(next() % 3), next());
    }
  }
};
const Arguments kArguments;

void Function(benchmark::State& state, void (*function)(Interp&),
              const std::array<SingleBits, kArgumentCount>& arguments = kArguments.singles) {
  Session session;
  Interp& in = session.in();
  int i = 0;
  for (auto _ : state) {
    SetAccumulatorSingle(in, arguments[i]);
    function(in);
    benchmark::DoNotOptimize(AccumulatorSingle(in));
    i = (i + 1) % kArgumentCount;
  }
}

void BM_MathSqr(benchmark::State& state) {
  Function(state, SquareRootAccumulator);
}
void BM_MathSin(benchmark::State& state) {
  Function(state, SineAccumulator);
}
void BM_MathCos(benchmark::State& state) {
  Function(state, CosineAccumulator);
}
void BM_MathAtn(benchmark::State& state) {
  Function(state, ArctangentAccumulator);
}
void BM_MathExp(benchmark::State& state) {
  Function(state, ExponentialAccumulator, kArguments.exponentials);
}
void BM_MathLog(benchmark::State& state) {
  Function(state, LogarithmAccumulator);
}

// x ^ y with the base in the data area and the exponent in the accumulator, both singles.
void Power(benchmark::State& state, const std::array<SingleBits, kArgumentCount>& exponents) {
  Session session;
  Interp& in = session.in();
  int i = 0;
  for (auto _ : state) {
    in.mem.CopyIn(kBaseAddress, &kArguments.singles[i], 4);
    SetAccumulatorSingle(in, exponents[i]);
    PowerAccumulator(in, kBaseAddress);
    benchmark::DoNotOptimize(AccumulatorSingle(in));
    i = (i + 1) % kArgumentCount;
  }
}

void BM_MathPowerWhole(benchmark::State& state) {
  Power(state, kArguments.wholeExponents);
}
void BM_MathPowerFraction(benchmark::State& state) {
  Power(state, kArguments.fractionExponents);
}

void BM_MathRnd(benchmark::State& state) {
  Session session;
  Interp& in = session.in();
  for (auto _ : state) benchmark::DoNotOptimize(NextRandomNumber(in, kSingleOne));
}

BENCHMARK(BM_MathSqr);
BENCHMARK(BM_MathSin);
BENCHMARK(BM_MathCos);
BENCHMARK(BM_MathAtn);
BENCHMARK(BM_MathExp);
BENCHMARK(BM_MathLog);
BENCHMARK(BM_MathPowerWhole);
BENCHMARK(BM_MathPowerFraction);
BENCHMARK(BM_MathRnd);

}  // namespace
}  // namespace okb
