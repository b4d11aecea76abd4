// Micro-benchmarks of the interpreter's hot paths, run in-process on the headless front end.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "bench_session.h"
#include "core/memory_layout.h"
#include "core/startup.h"
#include "core/statement_loop.h"
#include "host/headless_front_end.h"
#include "host/posix_dos_services.h"
#include "machine/machine.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/math_functions.h"
#include "program/line_store.h"
#include "program/tokenizer.h"
#include "screen/console_variables.h"

namespace okb {
namespace {

// The loop's own cost per statement: a FOR loop around 240 empty statements.
void BM_EmptyStatement(benchmark::State& state) {
  Session session;
  session.Store(10, "FOR I%=1 TO 1000:" + std::string(240, ':') + "NEXT");
  for (auto _ : state) session.Run();
  state.SetItemsProcessed(state.iterations() * 1000 * 240);
}
BENCHMARK(BM_EmptyStatement)->Unit(benchmark::kMillisecond);

// A backward GOTO across a program of `range(0)` lines: once a jump has turned its line number
// into a pointer, the time per jump does not depend on how long the program is.
void BM_GotoAcrossProgram(benchmark::State& state) {
  Session session;
  int lines = static_cast<int>(state.range(0));
  session.Store(1, "I%=0");
  session.Store(2, "I%=I%+1:GOTO 5");
  for (int line = 3; line < lines + 3; ++line) session.Store(static_cast<uint16_t>(line), "REM");
  session.Store(static_cast<uint16_t>(lines + 5), "IF I%<10000 THEN GOTO 2");
  session.Store(5, "GOTO " + std::to_string(lines + 5));
  for (auto _ : state) session.Run();
  state.SetItemsProcessed(state.iterations() * 10000 * 3);
}
BENCHMARK(BM_GotoAcrossProgram)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// Each single-precision function on its own, on a moderate argument.
template <void (*Function)(Interp&)>
void BM_SingleFunction(benchmark::State& state) {
  Session session;
  Interp& in = session.in();
  SingleBits argument = float_core::SingleFromInteger(7);
  for (auto _ : state) {
    SetAccumulatorSingle(in, argument);
    Function(in);
    benchmark::DoNotOptimize(AccumulatorSingle(in));
  }
}
BENCHMARK(BM_SingleFunction<SquareRootAccumulator>)->Name("BM_Sqr");
BENCHMARK(BM_SingleFunction<SineAccumulator>)->Name("BM_Sin");
BENCHMARK(BM_SingleFunction<CosineAccumulator>)->Name("BM_Cos");
BENCHMARK(BM_SingleFunction<TangentAccumulator>)->Name("BM_Tan");
BENCHMARK(BM_SingleFunction<ArctangentAccumulator>)->Name("BM_Atn");
BENCHMARK(BM_SingleFunction<ExponentialAccumulator>)->Name("BM_Exp");
BENCHMARK(BM_SingleFunction<LogarithmAccumulator>)->Name("BM_Log");

// Start-up to the point where direct mode would print "Ok".
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    benchmark::DoNotOptimize(session.in().mem.Word(fv::ProgramTextStart));
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace okb

BENCHMARK_MAIN();
