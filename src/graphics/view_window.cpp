// VIEW, WINDOW and the functions PMAP and POINT: the viewport, the world window and reading
// coordinates and pixels back.
#include <utility>

#include "base/errors.h"
#include "console/console_statements.h"
#include "expr/evaluator.h"
#include "graphics/graphics_state.h"
#include "graphics/graphics_statements.h"
#include "graphics/line_drawing.h"
#include "graphics/world_arithmetic.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {

namespace {

[[noreturn]] void IllegalFunctionCall(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

// An optional attribute in a comma list: false when omitted.
bool OptionalAttribute(Interp& in, int* attribute) {
  uint8_t c = CurrentChar(in);
  // The text pointer stays on the comma, so VIEW (1,1)-(9,9),,3 goes on to read 3 as the border.
  if (c == ',' || IsEndOfStatement(c)) return false;
  *attribute = EvaluateInteger(in);
  return true;
}

// Fills the new viewport and draws its border one pixel outside it, the clip rectangle
// widened to the screen for the border.
void PaintViewport(Interp& in, bool fillGiven, int fill, bool borderGiven, int border) {
  // The corners are kept because the border step overwrites the clip rectangle and needs them to
  // put it back.
  WidePoint topLeft{GraphicsWord(in, fv::ViewX1), GraphicsWord(in, fv::ViewY1)};
  WidePoint bottomRight{GraphicsWord(in, fv::ViewX2), GraphicsWord(in, fv::ViewY2)};
  if (fillGiven) {
    SelectDrawColor(in, fill);
    FillBox(in, topLeft, bottomRight);
  }
  if (borderGiven) {
    // Selecting comes before the widening, so a rejected attribute cannot leave the whole screen
    // as the clip rectangle.
    SelectDrawColor(in, border);
    SetGraphicsWord(in, fv::ViewX1, 0);
    SetGraphicsWord(in, fv::ViewY1, 0);
    SetGraphicsWord(in, fv::ViewX2, GraphicsWord(in, fv::ScreenMaxX));
    SetGraphicsWord(in, fv::ViewY2, GraphicsWord(in, fv::ScreenMaxY));
    // For a viewport (10,10)-(20,20) the box runs from 9 to 21. A side that falls off the screen,
    // such as x = -1 for a viewport starting at 0, is dropped by DrawLine.
    DrawBox(in, {topLeft.x - 1, topLeft.y - 1}, {bottomRight.x + 1, bottomRight.y + 1});
    SetGraphicsWord(in, fv::ViewX1, topLeft.x);
    SetGraphicsWord(in, fv::ViewY1, topLeft.y);
    SetGraphicsWord(in, fv::ViewX2, bottomRight.x);
    SetGraphicsWord(in, fv::ViewY2, bottomRight.y);
  }
}

// (x1, y1)-(x2, y2) of integers, each pair put in increasing order.
void ParseIntegerRectangle(Interp& in, int* x1, int* y1, int* x2, int* y2) {
  ExpectChar(in, '(');
  *x1 = EvaluateInteger(in);
  ExpectChar(in, ',');
  *y1 = EvaluateInteger(in);
  ExpectChar(in, ')');
  ExpectChar(in, token::kMinus);
  ExpectChar(in, '(');
  *x2 = EvaluateInteger(in);
  ExpectChar(in, ',');
  *y2 = EvaluateInteger(in);
  ExpectChar(in, ')');
  // Each axis is ordered on its own, so (50,40)-(10,90) gives x 10 to 50 and y 40 to 90.
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 > *y2) std::swap(*y1, *y2);
}

void SetViewport(Interp& in, bool screen) {
  int x1, y1, x2, y2;
  ParseIntegerRectangle(in, &x1, &y1, &x2, &y2);
  // With the pairs ordered, testing the low ends against 0 and the high ends against the screen
  // covers all four values. Equal ends are refused: the frame width is x2 - x1 and would be 0.
  if (x1 == x2 || y1 == y2 || x1 < 0 || y1 < 0 || x2 > GraphicsWord(in, fv::ScreenMaxX) ||
      y2 > GraphicsWord(in, fv::ScreenMaxY)) {
    IllegalFunctionCall(in);
  }
  int fill = 0, border = 0;
  // The flags tell an omitted attribute from a given 0.
  bool fillGiven = false, borderGiven = false;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    fillGiven = OptionalAttribute(in, &fill);
    if (CurrentChar(in) == ',') {
      NextChar(in);
      borderGiven = OptionalAttribute(in, &border);
    }
  }
  const DataArea& m = in.mem;
  // The viewport is stored only after the whole list has been read, so an error in it leaves the
  // old one in force.
  SetGraphicsWord(in, fv::ViewX1, x1);
  SetGraphicsWord(in, fv::ViewY1, y1);
  SetGraphicsWord(in, fv::ViewX2, x2);
  SetGraphicsWord(in, fv::ViewY2, y2);
  // Without a WINDOW, after VIEW (10,20)-(110,120) the user's (5,5) is pixel (15,25); after VIEW
  // SCREEN it stays (5,5), which lies outside the viewport.
  SetGraphicsWord(in, fv::ViewOriginX, screen ? 0 : x1);
  SetGraphicsWord(in, fv::ViewOriginY, screen ? 0 : y1);
  m[fv::ViewActive] = 1;
  m[fv::ViewIsScreen] = screen ? 1 : 0;
  PaintViewport(in, fillGiven, fill, borderGiven, border);
}

// The caller must run RecomputeGraphicsFrame afterwards, as the scale factors and last point still
// belong to the old viewport.
void ResetViewport(Interp& in) {
  SetGraphicsWord(in, fv::ViewX1, 0);
  SetGraphicsWord(in, fv::ViewY1, 0);
  SetGraphicsWord(in, fv::ViewX2, GraphicsWord(in, fv::ScreenMaxX));
  SetGraphicsWord(in, fv::ViewY2, GraphicsWord(in, fv::ScreenMaxY));
  SetGraphicsWord(in, fv::ViewOriginX, 0);
  SetGraphicsWord(in, fv::ViewOriginY, 0);
  in.mem[fv::ViewActive] = 0;
  in.mem[fv::ViewIsScreen] = 0;
}

// Two singles in increasing order; equal values are "Illegal function call".
void OrderWorldPair(Interp& in, SingleBits* low, SingleBits* high) {
  int order = SingleOrder(in, *low, *high);
  if (order == 0) IllegalFunctionCall(in);
  if (order > 0) std::swap(*low, *high);
}

// A selector 0..3 of PMAP and POINT.
int Selector(Interp& in, int16_t value) {
  if (value < 0 || value > 3) IllegalFunctionCall(in);
  return value;
}

}  // namespace

void StatementGraphicsView(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == token::kPrint) {
    // VIEW PRINT goes to its own handler before the mode check, so it is not refused in a mode
    // without graphics.
    StatementView(in);
    return;
  }
  RequireGraphicsMode(in);
  if (IsEndOfStatement(c)) {
    ResetViewport(in);
  } else {
    bool screen = c == token::kScreen;
    if (screen) NextChar(in);
    SetViewport(in, screen);
  }
  RecomputeGraphicsFrame(in);
}

void StatementWindow(Interp& in) {
  RequireGraphicsMode(in);
  const DataArea& m = in.mem;
  uint8_t c = CurrentChar(in);
  if (IsEndOfStatement(c)) {
    // Clearing the flags is enough to end the window; the old bounds stay in memory.
    m[fv::WindowActive] = 0;
    m[fv::WindowIsScreen] = 0;
    RecomputeGraphicsFrame(in);
    return;
  }
  bool screen = c == token::kScreen;
  if (screen) NextChar(in);
  ExpectChar(in, '(');
  SingleBits x1 = EvaluateSingle(in);
  ExpectChar(in, ',');
  SingleBits y1 = EvaluateSingle(in);
  ExpectChar(in, ')');
  ExpectChar(in, token::kMinus);
  ExpectChar(in, '(');
  SingleBits x2 = EvaluateSingle(in);
  ExpectChar(in, ',');
  SingleBits y2 = EvaluateSingle(in);
  ExpectChar(in, ')');
  // WINDOW (10,5)-(-10,-5) is stored as -10, -5, 10, 5. The order typed therefore never flips an
  // axis; the direction of y rests on WindowIsScreen alone.
  OrderWorldPair(in, &x1, &x2);
  OrderWorldPair(in, &y1, &y2);
  SetSingleAt(in, fv::WindowX1, x1);
  SetSingleAt(in, fv::WindowY1, y1);
  SetSingleAt(in, fv::WindowX2, x2);
  SetSingleAt(in, fv::WindowY2, y2);
  m[fv::WindowActive] = 1;
  m[fv::WindowIsScreen] = screen ? 1 : 0;
  RecomputeGraphicsFrame(in);
}

void FunctionPmap(Interp& in) {
  RequireGraphicsMode(in);
  ExpectChar(in, '(');
  SingleBits value = EvaluateSingle(in);
  ExpectChar(in, ',');
  int selector = Selector(in, EvaluateInteger(in));
  ExpectChar(in, ')');
  switch (selector) {
    case 0:
      SetAccumulatorInteger(in, WorldToPhysicalX(in, value));
      return;
    case 1:
      SetAccumulatorInteger(in, WorldToPhysicalY(in, value));
      return;
    case 2:
      // A physical coordinate is a whole pixel, so the single is rounded before it is mapped back.
      SetAccumulatorSingle(in, PhysicalToWorldX(in, RoundSingle(in, value)));
      return;
    default:
      SetAccumulatorSingle(in, PhysicalToWorldY(in, RoundSingle(in, value)));
      return;
  }
}

void FunctionPoint(Interp& in) {
  RequireGraphicsMode(in);
  const DataArea& m = in.mem;
  ExpectChar(in, '(');
  // The argument may be a coordinate or a selector, and only the character after it tells which,
  // so its conversion waits until then.
  EvaluateExpression(in);
  if (CurrentChar(in) == ',') {
    NextChar(in);
    GraphicsPoint point;
    if (m[fv::WindowActive]) {
      ConvertAccumulatorTo(in, kSingleType);
      // x must be copied out before y is evaluated, which reuses the accumulator.
      SingleBits x = AccumulatorSingle(in);
      SingleBits y = EvaluateSingle(in);
      point = {WorldToPhysicalX(in, x), WorldToPhysicalY(in, y)};
    } else {
      ConvertAccumulatorTo(in, kIntegerType);
      int32_t x = AccumulatorInteger(in) + GraphicsWord(in, fv::ViewOriginX);
      int32_t y = EvaluateInteger(in) + GraphicsWord(in, fv::ViewOriginY);
      point = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
      // The sums are made in 32 bits and compared with their 16-bit copies: 32767 + 10 = 32777
      // turns into -32759, differs, and raises the error.
      if (x != point.x || y != point.y) RaiseError(in, kOverflow);
    }
    ExpectChar(in, ')');
    // A point outside the viewport reads as -1, even when it is on the screen.
    int attribute = -1;
    if (InsideViewport(in, point.x, point.y)) {
      // MachMapXY moves the machine's pixel cursor, so it is saved and put back to keep the read
      // free of side effects.
      auto cursor = in.machine.MachGetPixelCursor();
      in.machine.MachMapXY(point.x, point.y);
      attribute = in.machine.MachReadPixel();
      in.machine.MachSetPixelCursor(cursor);
    }
    SetAccumulatorInteger(in, static_cast<int16_t>(attribute));
    return;
  }
  ExpectChar(in, ')');
  ConvertAccumulatorTo(in, kIntegerType);
  int selector = Selector(in, AccumulatorInteger(in));
  // Without a window, selectors 2 and 3 fall through and give the same results as 0 and 1, because
  // only the low bit is tested below.
  if (selector >= 2 && m[fv::WindowActive]) {
    SetAccumulatorSingle(in, SingleAt(in, selector == 2 ? fv::LastWorldX : fv::LastWorldY));
    return;
  }
  // The last point is absolute, so the origin is taken off again: pixel 15 with origin 10 gives 5.
  int value = (selector & 1) == 0
                  ? GraphicsWord(in, fv::LastPointX) - GraphicsWord(in, fv::ViewOriginX)
                  : GraphicsWord(in, fv::LastPointY) - GraphicsWord(in, fv::ViewOriginY);
  SetAccumulatorInteger(in, static_cast<int16_t>(value));
}

}  // namespace okb
