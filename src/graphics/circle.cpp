// CIRCLE: circles, ellipses, arcs and sectors traced by octant on a doubled grid.
#include "base/errors.h"
#include "expr/evaluator.h"
#include "graphics/graphics_state.h"
#include "graphics/graphics_statements.h"
#include "graphics/line_drawing.h"
#include "graphics/world_arithmetic.h"
#include "number/single_arithmetic.h"
#include "program/char_fetch.h"

namespace okb {

namespace {

[[noreturn]] void IllegalFunctionCall(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

// The figure being traced. Perimeter positions count counter-clockwise from the point right
// of the centre, OctantLength to an octant.
struct CircleFigure {
  WidePoint centre;
  int32_t octantLength;
  int32_t arcStart;
  int32_t arcEnd;
  bool startLine;  // a radius line at the start
  bool endLine;
  int32_t aspectFixed;  // 8.8 fixed point, at most 1.0
  bool aspectOnX;       // the factor shortens x instead of y
};

bool OmittedArgument(Interp& in) {
  uint8_t c = CurrentChar(in);
  return c == ',' || IsEndOfStatement(c);
}

// An angle in radians (-2 pi..2 pi) as a perimeter position; a negative angle asks for a
// radius line at that end.
int32_t ArcPosition(Interp& in, SingleBits angle, int32_t octantLength, bool* radiusLine) {
  *radiusLine = SingleIsNegative(angle);
  SingleBits magnitude = *radiusLine ? SingleNegated(angle) : angle;
  if (SingleOrder(in, magnitude, kSingleTwoPi) > 0) IllegalFunctionCall(in);
  SingleBits turns = SingleQuotient(in, magnitude, kSingleTwoPi);
  return RoundSingleWide(SingleProduct(in, turns, SingleFromInteger(8 * octantLength)));
}

int32_t ScaleByAspect(const CircleFigure& figure, int32_t value) {
  if (figure.aspectFixed == 256) return value;
  return (value * figure.aspectFixed + 0x80) >> 8;
}

bool InArc(const CircleFigure& figure, int32_t position) {
  if (figure.arcStart <= figure.arcEnd) {
    return position >= figure.arcStart && position <= figure.arcEnd;
  }
  return position >= figure.arcStart || position <= figure.arcEnd;
}

// One of the eight symmetric points, at offset (dx, dy) from the centre.
void PlotPerimeterPoint(Interp& in, const CircleFigure& figure, int32_t dx, int32_t dy,
                        int32_t position) {
  if (!InArc(figure, position)) return;
  WidePoint point{figure.centre.x + dx, figure.centre.y + dy};
  if ((position == figure.arcStart && figure.startLine) ||
      (position == figure.arcEnd && figure.endLine)) {
    DrawLine(in, point, figure.centre);
    return;
  }
  PlotClipped(in, point.x, point.y);
}

// The eight points of the octant point (x, y), 0 <= y <= x: the quarter turns of (x, -y) and
// of its mirror (y, -x), the aspect applied to the offsets along its axis.
void PlotOctantPoints(Interp& in, const CircleFigure& figure, int32_t x, int32_t y) {
  int32_t xScaled = ScaleByAspect(figure, x);
  int32_t yScaled = ScaleByAspect(figure, y);
  // Offsets along x use xa/ya, along y xb/yb: only the aspect axis is shortened.
  int32_t xa = figure.aspectOnX ? xScaled : x, ya = figure.aspectOnX ? yScaled : y;
  int32_t xb = figure.aspectOnX ? x : xScaled, yb = figure.aspectOnX ? y : yScaled;
  int32_t l = figure.octantLength;
  PlotPerimeterPoint(in, figure, xa, -yb, y);
  PlotPerimeterPoint(in, figure, ya, -xb, 2 * l - y);
  PlotPerimeterPoint(in, figure, -ya, -xb, 2 * l + y);
  PlotPerimeterPoint(in, figure, -xa, -yb, 4 * l - y);
  PlotPerimeterPoint(in, figure, -xa, yb, 4 * l + y);
  PlotPerimeterPoint(in, figure, -ya, xb, 6 * l - y);
  PlotPerimeterPoint(in, figure, ya, xb, 6 * l + y);
  PlotPerimeterPoint(in, figure, xa, yb, 8 * l - y);
}

// The midpoint method on a grid of half pixels, every second row plotted. The end is tested
// only after a plotted row, so the octant reaches the diagonal and meets its mirror.
void TraceCircle(Interp& in, const CircleFigure& figure, int32_t radius) {
  int32_t x = 2 * radius;
  int32_t y = 0;
  int32_t error = 0;
  for (;;) {
    bool plotted = (y & 1) == 0;
    if (plotted) PlotOctantPoints(in, figure, (x + 1) / 2, (y + 1) / 2);
    int32_t next = error + 2 * y + 1;
    if (next >= 0) {
      next = next - 2 * x + 1;
      --x;
    }
    error = next;
    ++y;
    if (plotted && y >= x) return;
  }
}

}  // namespace

void StatementCircle(Interp& in) {
  RequireGraphicsMode(in);
  SkipAtSign(in);
  GraphicsPoint centre = ParseGraphicsPoint(in);
  ExpectChar(in, ',');
  SingleBits radiusValue = EvaluateSingle(in);
  if (SingleIsNegative(radiusValue)) IllegalFunctionCall(in);
  if (in.mem[fv::WindowActive])
    radiusValue = SingleProduct(in, radiusValue, SingleAt(in, fv::ScaleX));
  int32_t radius = RoundSingle(in, radiusValue);
  int attribute = ForegroundAttribute(in);
  bool startGiven = false, endGiven = false, aspectGiven = false;
  SingleBits start = 0, end = 0, aspect = 0;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    if (!OmittedArgument(in)) attribute = EvaluateInteger(in);
    if (CurrentChar(in) == ',') {
      NextChar(in);
      if ((startGiven = !OmittedArgument(in))) start = EvaluateSingle(in);
      if (CurrentChar(in) == ',') {
        NextChar(in);
        if ((endGiven = !OmittedArgument(in))) end = EvaluateSingle(in);
        if (CurrentChar(in) == ',') {
          NextChar(in);
          aspect = EvaluateSingle(in);
          aspectGiven = true;
        }
      }
    }
  }
  SelectDrawColor(in, attribute);
  CircleFigure figure{};
  figure.centre = {centre.x, centre.y};
  figure.octantLength =
      RoundSingleWide(SingleProduct(in, SingleFromInteger(radius), kSingleHalfRoot2));
  figure.arcStart = startGiven ? ArcPosition(in, start, figure.octantLength, &figure.startLine) : 0;
  figure.arcEnd = endGiven ? ArcPosition(in, end, figure.octantLength, &figure.endLine)
                           : 8 * figure.octantLength;
  if (!aspectGiven) aspect = SingleAt(in, fv::AspectRatio);
  if (SingleIsNegative(aspect)) IllegalFunctionCall(in);
  if (SingleOrder(in, aspect, kSingleOne) > 0) {
    aspect = SingleQuotient(in, kSingleOne, aspect);
    figure.aspectOnX = true;
  }
  figure.aspectFixed = RoundSingleWide(SingleProduct(in, aspect, kSingle256));
  TraceCircle(in, figure, radius);
}

}  // namespace okb
