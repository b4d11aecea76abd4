10 ON ERROR GOTO 900
20 DEF FNA(X) = X * 2 : X = 5 : PRINT FNA(3), X
30 DEF FNB(X) = X + Y : Y = 10 : PRINT FNB(1)
40 DEF FNC$(A$) = A$ + "!" : PRINT FNC$("HI") : PRINT FNC$(1)
50 PRINT FNA(1, 2) : PRINT FNA(1) : PRINT FNA(1
60 PRINT FNZ(1)
70 DEF FND(X) = X : DEF FNE%(X) = X : PRINT FND(1.7); FNE%(1.7)
80 REM nested calls: each body sees its own parameters, not the caller's
90 DEF FNF(A, B) = FNA(A) + FNA(B) * 10 + X : PRINT FNF(1, 2)
100 DEF FNG$(S$, N%) = LEFT$(S$, N%) : PRINT FNG$("HELLO", 3); FNG$(FNC$("X"), 1)
110 DEF FNH = 42 : PRINT FNH + 1
120 DEF FNI$(S$) = S$ : T$ = FNI$("SAME") : PRINT T$; LEN(FNI$(T$))
130 DEF FNJ(P) = P + Q : PRINT FNJ(2); : DEF FNJ(P) = P * 3 : PRINT FNJ(2)
140 DEF FNK$(N) = STR$(N) : PRINT FNK$(7) : DEF FNL(N) = "A" : PRINT FNL(1)
150 DEF FNR(N) = FNR(N) + 1 : PRINT FNR(1)
160 DEF FNM(A#, B#, C#, D#, E#, F#, G#, H#, I#) = A# : PRINT FNM(1, 2, 3, 4, 5, 6, 7, 8, 9)
170 DEF FNN(A#, B#, C#, D#, E#, F#, G#) = A# + G# : PRINT FNN(1, 2, 3, 4, 5, 6, 7)
180 DEF FNO(N) = N) : PRINT FNO(1)
190 DEF FNP(N) = N : PRINT FNP(40000) : DEF FNP%(N%) = N% : PRINT FNP%(40000)
195 PRINT VARPTR(PP)
200 DEF FNQ(PP) = PP : PRINT "parameter made global"; VARPTR(PP) > 0
202 REM string parameters survive garbage collection inside the body
204 DEF FNW$(A$, B$) = LEFT$(A$ + B$ + SPACE$(200), 5) : FOR I = 1 TO 500 : W$ = FNW$(STR$(I), "Z") : NEXT
206 PRINT W$; "|"; FNW$(W$, "Q"); "|"
207 REM the active parameter block's size and the call depth, as a program sees them
208 DEF FNY(X) = PEEK(&H614) + 100 * PEEK(&H5A6) : DEF FNX(Y#) = FNY(1) + 1000 * PEEK(&H5A6)
209 PRINT FNY(0); FNX(0); PEEK(&H5A6)
210 X = 9 : DEF FNV(X) = X + "A" : PRINT FNV(1) : PRINT "after an error in a body X is"; X
220 ON ERROR GOTO 0 : END
900 PRINT "error"; ERR; "in"; ERL : RESUME NEXT
