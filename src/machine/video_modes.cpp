// The mode table of the emulated colour/enhanced graphics adapter with 256 KiB of video memory.
#include "machine/video_modes.h"

namespace okb {

namespace {

using K = VideoMemoryKind;

// The aspect values are those of a 4:3 display: 320x200 pixels are 5/6 as high as wide on it.
constexpr VideoMode kModes[] = {
    {0, K::kText, 640, 400, 0, 16, 0, 0, 0, 0, 0, 0, 0, 63, 3},
    {1, K::kInterleaved, 320, 200, 40, 8, 2, 1, 4, 1, 0x4000, 80, 213, 15, 4},
    {2, K::kInterleaved, 640, 200, 80, 8, 1, 1, 2, 1, 0x4000, 80, 107, 15, 6},
    {7, K::kPlanar, 320, 200, 40, 8, 1, 4, 16, 8, 0x2000, 40, 213, 15, 0x0D},
    {8, K::kPlanar, 640, 200, 80, 8, 1, 4, 16, 4, 0x4000, 80, 107, 15, 0x0E},
    {9, K::kPlanar, 640, 350, 80, 14, 1, 4, 16, 2, 0x8000, 80, 187, 63, 0x10},
};

}  // namespace

const VideoMode* FindVideoMode(int number) {
  for (const VideoMode& mode : kModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

const VideoMode& TextVideoMode() {
  return kModes[0];
}

}  // namespace okb
