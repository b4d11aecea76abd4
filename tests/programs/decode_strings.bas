10 T = PEEK(2) + 256 * PEEK(3) : V = PEEK(4) + 256 * PEEK(5)
20 R = 0 : A$ = "" : D = 0 : S = 0 : F = 0 : F = FRE("")
30 FOR R = 1 TO 3 : A$ = "HELLO" : D = VARPTR(A$) : S = PEEK(D + 1) + 256 * PEEK(D + 2)
40 PRINT PEEK(D); S > T AND S < V; F - FRE(""); : NEXT : PRINT
50 FOR R = 1 TO 3 : A$ = "HEL" + "LO" : D = VARPTR(A$) : S = PEEK(D + 1) + 256 * PEEK(D + 2)
60 PRINT PEEK(D); S > T AND S < V; F - FRE(""); : NEXT : PRINT
70 FOR R = 1 TO 2 : A$ = "HELLO" : MID$(A$, R, 1) = "J" : PRINT A$; F - FRE(""); : NEXT : PRINT
80 FOR R = 1 TO 2 : READ B$ : PRINT B$; : NEXT : RESTORE : READ B$ : PRINT B$; F - FRE("")
90 LIST 70
100 DATA ONE, TWO
