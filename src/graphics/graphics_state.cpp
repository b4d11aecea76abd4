// The graphics state: reset, the frame and its scale factors, world/physical mapping, and the
// [STEP] (x, y) coordinate syntax.
#include "graphics/graphics_state.h"

#include "base/errors.h"
#include "expr/evaluator.h"
#include "graphics/world_arithmetic.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {

namespace {

// Maps world coordinates to physical pixels and back, with all state in fixed cells of the data
// area. RecomputeGraphicsFrame derives the scale factors from the frame and the window, so it must
// run after either changes; the conversion functions only read them. ParseGraphicsCoordinate reads
// a point without moving the last point, while ParseGraphicsPoint and SetLastPoint move it, and
// STEP and DRAW go on from there. ResetGraphicsState sets everything up from the screen size the
// machine reports.
struct Frame {
  int16_t x1, y1, x2, y2;
};

// A view with ViewIsScreen set does not count: the frame then stays the whole screen, and only the
// clip follows the view.
bool PlainViewActive(Interp& in) {
  return in.mem[fv::ViewActive] != 0 && in.mem[fv::ViewIsScreen] == 0;
}

// While this is true, physical y is counted up from FrameBottom instead of down from the view's
// origin.
bool WindowYUp(Interp& in) {
  return in.mem[fv::WindowActive] != 0 && in.mem[fv::WindowIsScreen] == 0;
}

// The rectangle the world window maps onto: the viewport after plain VIEW, else the screen.
Frame CurrentFrame(Interp& in) {
  if (PlainViewActive(in)) {
    return {GraphicsWord(in, fv::ViewX1), GraphicsWord(in, fv::ViewY1),
            GraphicsWord(in, fv::ViewX2), GraphicsWord(in, fv::ViewY2)};
  }
  return {0, 0, GraphicsWord(in, fv::ScreenMaxX), GraphicsWord(in, fv::ScreenMaxY)};
}

// The bottom row of the frame, where a y-up window's lowest world y lands.
int16_t FrameBottom(Interp& in) {
  return PlainViewActive(in) ? GraphicsWord(in, fv::ViewY2) : GraphicsWord(in, fv::ScreenMaxY);
}

int16_t CheckedCoordinate(Interp& in, int32_t value) {
  // Tested in 32 bits before narrowing: 32768 raises an overflow error instead of turning into
  // -32768.
  if (value < -32768 || value > 32767) RaiseError(in, kOverflow);
  return static_cast<int16_t>(value);
}

}  // namespace

void RequireGraphicsMode(Interp& in) {
  if (in.machine.MachIsTextMode()) RaiseError(in, kIllegalFunctionCall);
}

uint8_t ForegroundAttribute(Interp& in) {
  uint8_t foreground, background;
  in.machine.MachDefaultColors(&foreground, &background);
  return foreground;
}

uint8_t BackgroundAttribute(Interp& in) {
  uint8_t foreground, background;
  in.machine.MachDefaultColors(&foreground, &background);
  return background;
}

void SelectDrawColor(Interp& in, int attribute) {
  // The range test comes first, and DrawColor is stored only once the machine accepts the
  // attribute, so a refused one leaves the old value in place.
  if (attribute < 0 || attribute > 255 || !in.machine.MachSetColor(attribute)) {
    RaiseError(in, kIllegalFunctionCall);
  }
  in.mem[fv::DrawColor] = static_cast<uint8_t>(attribute);
}

void ResetGraphicsState(Interp& in) {
  const DataArea& m = in.mem;
  // These flags and the extents below must be set before RecomputeGraphicsFrame, which then takes
  // the whole screen as its frame.
  m[fv::WindowActive] = 0;
  m[fv::WindowIsScreen] = 0;
  m[fv::ViewActive] = 0;
  m[fv::ViewIsScreen] = 0;
  m.SetWord(fv::LineStyle, 0xFFFF);
  int maxX = 0, maxY = 0;
  in.machine.MachGraphicsExtent(&maxX, &maxY);
  SetGraphicsWord(in, fv::ScreenMaxX, maxX);
  SetGraphicsWord(in, fv::ScreenMaxY, maxY);
  SetGraphicsWord(in, fv::ViewX1, 0);
  SetGraphicsWord(in, fv::ViewY1, 0);
  SetGraphicsWord(in, fv::ViewX2, maxX);
  SetGraphicsWord(in, fv::ViewY2, maxY);
  SetGraphicsWord(in, fv::ViewOriginX, 0);
  SetGraphicsWord(in, fv::ViewOriginY, 0);
  RecomputeGraphicsFrame(in);
  SingleBits aspect = SingleFromInteger(in.machine.MachAspect());
  // The machine gives the aspect in 256ths, so 128 is stored as 0.5.
  SetSingleAt(in, fv::AspectRatio, SingleQuotient(in, aspect, kSingle256));
  uint8_t foreground = ForegroundAttribute(in);
  in.machine.MachSetColor(foreground);
  m[fv::DrawColor] = foreground;
}

void RecomputeGraphicsFrame(Interp& in) {
  const DataArea& m = in.mem;
  in.machine.MachSetClip(GraphicsWord(in, fv::ViewX1), GraphicsWord(in, fv::ViewX2),
                         GraphicsWord(in, fv::ViewY1), GraphicsWord(in, fv::ViewY2));
  m.Fill(fv::DrawState, 0, fv::kDrawStateSize);
  Frame frame = CurrentFrame(in);
  // Without a window the world bounds equal the frame, so the scales come out as 1 and world
  // values are pixel values.
  if (!m[fv::WindowActive]) {
    SetSingleAt(in, fv::WindowX1, SingleFromInteger(frame.x1));
    SetSingleAt(in, fv::WindowY1, SingleFromInteger(frame.y1));
    SetSingleAt(in, fv::WindowX2, SingleFromInteger(frame.x2));
    SetSingleAt(in, fv::WindowY2, SingleFromInteger(frame.y2));
  }
  SingleBits frameWidth = SingleFromInteger(frame.x2 - frame.x1);
  SingleBits frameHeight = SingleFromInteger(frame.y2 - frame.y1);
  SingleBits worldWidth =
      SingleDifference(in, SingleAt(in, fv::WindowX2), SingleAt(in, fv::WindowX1));
  SingleBits worldHeight =
      SingleDifference(in, SingleAt(in, fv::WindowY2), SingleAt(in, fv::WindowY1));
  SetSingleAt(in, fv::FrameWidth, frameWidth);
  SetSingleAt(in, fv::FrameHeight, frameHeight);
  SetSingleAt(in, fv::WorldWidth, worldWidth);
  SetSingleAt(in, fv::WorldHeight, worldHeight);
  // A frame of 0..319 under a window of 0..638 gives scale 0.5 and inverse 2. Sizes of frame and
  // window are both divisors here, so opposite edges must differ.
  SetSingleAt(in, fv::ScaleX, SingleQuotient(in, frameWidth, worldWidth));
  SetSingleAt(in, fv::ScaleY, SingleQuotient(in, frameHeight, worldHeight));
  SetSingleAt(in, fv::InverseScaleX, SingleQuotient(in, worldWidth, frameWidth));
  SetSingleAt(in, fv::InverseScaleY, SingleQuotient(in, worldHeight, frameHeight));
  // Of two middle pixels the higher is taken: 0..319 gives 160.
  GraphicsPoint centre{static_cast<int16_t>(frame.x1 + (frame.x2 - frame.x1 + 1) / 2),
                       static_cast<int16_t>(frame.y1 + (frame.y2 - frame.y1 + 1) / 2)};
  SetGraphicsWord(in, fv::LastPointX, centre.x);
  SetGraphicsWord(in, fv::LastPointY, centre.y);
  SetGraphicsWord(in, fv::WorkPointX, centre.x);
  SetGraphicsWord(in, fv::WorkPointY, centre.y);
  // The conversions need the inverse scales stored just above.
  SetSingleAt(in, fv::LastWorldX, PhysicalToWorldX(in, centre.x));
  SetSingleAt(in, fv::LastWorldY, PhysicalToWorldY(in, centre.y));
}

int16_t WorldToPhysicalX(Interp& in, SingleBits x) {
  SingleBits offset = SingleDifference(in, x, SingleAt(in, fv::WindowX1));
  // With WindowX1 0, scale 0.5 and view origin 20, a world x of 100 becomes pixel 70.
  int16_t t = RoundSingle(in, SingleProduct(in, offset, SingleAt(in, fv::ScaleX)));
  return CheckedCoordinate(in, int32_t{t} + GraphicsWord(in, fv::ViewOriginX));
}

int16_t WorldToPhysicalY(Interp& in, SingleBits y) {
  SingleBits offset = SingleDifference(in, y, SingleAt(in, fv::WindowY1));
  int16_t t = RoundSingle(in, SingleProduct(in, offset, SingleAt(in, fv::ScaleY)));
  // The distance from WindowY1 is taken off the bottom row: with bottom 199 and scale 1, WindowY1
  // lands on 199 and a point 49 above it on 150.
  if (WindowYUp(in)) return CheckedCoordinate(in, int32_t{FrameBottom(in)} - t);
  return CheckedCoordinate(in, int32_t{t} + GraphicsWord(in, fv::ViewOriginY));
}

// Goes the other way: the pixel's offset within the frame is multiplied by the inverse scale and
// WindowX1 is added. Pixels are whole, so a world value that was rounded on the way in does not
// come back exactly.
SingleBits PhysicalToWorldX(Interp& in, int16_t x) {
  int32_t t = int32_t{x} - (PlainViewActive(in) ? GraphicsWord(in, fv::ViewX1) : 0);
  SingleBits offset = SingleFromInteger(t);
  return SingleSum(in, SingleProduct(in, offset, SingleAt(in, fv::InverseScaleX)),
                   SingleAt(in, fv::WindowX1));
}

SingleBits PhysicalToWorldY(Interp& in, int16_t y) {
  int32_t t = WindowYUp(in) ? int32_t{FrameBottom(in)} - y
                            : int32_t{y} - (PlainViewActive(in) ? GraphicsWord(in, fv::ViewY1) : 0);
  SingleBits offset = SingleFromInteger(t);
  return SingleSum(in, SingleProduct(in, offset, SingleAt(in, fv::InverseScaleY)),
                   SingleAt(in, fv::WindowY1));
}

GraphicsPoint ParseGraphicsCoordinate(Interp& in, SingleBits* worldX, SingleBits* worldY) {
  bool step = CurrentChar(in) == token::kStep;
  if (step) NextChar(in);
  ExpectChar(in, '(');
  if (!in.mem[fv::WindowActive]) {
    int32_t x = EvaluateInteger(in);
    ExpectChar(in, ',');
    int32_t y = EvaluateInteger(in);
    ExpectChar(in, ')');
    // The last point is already physical, so STEP adds it in place of the view's origin: with
    // origin 50 and last x 100, 10 means 60 and STEP 10 means 110.
    x += GraphicsWord(in, step ? fv::LastPointX : fv::ViewOriginX);
    y += GraphicsWord(in, step ? fv::LastPointY : fv::ViewOriginY);
    return {CheckedCoordinate(in, x), CheckedCoordinate(in, y)};
  }
  SingleBits x = EvaluateSingle(in);
  ExpectChar(in, ',');
  SingleBits y = EvaluateSingle(in);
  ExpectChar(in, ')');
  if (step) {
    // Added in world units, so a chain of STEPs does not gather pixel rounding.
    x = SingleSum(in, x, SingleAt(in, fv::LastWorldX));
    y = SingleSum(in, y, SingleAt(in, fv::LastWorldY));
  }
  *worldX = x;
  *worldY = y;
  return {WorldToPhysicalX(in, x), WorldToPhysicalY(in, y)};
}

GraphicsPoint ParseGraphicsPoint(Interp& in) {
  // Preset because ParseGraphicsCoordinate leaves them unwritten when no window is active.
  SingleBits worldX = 0, worldY = 0;
  GraphicsPoint point = ParseGraphicsCoordinate(in, &worldX, &worldY);
  SetGraphicsWord(in, fv::LastPointX, point.x);
  SetGraphicsWord(in, fv::LastPointY, point.y);
  SetGraphicsWord(in, fv::WorkPointX, point.x);
  SetGraphicsWord(in, fv::WorkPointY, point.y);
  if (in.mem[fv::WindowActive]) {
    SetSingleAt(in, fv::LastWorldX, worldX);
    SetSingleAt(in, fv::LastWorldY, worldY);
  }
  in.mem[fv::DrawFractionX] = 0x80;
  in.mem[fv::DrawFractionY] = 0x80;
  return point;
}

void SkipAtSign(Interp& in) {
  if (CurrentChar(in) == '@') NextChar(in);
}

GraphicsPoint LastPoint(Interp& in) {
  return {GraphicsWord(in, fv::LastPointX), GraphicsWord(in, fv::LastPointY)};
}

void SetLastPoint(Interp& in, GraphicsPoint point) {
  SetGraphicsWord(in, fv::LastPointX, point.x);
  SetGraphicsWord(in, fv::LastPointY, point.y);
  SetGraphicsWord(in, fv::WorkPointX, point.x);
  SetGraphicsWord(in, fv::WorkPointY, point.y);
  if (in.mem[fv::WindowActive]) {
    // Only the pixel is known here, so the world value is derived from it. Without a window it is
    // left alone, as STEP then reads the physical point.
    SetSingleAt(in, fv::LastWorldX, PhysicalToWorldX(in, point.x));
    SetSingleAt(in, fv::LastWorldY, PhysicalToWorldY(in, point.y));
  }
}

}  // namespace okb
