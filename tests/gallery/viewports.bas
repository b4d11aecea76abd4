10 REM Four viewports with borders, each with its own window, showing the same figure
20 SCREEN 7: CLS
30 FOR P = 0 TO 3
40   X = 10 + (P MOD 2) * 155: Y = 10 + (P \ 2) * 95
50   VIEW (X, Y)-(X + 144, Y + 84), P + 1, 15
60   IF P = 0 THEN WINDOW (-1,-1)-(1,1)
70   IF P = 1 THEN WINDOW (-2,-2)-(2,2)
80   IF P = 2 THEN WINDOW SCREEN (-1,-1)-(1,1)
90   IF P = 3 THEN WINDOW (0,0)-(1,1)
100  CIRCLE (0,0), .8, 14
110  LINE (-1,-1)-(1,1), 12: LINE (-.5,.2)-(.5,.6), 10, BF
120  PSET (.9,.9), 15
130 NEXT
140 VIEW: WINDOW
150 K$ = INPUT$(1)
