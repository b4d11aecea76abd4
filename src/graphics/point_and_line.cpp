// PSET, PRESET and LINE (lines, boxes, filled boxes and line styles).
#include "base/errors.h"
#include "console/console_statements.h"
#include "expr/evaluator.h"
#include "graphics/graphics_state.h"
#include "graphics/graphics_statements.h"
#include "graphics/line_drawing.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {

namespace {

// PSET and PRESET; the default attribute is only asked for when none is given.
void PlotStatement(Interp& in, bool background) {
  RequireGraphicsMode(in);
  // A pixel that is clipped away still moves the last point, since that happens here and not in
  // the plotting.
  GraphicsPoint point = ParseGraphicsPoint(in);
  int attribute;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    attribute = EvaluateInteger(in);
  } else {
    attribute = background ? BackgroundAttribute(in) : ForegroundAttribute(in);
  }
  SelectDrawColor(in, attribute);
  PlotClipped(in, point.x, point.y);
}

WidePoint Wide(GraphicsPoint point) {
  return {point.x, point.y};
}

}  // namespace

void StatementPset(Interp& in) {
  PlotStatement(in, false);
}

void StatementPreset(Interp& in) {
  PlotStatement(in, true);
}

void StatementGraphicsLine(Interp& in) {
  // LINE INPUT branches off before the mode check, so it also runs in a screen mode without
  // graphics.
  if (CurrentChar(in) == token::kInput) {
    NextChar(in);
    StatementLineInput(in);
    return;
  }
  RequireGraphicsMode(in);
  SkipAtSign(in);
  // LINE -(x, y) starts at the last point, which has to be read before parsing the end point moves
  // it. A start given here becomes the last point, so a STEP in the end point counts from it.
  GraphicsPoint start = CurrentChar(in) == token::kMinus ? LastPoint(in) : ParseGraphicsPoint(in);
  ExpectChar(in, token::kMinus);
  GraphicsPoint end = ParseGraphicsPoint(in);
  int attribute = ForegroundAttribute(in);
  bool box = false;
  bool filled = false;
  bool styleGiven = false;
  uint16_t style = 0xFFFF;
  if (CurrentChar(in) == ',') {
    uint8_t c = NextChar(in);
    // An empty place keeps the foreground attribute, as in LINE (0,0)-(9,9),,B.
    if (c != ',' && !IsEndOfStatement(c)) attribute = EvaluateInteger(in);
    if (CurrentChar(in) == ',') {
      if (NextChar(in) == 'B') {
        box = true;
        if (NextChar(in) == 'F') {
          filled = true;
          NextChar(in);
        }
      }
      // BF takes no style, since FillBox does not use one.
      if (!filled && CurrentChar(in) == ',') {
        NextChar(in);
        style = EvaluateAddress(in);
        styleGiven = true;
      }
    }
  }
  SelectDrawColor(in, attribute);
  if (filled) {
    FillBox(in, Wide(start), Wide(end));
    return;
  }
  if (styleGiven) in.mem.SetWord(fv::LineStyle, style);
  if (box) {
    DrawBox(in, Wide(start), Wide(end));
  } else {
    DrawLine(in, Wide(start), Wide(end));
  }
  // DrawLine rotates the stored word as it goes: F0F0h stands at 0F0Fh after four pixels. Putting
  // FFFFh back keeps the next figure solid.
  in.mem.SetWord(fv::LineStyle, 0xFFFF);
}

}  // namespace okb
