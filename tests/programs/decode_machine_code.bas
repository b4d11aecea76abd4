10 REM every simple variable first: creating one later would move the array holding the code
20 T = PEEK(2) + 256 * PEEK(3) : P = 0 : C = 0 : N = 0 : L = 0 : A = 0 : I = 0 : X = 0 : B = 0
30 DIM CODE%(4) : A = VARPTR(CODE%(0))
40 FOR N = 1 TO 3 : GOSUB 100 : NEXT : PRINT
50 L = 100 : GOSUB 200 : C = 0
60 C = C + 1 : IF PEEK(P + C) <> &H18 THEN 60
70 REM MOV BYTE PTR [P + C], 13H (the constant 2) and RETF
80 FOR I = 0 TO 5 : READ B : POKE A + I, B : NEXT : POKE A + 2, (P + C) AND 255 : POKE A + 3, (P + C) \ 256
90 CALL A : FOR N = 1 TO 3 : GOSUB 100 : NEXT : PRINT : LIST 100 : END
100 X = 7 : PRINT X; : RETURN
200 REM P+1 = the first text byte of line L
210 P = T
220 IF PEEK(P + 2) + 256 * PEEK(P + 3) <> L THEN P = PEEK(P) + 256 * PEEK(P + 1) : GOTO 220
230 P = P + 3 : RETURN
240 DATA &HC6, &H06, 0, 0, &H13, &HCB
