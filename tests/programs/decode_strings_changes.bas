10 REM decoded string statements run again after what they depend on changed under them
20 DIM A$(2): A$(1) = "ONE": T = 0: P = 0: I = 0: K = 0
30 FOR I = 1 TO 3: B$ = A$(1) + "-LIT": PRINT B$; VARPTR(A$(1)) - PEEK(4) - 256 * PEEK(5); : IF I = 2 THEN Z$ = "NEW"
40 NEXT I: PRINT
50 T = PEEK(2) + 256 * PEEK(3): P = T
60 IF PEEK(P) <> ASC("-") OR PEEK(P + 1) <> ASC("P") THEN P = P + 1: GOTO 60
70 FOR I = 1 TO 4: B$ = A$(1) + "-POK": C$ = "-POK": PRINT B$; " "; C$; " "; : IF I = 2 THEN POKE P + 1, ASC("X")
80 NEXT I: PRINT : POKE P + 1, ASC("P")
90 K = K + 1: B$ = "X" + STR$(K) + B$: PRINT B$; : IF K = 2 THEN CLEAR : K = 5
100 IF K < 7 THEN 90
110 PRINT : DIM A$(2): A$(0) = "Z"
120 FOR I = 1 TO 4: A$(I MOD 3) = A$((I + 2) MOD 3) + CHR$(48 + I): PRINT A$(0); A$(1); A$(2); " "; : IF I = 2 THEN ERASE A$: DIM A$(3)
130 NEXT I: PRINT
140 ON ERROR GOTO 900: DEFSTR S: S = ""
150 FOR I = 1 TO 4: S = S + "AB": PRINT S; " "; : IF I = 2 THEN DEFINT S: S = 7
160 NEXT I: PRINT
170 DEFSNG S: TRON: FOR I = 1 TO 2: B$ = MID$("TRACE", I, 2)
180 PRINT B$: NEXT I: TROFF
190 FOR I = 1 TO 3: MID$(B$, 1, 1) = CHR$(64 + I): IF I = 2 THEN B$ = "TEXT"
200 PRINT B$; " "; : NEXT I: PRINT
205 DIM M$(2): M$(1) = "ABCDE": FOR I = 1 TO 3: MID$(M$(I MOD 2), I, 2) = "xy": PRINT M$(0); "/"; M$(1); " "; : NEXT I: PRINT
210 END
900 PRINT "E"; ERR; "L"; ERL; : RESUME NEXT
