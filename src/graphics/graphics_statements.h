// Statement and function handlers of the graphics subsystem (entered with the character after
// the keyword fetched).
#pragma once

namespace okb {

struct Interp;

void StatementPset(Interp& in);          // C6 PSET
void StatementPreset(Interp& in);        // C7 PRESET
void StatementGraphicsLine(Interp& in);  // B0 LINE, and LINE INPUT
void StatementGraphicsView(Interp& in);  // FE 9C VIEW, and VIEW PRINT
void StatementWindow(Interp& in);        // FE 9D WINDOW
void StatementCircle(Interp& in);        // FE 91 CIRCLE
void StatementPaint(Interp& in);         // FE 8F PAINT
void StatementDraw(Interp& in);          // FE 92 DRAW
void StatementGraphicsGet(Interp& in);   // FE 89 GET: GET (x1,y1)-(x2,y2), and the file form
void StatementGraphicsPut(Interp& in);   // FE 88 PUT: PUT (x,y), and the file form

void FunctionPoint(Interp& in);  // DC POINT
void FunctionPmap(Interp& in);   // FE 9E PMAP

}  // namespace okb
