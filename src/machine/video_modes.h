// The screen modes the emulated display adapter holds: their geometry, colours, video memory
// and pages.
#pragma once

#include <cstdint>

namespace okb {

// How a mode keeps its pixels.
enum class VideoMemoryKind {
  kText,         // character and attribute pairs at B800h
  kInterleaved,  // packed pixels at B800h, even scan lines from 0, odd ones from 2000h
  kPlanar,       // four colour planes behind the window at A000h, one bit per pixel in each
};

struct VideoMode {
  int number;  // SCREEN's mode number
  VideoMemoryKind kind;
  int width;  // pixels (text modes: the frame drawn with the 8x16 font)
  int height;
  int columns;  // text columns; 0 follows WIDTH (text modes)
  int characterHeight;
  int bitsPerPixel;  // per plane
  int planes;
  int attributes;  // drawing attributes 0 .. attributes-1
  int pages;
  uint32_t pageSize;  // bytes of video memory (per plane) a page takes
  int bytesPerRow;    // of one plane, one scan line
  int aspect;         // pixel height / width x 256, the default CIRCLE aspect
  int largestColour;  // largest colour PALETTE accepts (63 on the enhanced display)
  int biosMode;       // at 0040:0049
  bool graphics() const { return kind != VideoMemoryKind::kText; }
};

// The mode of a SCREEN number, or nullptr when this adapter has none.
const VideoMode* FindVideoMode(int number);
const VideoMode& TextVideoMode();

}  // namespace okb
