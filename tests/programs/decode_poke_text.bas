10 T = PEEK(2) + 256 * PEEK(3) : Q = 1 : R = 9
20 FOR N = 1 TO 3 : GOSUB 100 : NEXT : PRINT
30 L = 100 : GOSUB 200 : C = 0
40 C = C + 1 : IF PEEK(P + C) <> &H18 THEN 40
50 POKE P + C, &H13 : REM the constant 7 becomes 2
60 C = 0
70 C = C + 1 : IF PEEK(P + C) <> &H1D THEN 70
80 POKE P + C + 4, PEEK(P + C + 4) + 1 : REM the exponent of 1.5 grows by one
90 FOR N = 1 TO 3 : GOSUB 100 : NEXT : PRINT : GOTO 120
100 X = 7 : Y = 1.5 : PRINT X; Y;
110 PRINT Q; : RETURN
120 L = 110 : GOSUB 200 : C = 0
130 C = C + 1 : IF PEEK(P + C) <> ASC("Q") THEN 130
140 POKE P + C, ASC("R") : REM PRINT Q becomes PRINT R
150 FOR N = 1 TO 3 : GOSUB 100 : NEXT : PRINT
152 POKE VARPTR(R) - 3, ASC("S") : REM the variable R is now called S
154 FOR N = 1 TO 2 : GOSUB 100 : NEXT : PRINT S
160 LIST 100-110
170 END
200 REM P+1 = the first text byte of line L
210 P = T
220 IF PEEK(P + 2) + 256 * PEEK(P + 3) <> L THEN P = PEEK(P) + 256 * PEEK(P + 1) : GOTO 220
230 P = P + 3 : RETURN
