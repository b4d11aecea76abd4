// Graphics benchmarks: PSET, LINE, CIRCLE and PAINT in the 640 x 350 sixteen-colour mode,
// beside the same work done by plain C on a planar frame buffer of the same shape.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"

namespace okb {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kLoop = 10000;

// A loop of kLoop rounds around one statement; the empty loop's time taken from it leaves the
// statement's own cost, so PSET can be set against an assignment.
void StatementInLoop(benchmark::State& state, const std::string& statement) {
  Session session;
  session.Store(10, "SCREEN 9: X%=100: Y%=100: W%=1000");
  session.Store(20, "FOR I%=1 TO " + std::to_string(kLoop) + ":" + statement + ":NEXT");
  for (auto _ : state) session.Run();
  state.SetItemsProcessed(state.iterations() * kLoop);
}
void BM_LoopAlone(benchmark::State& state) {
  StatementInLoop(state, "");
}
void BM_LoopWithAssignment(benchmark::State& state) {
  StatementInLoop(state, "A%=X%");
}
void BM_LoopWithPset(benchmark::State& state) {
  StatementInLoop(state, "PSET (X%,Y%)");
}
// Off the screen: the statement without the pixel write, the interpreter's part alone.
void BM_LoopWithPsetOffScreen(benchmark::State& state) {
  StatementInLoop(state, "PSET (W%,Y%)");
}
BENCHMARK(BM_LoopAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopWithAssignment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopWithPset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopWithPsetOffScreen)->Unit(benchmark::kMillisecond);

// One program run per iteration; `pixels` is what one run draws.
void Figure(benchmark::State& state, const std::string& program, int64_t pixels) {
  Session session;
  session.Store(10, "SCREEN 9");
  session.Store(20, program);
  for (auto _ : state) session.Run();
  state.SetItemsProcessed(state.iterations() * pixels);
}
void BM_PsetScreen(benchmark::State& state) {
  Figure(state, "FOR Y%=0 TO 349: FOR X%=0 TO 639: PSET (X%,Y%),Y% AND 15: NEXT: NEXT",
         kWidth * kHeight);
}
void BM_LineDiagonals(benchmark::State& state) {
  Figure(state, "FOR I%=1 TO 50: LINE (0,0)-(639,349),I% AND 15: LINE (639,0)-(0,349): NEXT",
         100 * kWidth);
}
void BM_Circle(benchmark::State& state) {
  // About 2 pi r pixels each, r from 10 to 170.
  Figure(state, "FOR R%=10 TO 170 STEP 10: CIRCLE (320,175),R%: NEXT", 9500);
}
void BM_PaintScreen(benchmark::State& state) {
  Figure(state, "CLS: PAINT (320,175),4", kWidth * kHeight);
}
BENCHMARK(BM_PsetScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineDiagonals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Circle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

// The same frame buffer in plain C: four planes of 80 bytes a row, one bit a pixel.
class PlanarFrame {
 public:
  void Set(int x, int y, int attribute) {
    uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
    int offset = y * (kWidth / 8) + x / 8;
    for (int plane = 0; plane < 4; ++plane) {
      uint8_t& byte = planes_[plane][offset];
      byte = static_cast<uint8_t>((attribute >> plane & 1) ? byte | mask : byte & ~mask);
    }
  }
  int Get(int x, int y) const {
    int offset = y * (kWidth / 8) + x / 8;
    int attribute = 0;
    for (int plane = 0; plane < 4; ++plane) {
      attribute |= (planes_[plane][offset] >> (7 - (x & 7)) & 1) << plane;
    }
    return attribute;
  }
  void Line(int x0, int y0, int x1, int y1, int attribute) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, error = dx + dy;
    for (;;) {
      Set(x0, y0, attribute);
      if (x0 == x1 && y0 == y1) return;
      int twice = 2 * error;
      if (twice >= dy) error += dy, x0 += sx;
      if (twice <= dx) error += dx, y0 += sy;
    }
  }
  // A scan-line flood fill bounded by `border`, with an explicit stack.
  void Fill(int x, int y, int attribute, int border) {
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
      auto [sx, sy] = stack.back();
      stack.pop_back();
      if (Get(sx, sy) == border || Get(sx, sy) == attribute) continue;
      int left = sx, right = sx;
      while (left > 0 && Get(left - 1, sy) != border) --left;
      while (right < kWidth - 1 && Get(right + 1, sy) != border) ++right;
      for (int i = left; i <= right; ++i) Set(i, sy, attribute);
      for (int ny : {sy - 1, sy + 1}) {
        if (ny < 0 || ny >= kHeight) continue;
        for (int i = left; i <= right; ++i) {
          if (Get(i, ny) != border && Get(i, ny) != attribute &&
              (i == left || Get(i - 1, ny) == border || Get(i - 1, ny) == attribute)) {
            stack.push_back({i, ny});
          }
        }
      }
    }
  }
  void Clear() {
    for (auto& plane : planes_) plane.fill(0);
  }
  uint8_t Probe() const { return planes_[0][100]; }

 private:
  std::array<std::array<uint8_t, kWidth / 8 * kHeight>, 4> planes_{};
};

void BM_CPsetScreen(benchmark::State& state) {
  PlanarFrame frame;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) frame.Set(x, y, y & 15);
    }
    benchmark::DoNotOptimize(frame.Probe());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
void BM_CLineDiagonals(benchmark::State& state) {
  PlanarFrame frame;
  for (auto _ : state) {
    for (int i = 1; i <= 50; ++i) {
      frame.Line(0, 0, kWidth - 1, kHeight - 1, i & 15);
      frame.Line(kWidth - 1, 0, 0, kHeight - 1, 15);
    }
    benchmark::DoNotOptimize(frame.Probe());
  }
  state.SetItemsProcessed(state.iterations() * 100 * kWidth);
}
void BM_CPaintScreen(benchmark::State& state) {
  PlanarFrame frame;
  for (auto _ : state) {
    frame.Clear();
    frame.Fill(kWidth / 2, kHeight / 2, 4, 15);
    benchmark::DoNotOptimize(frame.Probe());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CPsetScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CLineDiagonals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CPaintScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace okb
