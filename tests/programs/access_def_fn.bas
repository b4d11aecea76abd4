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
210 ON ERROR GOTO 0 : END
900 PRINT "error"; ERR; "in"; ERL : RESUME NEXT
