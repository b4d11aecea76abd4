// The flood fill of PAINT and of DRAW's P command.
#pragma once

#include <cstdint>

#include "base/interp.h"
#include "graphics/graphics_state.h"

namespace okb {

// What a fill paints with: the drawing attribute, or a tile of up to 64 rows of one byte per
// colour plane; the background tile is the pattern the fill may paint over again.
struct PaintPattern {
  bool tiled = false;
  int rows = 0;
  uint8_t tile[256] = {};
  uint8_t background[16] = {};
};

// Fills from `start` up to pixels of the border attribute (already selected with
// MachPaintBorder) and the viewport's edges. The span queue lives in the free memory between
// the arrays and string space; when it runs out the fill stops with "Out of memory". Strings
// are compacted first when less than 1000 bytes are free, unless `mayMoveStrings` is false
// (a DRAW string is being read out of string space).
void FloodFill(Interp& in, GraphicsPoint start, const PaintPattern& pattern, bool mayMoveStrings);

}  // namespace okb
