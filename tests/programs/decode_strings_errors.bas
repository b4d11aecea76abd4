10 REM errors raised inside decoded string statements, trapped, with RESUME NEXT and RESUME
20 ON ERROR GOTO 900
30 A$ = STRING$(200, "X"): B$ = "": N = 0: I = 0: Q = 0: X = 1E+38
40 FOR I = 1 TO 4: B$ = A$ + STRING$(20 * I, 45): PRINT I; LEN(B$): NEXT I
50 FOR I = 3 TO 0 STEP -1: B$ = MID$("ABCDEF", I, 2): PRINT I; B$: NEXT I
60 FOR I = 2 TO -1 STEP -1: B$ = LEFT$("ABCDEF", I) + "/" + RIGHT$("ABC", I + 1): PRINT I; B$: NEXT I
70 FOR I = 3 TO 0 STEP -1: N = INSTR(I, "ABCABC", "C") * 10 + INSTR("ABC", MID$("XC", 2)): PRINT I; N: NEXT I
80 A$ = "HELLO": FOR I = 6 TO 4 STEP -1: MID$(A$, I, 2) = "XY": PRINT I; A$: NEXT I
90 FOR I = 1 TO 3: MID$(A$, I) = CHR$(80 + I): PRINT A$; : NEXT I: PRINT
100 FOR I = 254 TO 257: B$ = CHR$(I): PRINT I; LEN(B$): NEXT I
110 FOR I = 1 TO 2: B$ = STR$(X * 10 * I) + "!": PRINT B$: NEXT I
130 FOR I = 1 TO 2: N = ASC(MID$("AB", I + 1)): PRINT N; : NEXT I: PRINT
140 FOR I = 1 TO 2: B$ = "A" + ("B" + ("C" + ("D" + ("E" + ("F" + ("G" + ("H" + ("I" + ("J" + ("K" + CHR$(64 + I))))))))))): PRINT I; B$: NEXT I
150 Q = 0: FOR I = 1 TO 3: B$ = MID$("ABCDEF", Q, 2): PRINT B$; : Q = Q + 2: NEXT I: PRINT
160 CLEAR , PEEK(4) + 256 * PEEK(5) + 1000: ON ERROR GOTO 900: DIM S$(20): I = 0
170 FOR I = 0 TO 20: S$(I) = STRING$(100, 65 + I) + "": PRINT I; FRE(0); : NEXT I: PRINT
180 PRINT LEN(S$(0)); LEN(S$(20)): END
900 PRINT "E"; ERR; "L"; ERL; : IF ERL = 150 THEN Q = 1: RESUME
910 RESUME NEXT
