// The statement and function handlers of the console subsystem.
#pragma once

namespace okb {

struct Interp;

// Statement handlers of the console (entered with the character after the keyword fetched).
void StatementPrint(Interp& in);   // 91 PRINT and ?
void StatementLprint(Interp& in);  // 9D LPRINT
void StatementWrite(Interp& in);   // B7 WRITE
void StatementWidth(Interp& in);   // A0 WIDTH
void StatementInput(Interp& in);   // 85 INPUT
void StatementLine(Interp& in);    // B0 LINE: LINE INPUT (the graphics form needs a graphics mode)
void StatementLineInput(Interp& in);  // LINE INPUT, entered after the INPUT token
void StatementRead(Interp& in);       // 87 READ
void StatementCls(Interp& in);        // C0 CLS
void StatementLocate(Interp& in);     // CA LOCATE
void StatementColor(Interp& in);      // BF COLOR
void StatementScreen(Interp& in);     // C8 SCREEN
void StatementView(Interp& in);  // FE 9C VIEW: VIEW PRINT (the graphics form needs a graphics mode)
void StatementPalette(Interp& in);  // FE 9F PALETTE
void StatementLcopy(Interp& in);
void StatementRandomize(Interp& in);  // B9 RANDOMIZE
void StatementFunctionKeys(Interp& in);  // KEY ON / OFF / LIST and KEY n, string

// Function handlers (entered with the character after the token fetched).
void FunctionPos(Interp& in);           // FF 91 POS
void FunctionLpos(Interp& in);          // FF 9B LPOS
void FunctionInputString(Interp& in);   // 85 INPUT$ (entered on the '$')
void FunctionInkey(Interp& in);         // DE INKEY$
void FunctionScreen(Interp& in);        // C8 SCREEN(
void FunctionCsrlin(Interp& in);        // DB CSRLIN
void FunctionVarptrString(Interp& in);  // DA VARPTR$ (entered on the '$')

}  // namespace okb
