10 REM comparisons of strings in decoded conditions and assignments
20 A$ = "APPLE": B$ = "APPLES": C$ = "": I = 0: N = 0: F = FRE(""): DIM W$(3): W$(0) = "PEAR": W$(1) = "APPLE": W$(2) = "apple": W$(3) = "ZOO"
30 FOR I = 0 TO 3: N = (W$(I) = A$) + 2 * (W$(I) < A$) + 4 * (W$(I) > B$) + 8 * (W$(I) + "S" = B$) + 16 * (W$(I) <> C$): PRINT N; : NEXT: PRINT
40 FOR I = 0 TO 3: IF W$(I) >= "APPLE" AND W$(I) <= "PEAR" THEN PRINT W$(I); " in "; ELSE PRINT W$(I); " out ";
50 NEXT: PRINT
60 FOR I = 1 TO 5: IF MID$("ABCDE", I, 1) = "C" THEN PRINT "C at"; I ELSE IF LEFT$("ABCDE", I) < "ABC" THEN PRINT I; "before"
70 NEXT: PRINT F - FRE(0)
80 FOR I = 1 TO 3: N = NOT A$ = W$(I): PRINT N; : N = -(CHR$(64 + I) + "X" = "BX" OR C$ = ""): PRINT N; : NEXT: PRINT
90 ON ERROR GOTO 900: FOR I = 1 TO 2: N = A$ = 5: PRINT N: NEXT: FOR I = 1 TO 2: N = 5 = A$: PRINT N: NEXT
100 FOR I = 1 TO 2: N = A$ + "X" + STRING$(250, "Z") = A$: PRINT N: NEXT
110 FOR I = 1 TO 2: N = (A$ = B$) = 0: IF A$ > B$ = 0 THEN PRINT N; "le";
120 NEXT: PRINT
130 FOR I = 1 TO 2: N = LEN(A$) + (A$ < B$ + CHR$(I)) * INSTR(B$, A$) - (STR$(I) = " 2"): PRINT N; : NEXT: PRINT F - FRE(0)
140 END
900 PRINT "E"; ERR; "L"; ERL: RESUME NEXT
