10 REM strings built and cut in a small string space: the collector runs inside the loops
20 CLEAR , PEEK(4) + 256 * PEEK(5) + 1200
30 DIM S$(3), W$(1, 2): A$ = "": B$ = "": I = 0: R = 0: D = 0: J = 0
40 FOR R = 1 TO 3
50 FOR I = 1 TO 60: A$ = A$ + CHR$(65 + I MOD 26): B$ = MID$(A$, I, 5) + LEFT$(A$, I MOD 10) + RIGHT$(A$, 3): S$(I MOD 4) = B$ + STR$(I): NEXT I
60 D = VARPTR(B$): PRINT LEN(A$); FRE(0); PEEK(D); PEEK(D + 1) + 256 * PEEK(D + 2)
70 FOR I = 0 TO 3: D = VARPTR(S$(I)): PRINT S$(I); PEEK(D + 1) + 256 * PEEK(D + 2): NEXT I
80 FOR I = 1 TO 40: J = I MOD 3: W$(I MOD 2, J) = SPACE$(I MOD 7) + STRING$(J + 1, "*") + STRING$(2, 48 + J) + RIGHT$(W$(1 - I MOD 2, J), 9): NEXT I
90 FOR I = 0 TO 2: D = VARPTR(W$(1, I)): PRINT W$(0, I); "|"; W$(1, I); PEEK(D + 1) + 256 * PEEK(D + 2): NEXT I
100 PRINT FRE(0); FRE(""); FRE(0)
110 A$ = "": NEXT R
120 FOR I = 1 TO 30: A$ = A$ + "XYZ": D = INSTR(A$, "ZX") + LEN(A$) + ASC(MID$(A$, I, 1)) + VAL("1" + STR$(I)): NEXT I: PRINT D; FRE(0)
130 X = 1E+38: FOR I = 1 TO 2: B$ = STR$(X * 10 * I) + "!" + STR$(X * 10): PRINT B$: NEXT I
140 FOR I = 1 TO 2: N = LEN(STR$(X * 10) + STR$(X * 10)) + ASC(STR$(EXP(100 * I))) + ASC(CHR$(65 + 0 * (X * 10)) + STR$(EXP(90))): PRINT N: NEXT I
150 PRINT PEEK(VARPTR(B$)); FRE(0)
160 FOR R = 1 TO 2: FOR K = 1E+38 TO 1E+38 STEP 1.5E+38: FOR I = 1E+38 TO 1E+38 STEP 1.5E+38: A$ = "X" + STR$(R): NEXT I: NEXT K: PRINT A$: NEXT R
170 FOR R = 1 TO 2: FOR K = 1E+38 TO 1E+38 STEP 1.5E+38: FOR I = 1E+38 TO 1E+38 STEP 1.5E+38: A$ = STR$(R): NEXT I: NEXT K: PRINT A$: NEXT R
180 FOR R = 1 TO 2: FOR K = 1E+38 TO 1E+38 STEP 1.5E+38: FOR I = 1E+38 TO 1E+38 STEP 1.5E+38: N = LEN(A$) + R: NEXT I: NEXT K: PRINT N: NEXT R
190 FOR R = 1 TO 2: FOR K = 1E+38 TO 1E+38 STEP 1.5E+38: FOR I = 1E+38 TO 1E+38 STEP 1.5E+38: A$ = "X" + CHR$(64 + R) + "Y": NEXT I: NEXT K: PRINT A$: NEXT R
