10 REM A function plotted in world coordinates, with axes placed by PMAP
20 SCREEN 2: CLS
30 VIEW (40,10)-(619,179), 0, 1
40 WINDOW (-6.3, -1.5)-(6.3, 1.5)
50 LINE (-6.3,0)-(6.3,0): LINE (0,-1.5)-(0,1.5)
60 FOR X = -6 TO 6: LINE (X,-.05)-(X,.05): NEXT
70 FOR Y = -1 TO 1 STEP .5: LINE (-.1,Y)-(.1,Y): NEXT
80 PSET (-6.3, SIN(-6.3) * EXP(-6.3 / 5))
90 FOR X = -6.3 TO 6.3 STEP .05: LINE -(X, SIN(X) * EXP(-ABS(X) / 5)): NEXT
100 FOR X = -6.3 TO 6.3 STEP .2: PSET (X, COS(X) / 2): NEXT
110 FOR X = -6 TO 6 STEP 2
120   S$ = STR$(X): IF X >= 0 THEN S$ = MID$(S$, 2)
125   LOCATE 24, PMAP(X, 0) \ 8 + 1: PRINT S$;
130 NEXT
140 LOCATE PMAP(1, 1) \ 8 + 1, 1: PRINT " 1";: LOCATE PMAP(-1, 1) \ 8 + 1, 1: PRINT "-1";
150 K$ = INPUT$(1)
