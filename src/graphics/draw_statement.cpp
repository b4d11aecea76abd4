// DRAW: the turtle-graphics command string — moves with scale and rotation, the B and N
// prefixes, angle, colour, scale, P (paint) and X substrings.
#include <array>

#include "base/errors.h"
#include "graphics/graphics_state.h"
#include "graphics/graphics_statements.h"
#include "graphics/line_drawing.h"
#include "graphics/paint.h"
#include "graphics/world_arithmetic.h"
#include "number/math_single.h"
#include "sound_events/macro_string.h"

namespace okb {

namespace {

// StatementDraw gives RunMacroString a table that ties each command letter to a handler. The
// direction letters and relative M end in Move, which applies scale and rotation; absolute M does
// its own drawing. The handlers share state in the data area: A and TA store rotation factors, S
// the scale, C the colour, and B and N leave prefix bits that the next move uses up. Fractions of
// a pixel are kept between rotated moves so that rounding errors do not pile up.
constexpr uint8_t kPrefixNoDraw = 0x80;  // B
constexpr uint8_t kPrefixNoMove = 0x40;  // N
constexpr int kLargestScale = 255;
constexpr int kFullTurn = 360;

[[noreturn]] void IllegalFunctionCall(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

int RequiredNumber(Interp& in, MacroNumber number) {
  if (!number.given) IllegalFunctionCall(in);
  return number.Signed();
}

// One rotated component: its whole pixels, with the fraction carried in `fraction` (1/256).
int32_t CarryFraction(SingleBits value, int* fraction) {
  // The shift rounds down and the low byte is the rest, so negative values work too: -1.25 is
  // -320, giving -2 and 192. With 128 carried in, the sum is 320, which leaves fraction 64 and
  // whole -1.
  int64_t fixed = SingleToFixed8(value);
  int64_t whole = fixed >> 8;
  *fraction += static_cast<int>(fixed & 0xFF);
  if (*fraction >= 0x100) {
    *fraction -= 0x100;
    ++whole;
  }
  return static_cast<int32_t>(whole);
}

// Moves by (dx, dy) from the last point, scaled and rotated; draws the line unless B came
// first, and moves the last point unless N did.
void Move(Interp& in, int32_t dx, int32_t dy) {
  const DataArea& m = in.mem;
  // Scale counts in quarters: 4 keeps the size, 8 doubles it, and 0 means no scaling. The division
  // drops the remainder towards zero.
  if (int scale = m[fv::DrawScale]; scale != 0) {
    dx = dx * scale / 4;
    dy = dy * scale / 4;
  }
  int fractionX = m[fv::DrawFractionX];
  int fractionY = m[fv::DrawFractionY];
  if (m[fv::DrawAngle] != 0) {
    SingleBits x = SingleFromInteger(dx);
    SingleBits y = SingleFromInteger(dy);
    SingleBits cosine = SingleAt(in, fv::DrawCos);
    // DrawXFromY holds sine / aspect and DrawYFromX holds sine * aspect. At 90 degrees and aspect
    // 0.5, U10 (0,-10) becomes (-20,0) and R10 (10,0) becomes (0,-5), a counter-clockwise turn
    // with y growing downwards.
    SingleBits rotatedX = SingleSum(in, SingleProduct(in, x, cosine),
                                    SingleProduct(in, y, SingleAt(in, fv::DrawXFromY)));
    SingleBits rotatedY = SingleDifference(in, SingleProduct(in, y, cosine),
                                           SingleProduct(in, x, SingleAt(in, fv::DrawYFromX)));
    dx = CarryFraction(rotatedX, &fractionX);
    dy = CarryFraction(rotatedY, &fractionY);
  }
  GraphicsPoint last = LastPoint(in);
  int32_t targetX = last.x + dx;
  int32_t targetY = last.y + dy;
  // Must come before the casts to 16 bits below and before the line is drawn.
  if (targetX < -32768 || targetX > 32767 || targetY < -32768 || targetY > 32767) {
    RaiseError(in, kOverflow);
  }
  // Read and cleared together, so a B or N serves one move only.
  uint8_t prefixes = m[fv::DrawPrefixes];
  m[fv::DrawPrefixes] = 0;
  if ((prefixes & kPrefixNoDraw) == 0) DrawLine(in, {targetX, targetY}, {last.x, last.y});
  if ((prefixes & kPrefixNoMove) == 0) {
    SetLastPoint(in, {static_cast<int16_t>(targetX), static_cast<int16_t>(targetY)});
    m[fv::DrawFractionX] = static_cast<uint8_t>(fractionX);
    m[fv::DrawFractionY] = static_cast<uint8_t>(fractionY);
  }
}

// The direction is a template argument so that the table can hold plain functions. E5 moves by
// (5,-5), and a negative count goes the opposite way.
template <int kDx, int kDy>
void StepCommand(Interp& in, MacroNumber number) {
  int32_t n = number.Signed();
  Move(in, kDx * n, kDy * n);
}

// M x,y: a sign before x makes the move relative; otherwise (x, y) is a physical point.
void MoveCommand(Interp& in, MacroNumber) {
  // Peeked before the number is read, because M+10,5 and M10,5 give the same values but differ in
  // meaning. The sign of y plays no part.
  int c = MacroPeekChar(in);
  bool relative = c == '+' || c == '-';
  int x = RequiredNumber(in, ReadMacroNumber(in));
  if (!MacroTakeChar(in, ',')) IllegalFunctionCall(in);
  int y = RequiredNumber(in, ReadMacroNumber(in));
  if (relative) {
    Move(in, x, y);
    return;
  }
  const DataArea& m = in.mem;
  GraphicsPoint last = LastPoint(in);
  uint8_t prefixes = m[fv::DrawPrefixes];
  m[fv::DrawPrefixes] = 0;
  if ((prefixes & kPrefixNoDraw) == 0) DrawLine(in, {x, y}, {last.x, last.y});
  if ((prefixes & kPrefixNoMove) == 0) {
    SetLastPoint(in, {static_cast<int16_t>(x), static_cast<int16_t>(y)});
    // Half a pixel, so the next rotated move rounds to the nearest pixel instead of down.
    m[fv::DrawFractionX] = 0x80;
    m[fv::DrawFractionY] = 0x80;
  }
}

void NoDrawPrefix(Interp& in, MacroNumber) {
  in.mem[fv::DrawPrefixes] |= kPrefixNoDraw;
}

void NoMovePrefix(Interp& in, MacroNumber) {
  in.mem[fv::DrawPrefixes] |= kPrefixNoMove;
}

// The rotation factors for an angle in degrees (0..360).
void SetAngle(Interp& in, int degrees) {
  const DataArea& m = in.mem;
  m[fv::DrawAngle] = degrees == 0 ? 0 : 1;
  SingleBits radians = SingleProduct(in, SingleFromInteger(degrees), kSingleRadiansPerDegree);
  SingleBits cosine = SingleCosine(in, radians);
  SingleBits sine = SingleSine(in, radians);
  SingleBits aspect = SingleAt(in, fv::AspectRatio);
  SetSingleAt(in, fv::DrawCos, cosine);
  SetSingleAt(in, fv::DrawXFromY, SingleQuotient(in, sine, aspect));
  SetSingleAt(in, fv::DrawYFromX, SingleProduct(in, sine, aspect));
}

void AngleCommand(Interp& in, MacroNumber number) {
  int n = RequiredNumber(in, number);
  if (n < 0 || n > 3) IllegalFunctionCall(in);
  SetAngle(in, n * 90);
}

// TA n: the T must be followed by A.
void TurnCommand(Interp& in, MacroNumber) {
  if (!MacroTakeChar(in, 'A')) IllegalFunctionCall(in);
  int degrees = RequiredNumber(in, ReadMacroNumber(in));
  if (degrees < -kFullTurn || degrees > kFullTurn) IllegalFunctionCall(in);
  // -90 becomes 270, and -360 becomes 0, which switches rotation off.
  if (degrees < 0) degrees += kFullTurn;
  SetAngle(in, degrees);
}

void ColorCommand(Interp& in, MacroNumber number) {
  SelectDrawColor(in, RequiredNumber(in, number));
}

void ScaleCommand(Interp& in, MacroNumber number) {
  int scale = RequiredNumber(in, number);
  // Move takes a stored 0 as no scaling, so S cannot set it.
  if (scale < 1 || scale > kLargestScale) IllegalFunctionCall(in);
  in.mem[fv::DrawScale] = static_cast<uint8_t>(scale);
}

// P paint,border: a fill from the last point; the drawing attribute stays the DRAW colour.
void PaintCommand(Interp& in, MacroNumber) {
  int paint = RequiredNumber(in, ReadMacroNumber(in));
  if (!MacroTakeChar(in, ',')) IllegalFunctionCall(in);
  int border = RequiredNumber(in, ReadMacroNumber(in));
  if (paint < 0 || paint > 255 || !in.machine.MachSetColor(paint) ||
      !in.machine.MachPaintBorder(border)) {
    IllegalFunctionCall(in);
  }
  PaintPattern pattern;
  FloodFill(in, LastPoint(in), pattern, false);
  // P selects its paint colour without touching DrawColor, which is why the line colour can be
  // restored from there.
  in.machine.MachSetColor(in.mem[fv::DrawColor]);
}

// The flag is true for the handlers that use the number passed to them; M, T and P read their own.
constexpr std::array<MacroCommand, 17> kDrawCommands{{
    {'U', true, StepCommand<0, -1>},
    {'D', true, StepCommand<0, 1>},
    {'L', true, StepCommand<-1, 0>},
    {'R', true, StepCommand<1, 0>},
    {'E', true, StepCommand<1, -1>},
    {'F', true, StepCommand<1, 1>},
    {'G', true, StepCommand<-1, 1>},
    {'H', true, StepCommand<-1, -1>},
    {'M', false, MoveCommand},
    {'B', false, NoDrawPrefix},
    {'N', false, NoMovePrefix},
    {'A', true, AngleCommand},
    {'T', false, TurnCommand},
    {'C', true, ColorCommand},
    {'S', true, ScaleCommand},
    {'P', false, PaintCommand},
    {'X', false, MacroSubstring},
}};

}  // namespace

void StatementDraw(Interp& in) {
  RequireGraphicsMode(in);
  in.machine.MachSetColor(in.mem[fv::DrawColor]);
  RunMacroString(in, kDrawCommands);
}

}  // namespace okb
