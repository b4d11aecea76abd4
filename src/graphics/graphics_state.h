// The graphics state: last point, viewport, world window and drawing attribute, the mapping
// between world and physical coordinates, and the coordinate syntax the figure statements share.
#pragma once

#include <cstdint>

#include "base/interp.h"
#include "graphics/graphics_variables.h"
#include "number/accumulator.h"

namespace okb {

struct GraphicsPoint {
  int16_t x;
  int16_t y;
};

inline int16_t GraphicsWord(Interp& in, uint16_t address) {
  return static_cast<int16_t>(in.mem.Word(address));
}
inline void SetGraphicsWord(Interp& in, uint16_t address, int value) {
  in.mem.SetWord(address, static_cast<uint16_t>(value));
}

// "Illegal function call" in a screen mode without graphics.
void RequireGraphicsMode(Interp& in);

// NEW, SCREEN and CLS: no window, solid lines, the viewport the whole screen, the default
// aspect, the foreground attribute, the DRAW state cleared.
void ResetGraphicsState(Interp& in);
// After VIEW, WINDOW and the reset: the clip rectangle, the scale factors, the last point at
// the frame's centre, the DRAW state cleared.
void RecomputeGraphicsFrame(Interp& in);

// Both mappings raise "Overflow" when a physical coordinate does not fit 16 bits.
int16_t WorldToPhysicalX(Interp& in, SingleBits x);
int16_t WorldToPhysicalY(Interp& in, SingleBits y);
SingleBits PhysicalToWorldX(Interp& in, int16_t x);
SingleBits PhysicalToWorldY(Interp& in, int16_t y);

// [STEP] (x, y) at the text pointer, mapped to absolute physical coordinates; the state is
// not changed (POINT reads a coordinate this way).
GraphicsPoint ParseGraphicsCoordinate(Interp& in, SingleBits* worldX, SingleBits* worldY);
// [STEP] (x, y); the point becomes the last point and the work point.
GraphicsPoint ParseGraphicsPoint(Interp& in);
// A coordinate statement's leading "@" is skipped.
void SkipAtSign(Interp& in);

GraphicsPoint LastPoint(Interp& in);
// Moves the last point (and the work point) there, keeping the world point current.
void SetLastPoint(Interp& in, GraphicsPoint point);

// Validates the attribute with the machine layer ("Illegal function call") and makes it the
// drawing attribute.
void SelectDrawColor(Interp& in, int attribute);
uint8_t ForegroundAttribute(Interp& in);
uint8_t BackgroundAttribute(Interp& in);

// Outcode of a point against the viewport: bit 0 left of it, 1 right, 2 above, 3 below.
inline int ViewOutcode(Interp& in, int32_t x, int32_t y) {
  int code = 0;
  if (x < GraphicsWord(in, fv::ViewX1)) code |= 1;
  if (x > GraphicsWord(in, fv::ViewX2)) code |= 2;
  if (y < GraphicsWord(in, fv::ViewY1)) code |= 4;
  if (y > GraphicsWord(in, fv::ViewY2)) code |= 8;
  return code;
}
inline bool InsideViewport(Interp& in, int32_t x, int32_t y) {
  return ViewOutcode(in, x, y) == 0;
}

// Plots one pixel in the selected attribute if it lies inside the viewport.
inline void PlotClipped(Interp& in, int32_t x, int32_t y) {
  if (!InsideViewport(in, x, y)) return;
  in.machine.MachMapXY(x, y);
  in.machine.MachWritePixel();
}

}  // namespace okb
