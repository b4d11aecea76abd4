10 REM One operator on single variables, and elements compared: values, accumulator bytes, notices and errors as the token walk's
20 DIM F(9),G%(9)
30 ON ERROR GOTO 900
40 FOR R=1 TO 3
50 A=R*1.25: B=-0.75: Z=1.5: C=A+B: P%=PEEK(263): Q%=PEEK(264): PRINT C;P%;Q%;PEEK(267)
60 C=A-B: PRINT C;: C=B-A: PRINT C;: C=A*B: PRINT C;: C=C-0: PRINT C;: C=A*0: PRINT C;: C=B+0.125: PRINT C
70 D=0: D=D-A: PRINT D;: D=D+A: PRINT D;: D=D+1E-20: PRINT D;: E=R: E=E*E: PRINT E;: E=E-E: PRINT E
80 IF A>1.5 THEN PRINT "above";: P%=PEEK(263): Q%=PEEK(264): PRINT P%;Q%;PEEK(267) ELSE PRINT "not above"
90 IF A<=B THEN PRINT "wrong" ELSE IF B<0 THEN PRINT "negative"
100 IF A=2.5 THEN PRINT "equal" ELSE IF A<>B THEN PRINT "differ"
110 IF B>=-0.75 THEN P%=PEEK(263): Q%=PEEK(264): PRINT "b";P%;Q%
120 IF A<B THEN 130 ELSE PRINT "jump";R
130 F(R)=R-1: G%(R)=2-R
140 IF F(R)=0 THEN PRINT "zero at";R;: P%=PEEK(263): Q%=PEEK(264): PRINT P%;Q%
150 IF F(R)>1 THEN PRINT "big at";R
160 IF G%(R)<0 THEN PRINT "below at";R;: P%=PEEK(263): Q%=PEEK(264): PRINT P%;Q%
170 IF G%(R)<>1 THEN PRINT "not one at";R
180 NEXT R
190 REM Overflow as a notice, then trapped; a zero whose other bytes are not clear
200 BIG=1E+38: ON ERROR GOTO 0
210 FOR R=1 TO 2: Y=BIG*BIG: PRINT "y";Y;: Y=-BIG: Y=Y-BIG: PRINT Y: NEXT R
220 ON ERROR GOTO 900
230 FOR R=1 TO 2: Y=BIG+BIG: PRINT "trapped";Y: NEXT R
240 W=1: POKE VARPTR(W)+3,0: PRINT "poked";W
250 FOR R=1 TO 2: IF W=0 THEN PRINT "w zero" ELSE PRINT "w not zero"
260 V=W+2: PRINT V;: IF W<V THEN PRINT "less": NEXT R
270 REM Subscripts the element cannot take, after good runs
280 FOR R=1 TO 2: READ K: GOSUB 500: NEXT R
290 DATA 3,4
300 RESTORE 310: FOR R=1 TO 5: READ K: GOSUB 500: NEXT R
310 DATA 10,-1,40000,2.5,8.5
320 REM The arrays and types changed under the statements
330 ERASE F: DIM F(3): FOR K=2 TO 4: GOSUB 500: NEXT K
340 DEFINT A-E: A=3: B=2: FOR R=1 TO 2: C=A*B: PRINT "defint";C;C!: IF A>B THEN PRINT "still"
350 NEXT R
360 CLEAR: OPTION BASE 1: DIM F(3): ON ERROR GOTO 900: FOR K=0 TO 2: GOSUB 500: NEXT K
362 REM Copies of a variable or a constant, and what they depend on changed under them
364 DEFSNG A-E: S=2.75: I%=7: FOR R=1 TO 2: Z=1.5: A=S: P%=PEEK(263): Q%=PEEK(264): B=0.5: C%=I%: PRINT "copy";A;B;C%;P%;Q%;PEEK(263)
366 Z=1.5: N%=-3: P%=PEEK(263): Q%=PEEK(264): PRINT "int copy";N%;P%;Q%: NEXT R
368 POKE VARPTR(S)+3,0: A=S: PRINT "copied zero";A: DEFINT A: A=S: PRINT "defint copy";A;A!
370 REM A variable stored into an element, and FOR parts of one operator
372 DIM M(5),N%(5): ON ERROR GOTO 900: X=2.5: Y%=-4
374 FOR L=1 TO 5: M(L)=X: N%(L)=Y%: Z=1.5: N%(L)=Y%: P%=PEEK(263): Q%=PEEK(264): X=X+1: NEXT L: PRINT "stored";M(1);M(5);N%(5);P%;Q%
376 FOR L=4 TO 7: M(L)=Y%: N%(L)=X: NEXT L: PRINT "converted";M(4);N%(4)
378 POKE VARPTR(X)+3,0: M(1)=X: PRINT "zero stored";M(1): ERASE M: DIM M(2): FOR L=1 TO 3: M(L)=X: NEXT L
380 I%=32000: FOR R=1 TO 3: P%=R*383: FOR K%=I%+P% TO 32767 STEP P%+R: N%=K%: NEXT K%: PRINT "for";N%: NEXT R
382 FOR R=1 TO 2: FOR K=X+R TO X*R+3: PRINT K;: NEXT K: PRINT: NEXT R
386 FOR R=1 TO 2: FOR K=1.5 TO 2.5 STEP 0.25: NEXT K: FOR K=1E+38 TO 2E+38 STEP 1E+38: NEXT K: PRINT "k";K: NEXT R
390 END
500 IF F(K)=0 THEN PRINT "f";K;"zero" ELSE PRINT "f";K;F(K)
510 RETURN
900 PRINT "error";ERR;"in";ERL: RESUME NEXT
