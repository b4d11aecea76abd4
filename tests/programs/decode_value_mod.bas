10 REM MOD and \ run on host words: singles rounded for them, the accumulator's upper bytes they leave, and what the accumulator steps are left to do
20 ON ERROR GOTO 900
30 FOR R=1 TO 4
40 I=R*7.5-9.25: Z=1.5: K%=I MOD 4: P%=PEEK(263): Q%=PEEK(264): PRINT R;K%;P%;Q%;
50 Z=1.5: J%=(I+40)\3+1: P%=PEEK(263): Q%=PEEK(264): PRINT J%;P%;Q%;
60 Z=1.5: A%=R*3: B%=A% MOD 2+(A%\2)*10: P%=PEEK(263): Q%=PEEK(264): PRINT B%;P%;Q%;
70 Z=1.5: C%=7 MOD I: P%=PEEK(263): Q%=PEEK(264): PRINT C%;P%;Q%;
80 Z=1.5: D%=I MOD 2.5+R MOD I+(-I)\2: P%=PEEK(263): Q%=PEEK(264): PRINT D%;P%;Q%
90 A$=LEFT$("ABCDEFGH",R MOD 3+2)+CHR$(65+(R*5) MOD 26)+MID$("XYZW",1+R\2,2): PRINT A$;
100 IF (R*3) MOD 4=1 THEN PRINT " one" ELSE PRINT " other"
110 NEXT R
112 DATA 2.5,3.49,255.5,-0.4,-0.6,40000,1.5
114 FOR R=1 TO 7: READ X: B$="-": C$="-": N=-1: B$=MID$("ABCDEFGH",X,2): C$=LEFT$("XYZ",X): N=INSTR(X,"ABCABC","C"): PRINT R;B$;C$;N: NEXT R
120 PRINT "zero operands"
130 FOR R=1 TO 2: X=0.4: Y=-0.3: K%=X MOD Y: PRINT K%;: K%=7 MOD X: PRINT K%;: K%=7\X: PRINT K%;: K%=X\Y: PRINT K%: NEXT R
140 PRINT "range"
150 A%=-32768: B%=-1: FOR R=1 TO 2: S=A%\B%: PRINT S;A% MOD B%;: K%=A%\B%: PRINT K%: NEXT R
160 FOR R=1 TO 2: X=32766.9+R*0.5: PRINT X;: K%=X MOD 7: PRINT K%: NEXT R
170 FOR R=1 TO 2: X=-32767.9-R*0.5: PRINT X;: K%=X\7: PRINT K%: NEXT R
180 PRINT "poked"
190 X=12.5: FOR R=1 TO 3: K%=X MOD 5: PRINT K%;: IF R=2 THEN POKE VARPTR(X)+3,150
200 NEXT R: PRINT
210 PRINT "untrapped": ON ERROR GOTO 0
220 Z%=0: FOR R=1 TO 2: K=5 MOD Z%: PRINT K;: K=-5\Z%: PRINT K: NEXT R
230 DEFINT I: FOR R=1 TO 2: I=R+3: K%=I MOD 3: PRINT K%;: NEXT R: PRINT
240 END
900 PRINT " error";ERR;"in";ERL;: RESUME NEXT
