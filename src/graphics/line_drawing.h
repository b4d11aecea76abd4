// Lines clipped to the viewport and drawn with the line style, boxes and filled boxes.
#pragma once

#include <cstdint>

#include "base/interp.h"

namespace okb {

struct WidePoint {
  int32_t x;
  int32_t y;
};

// A line from a to b in the selected attribute, clipped to the viewport, each pixel written
// when the bit the line style rotates out is 1. Unclipped lines run from the endpoint with the
// smaller y; a horizontal line from b to a.
void DrawLine(Interp& in, WidePoint a, WidePoint b);
// The four sides of the box with corners a and b, the style running on from side to side.
void DrawBox(Interp& in, WidePoint a, WidePoint b);
// The box with corners a and b filled in the selected attribute, clamped to the viewport.
void FillBox(Interp& in, WidePoint a, WidePoint b);

}  // namespace okb
