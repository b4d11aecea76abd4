// Cohen-Sutherland clipping against the viewport and the Bresenham stepping of LINE, boxes and
// filled boxes.
#include "graphics/line_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "graphics/graphics_state.h"

namespace okb {

namespace {

// The coordinate at which the line from (u0, v0) to (u1, v1) crosses u = edge, rounded as
// the clipper always has: the whole quotient stepped, the remainder's share halved with
// rounding up (down when negative).
int32_t CrossingAt(int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t edge) {
  int64_t du = int64_t{u1} - u0;
  int64_t dv = int64_t{v1} - v0;
  int64_t q = dv / du;
  int64_t r = dv % du;
  int64_t distance = int64_t{edge} - u0;
  int64_t h = (2 * r * distance) / du;
  h = h >= 0 ? (h + 1) >> 1 : h >> 1;
  return static_cast<int32_t>(v0 + q * distance + h);
}

// Clips a against the first viewport edge its outcode names.
void ClipToEdge(Interp& in, WidePoint* a, WidePoint b, int code) {
  if (code & 1) {
    int32_t edge = GraphicsWord(in, fv::ViewX1);
    *a = {edge, CrossingAt(a->x, a->y, b.x, b.y, edge)};
  } else if (code & 2) {
    int32_t edge = GraphicsWord(in, fv::ViewX2);
    *a = {edge, CrossingAt(a->x, a->y, b.x, b.y, edge)};
  } else if (code & 4) {
    int32_t edge = GraphicsWord(in, fv::ViewY1);
    *a = {CrossingAt(a->y, a->x, b.y, b.x, edge), edge};
  } else {
    int32_t edge = GraphicsWord(in, fv::ViewY2);
    *a = {CrossingAt(a->y, a->x, b.y, b.x, edge), edge};
  }
}

// One style bit per pixel: the pattern rotates left and the bit that leaves the top decides.
bool NextStyleBit(Interp& in) {
  uint16_t style = in.mem.Word(fv::LineStyle);
  bool bit = (style & 0x8000) != 0;
  in.mem.SetWord(fv::LineStyle, static_cast<uint16_t>(style << 1 | (bit ? 1 : 0)));
  return bit;
}

}  // namespace

void DrawLine(Interp& in, WidePoint a, WidePoint b) {
  // Each pass puts one endpoint on an edge; rounding can leave it a pixel outside another edge,
  // so a few passes settle every line, and one that does not settle is not drawn.
  constexpr int kClipPasses = 8;
  for (int pass = 0;; ++pass) {
    if (pass == kClipPasses) return;
    int codeA = ViewOutcode(in, a.x, a.y);
    int codeB = ViewOutcode(in, b.x, b.y);
    if ((codeA | codeB) == 0) break;
    if ((codeA & codeB) != 0) return;
    if (codeA == 0) {
      std::swap(a, b);
      codeA = codeB;
    }
    ClipToEdge(in, &a, b, codeA);
  }
  std::swap(a, b);
  if (a.y > b.y) std::swap(a, b);
  int32_t dx = std::abs(b.x - a.x);
  int32_t dy = b.y - a.y;
  bool right = b.x >= a.x;
  bool xMajor = dx >= dy;
  int32_t major = xMajor ? dx : dy;
  int32_t minor = xMajor ? dy : dx;
  MachineLayer& machine = in.machine;
  machine.MachMapXY(a.x, a.y);
  int32_t error = major / 2;
  bool solid = in.mem.Word(fv::LineStyle) == 0xFFFF;
  for (int32_t count = major + 1;;) {
    if (solid || NextStyleBit(in)) machine.MachWritePixel();
    if (--count == 0) break;
    error += minor;
    bool minorStep = error >= major;
    if (minorStep) error -= major;
    if (xMajor) {
      if (minorStep) machine.MachPixelDown();
      right ? machine.MachPixelRight() : machine.MachPixelLeft();
    } else {
      if (minorStep) right ? machine.MachPixelRight() : machine.MachPixelLeft();
      machine.MachPixelDown();
    }
  }
}

void DrawBox(Interp& in, WidePoint a, WidePoint b) {
  DrawLine(in, {a.x, b.y}, {b.x, b.y});
  DrawLine(in, {a.x, a.y}, {b.x, a.y});
  DrawLine(in, {b.x, a.y}, {b.x, b.y});
  DrawLine(in, {a.x, a.y}, {a.x, b.y});
}

void FillBox(Interp& in, WidePoint a, WidePoint b) {
  int32_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  int32_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  int32_t viewX1 = GraphicsWord(in, fv::ViewX1), viewX2 = GraphicsWord(in, fv::ViewX2);
  int32_t viewY1 = GraphicsWord(in, fv::ViewY1), viewY2 = GraphicsWord(in, fv::ViewY2);
  if (right < viewX1 || left > viewX2 || bottom < viewY1 || top > viewY2) return;
  left = std::max(left, viewX1);
  right = std::min(right, viewX2);
  top = std::max(top, viewY1);
  bottom = std::min(bottom, viewY2);
  for (int32_t row = top; row <= bottom; ++row) {
    in.machine.MachMapXY(left, row);
    in.machine.MachWriteRun(right - left + 1);
  }
}

}  // namespace okb
