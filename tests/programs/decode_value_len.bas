10 REM LEN of a string variable and integers next to singles in decoded expressions, with what they read changed under them
20 ON ERROR GOTO 900
30 L=0: L%=0: B$="": FOR R=1 TO 4
40 B$=B$+MID$("abcdefgh",R,R): L=L+LEN(B$): L%=L%+LEN(B$)*2: K%=LEN(B$) MOD 3: PRINT R;B$;L;L%;K%;LEN(N$)+LEN(B$)
50 I%=R*3-7: Y=R*1.5: Z=2.5: X=Y+I%: P%=PEEK(263): Q%=PEEK(264): PRINT X;P%;Q%;
55 K%=LEN(B$) MOD (I%+9)*2: W=LEN(B$)+(Y*2)-LEN(B$)*(I%-1): PRINT K%;W;
60 Z=2.5: IF Y<I%+2 THEN PRINT "below";: P%=PEEK(263): Q%=PEEK(264): PRINT P%;Q%; ELSE PRINT "not below";
70 Z=2.5: W=I%+Y: V=Y*I%-LEN(B$): P%=PEEK(263): Q%=PEEK(264): PRINT W;V;P%;Q%
80 NEXT R
90 PRINT "poked": FOR R=1 TO 3: L=L+LEN(B$): PRINT L;: IF R=2 THEN POKE VARPTR(B$),3
100 NEXT R: PRINT B$
110 PRINT "overflow": Y=1.7E+38: FOR R=1 TO 2: I%=32767: X=Y*2+I%: PRINT X;: X=Y+Y+I%: PRINT X: NEXT R
120 ON ERROR GOTO 0: FOR R=1 TO 2: X=Y*2+I%: PRINT X: NEXT R
130 PRINT "cleared": R=1
140 L=L+LEN(B$): PRINT L;LEN(B$);: IF R=1 THEN CLEAR: R=2: L=100: GOTO 140
150 PRINT "collected": CLEAR , PEEK(4) + 256 * PEEK(5) + 900: ON ERROR GOTO 900: B$="abcdefghij"
160 FOR R=1 TO 12: A$=LEFT$(B$+B$+B$,LEN(B$)*2+R MOD 4)+CHR$(48+LEN(A$) MOD 10): PRINT LEN(A$);FRE(0);: NEXT R: PRINT
170 FOR R=1 TO 8: B$=B$+LEFT$(B$,LEN(B$)\2+1): PRINT LEN(B$);: NEXT R: PRINT
180 B$="xy": DEFSTR L: FOR R=1 TO 2: L=L+B$: PRINT L;LEN(L): NEXT R
190 END
900 PRINT " error";ERR;"in";ERL;: RESUME NEXT
