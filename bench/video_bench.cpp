// Benchmarks of the display's pixel hooks (through the machine-layer interface, as the
// graphics statements call them) beside a plain loop over a frame buffer of the same size,
// and of rendering a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;

// Switches a fresh headless machine to mode 9 through a parameter list with only its first entry
// given, the way SCREEN 9 with no further arguments would. The changed flag is a required output
// that nothing here needs.
std::unique_ptr<Machine> MachineInScreen9() {
  auto machine = std::make_unique<Machine>(std::make_unique<HeadlessFrontEnd>());
  MachParameterList list;
  list.count = 1;
  list.given[0] = true;
  list.value[0] = 9;
  bool changed;
  machine->MachScreenMode(list, &changed);
  return machine;
}

// The dearest way to fill the frame: every pixel is addressed from its coordinates before it is
// written. The next two benchmarks fill the same area with fewer calls.
void BM_PixelHooksFullFrame(benchmark::State& state) {
  std::unique_ptr<Machine> machine = MachineInScreen9();
  // Calls go through the interface type, so they are made as a caller that knows only MachineLayer
  // makes them.
  MachineLayer& layer = *machine;
  int colour = 0;
  for (auto _ : state) {
    // The increment comes first, then the mask: colours run 1 to 15, then 0, so successive frames
    // differ.
    layer.MachSetColor(++colour & 15);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        layer.MachMapXY(x, y);
        layer.MachWritePixel();
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PixelHooksFullFrame);

// Coordinates are mapped once a row, and each further pixel is reached by a step to the right. The
// step after the last column does no harm to the next row, which maps its own start.
void BM_CursorMovesFullFrame(benchmark::State& state) {
  std::unique_ptr<Machine> machine = MachineInScreen9();
  MachineLayer& layer = *machine;
  int colour = 0;
  for (auto _ : state) {
    layer.MachSetColor(++colour & 15);
    for (int y = 0; y < kHeight; ++y) {
      layer.MachMapXY(0, y);
      for (int x = 0; x < kWidth; ++x) {
        layer.MachWritePixel();
        layer.MachPixelRight();
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CursorMovesFullFrame);

// One call writes a whole row of 640 pixels, so a frame takes 350 runs instead of 224000 single
// writes.
void BM_WriteRunFullFrame(benchmark::State& state) {
  std::unique_ptr<Machine> machine = MachineInScreen9();
  MachineLayer& layer = *machine;
  int colour = 0;
  for (auto _ : state) {
    layer.MachSetColor(++colour & 15);
    for (int y = 0; y < kHeight; ++y) {
      layer.MachMapXY(0, y);
      layer.MachWriteRun(kWidth);
    }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_WriteRunFullFrame);

// The yardstick: one byte per pixel, written in a plain C loop.
void BM_PlainFrameBufferLoop(benchmark::State& state) {
  std::vector<uint8_t> frame(kWidth * kHeight);
  uint8_t colour = 0;
  for (auto _ : state) {
    // The byte wraps from 255 to 0 without breaking the colour cycle, as 256 is a multiple of 16.
    ++colour;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) frame[y * kWidth + x] = colour & 15;
    }
    // Exposing the buffer's address keeps the stores from being dropped as unused.
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PlainFrameBufferLoop);

void BM_RenderFrameScreen9(benchmark::State& state) {
  std::unique_ptr<Machine> machine = MachineInScreen9();
  // Nothing is drawn between iterations, so each one renders the same screen contents.
  for (auto _ : state) benchmark::DoNotOptimize(machine->RenderCurrentFrame().pixels.data());
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RenderFrameScreen9);

}  // namespace
}  // namespace okb
