10 REM Expressions run on host values: results, accumulator bytes, notices and errors as the token walk's
20 DIM A(4,4),B(4,4),V(9),F%(9)
30 FOR I=0 TO 4: FOR J=0 TO 4: A(I,J)=I+J/3: B(I,J)=I-J*1.5: NEXT J,I
40 FOR R=1 TO 2
50 S=0: FOR K=0 TO 4: S=S+A(2,K)*B(K,3): NEXT K: PRINT "sum";S
60 I=1: K=2: J=3: S=A(I,K)*B(K,J)-A(J,I)/B(I,I+1)+-A(K,K): PRINT S
70 V(I)=S: V(K)=-S: V(J)=V(I)+V(K)*2: PRINT V(1);V(2);V(3)
80 Z=1.5: F%(K)=F%(I)+7: P%=PEEK(263): Q%=PEEK(264): PRINT "int bytes";P%;Q%;F%(K)
90 Z=1.5: F%(K)=F%(J)+3: P%=PEEK(263): Q%=PEEK(264): PRINT "single subscript";P%;Q%
100 I%=2: Z=1.5: F%(I%)=F%(I%)*3-1: P%=PEEK(263): Q%=PEEK(264): PRINT "int subscript";P%;Q%;F%(2)
110 IF A(I,J)<=8190 THEN P%=PEEK(263): Q%=PEEK(264): PRINT "relation";P%;Q%
120 IF F%(I%)>F%(1) THEN P%=PEEK(263): Q%=PEEK(264): PRINT "int relation";P%;Q%
130 T=-A(0,0)-A(1,0): T%=-F%(2): P%=PEEK(263): Q%=PEEK(264): PRINT "negated";T;T%;P%;Q%
134 Z#=1#/3: Y=INT(A(I,K)/100)+FIX(-A(J,I))-ABS(B(1,2)): P%=PEEK(257): Q%=PEEK(260): PRINT "int";Y;P%;Q%
136 Z#=1#/3: Y=INT(A(J,I))*2-FIX(B(0,4)): P%=PEEK(257): Q%=PEEK(260): PRINT "int";Y;P%;Q%
138 Z#=1#/3: Y=FIX(-A(0,1)/7)+INT(-B(0,1)): P%=PEEK(257): Q%=PEEK(260): PRINT "fix";Y;P%;Q%
140 NEXT R
150 REM Subscripts rounded as CINT rounds them
160 FOR R=1 TO 2
170 FOR N=1 TO 7: READ X: V(ABS(N))=N: PRINT X;: PRINT V(X)+1: NEXT N
180 RESTORE 190
190 DATA 0.4,0.5,1.5,2.5,-0.4,8.49,1.00001
200 NEXT R
210 REM Integer results that leave the integer range become singles
220 M%=-32768: L%=32767
230 FOR R=1 TO 2
240 Y=L%+1: PRINT Y;: Y=M%-1: PRINT Y;: Y=L%*2: PRINT Y;: Y=-M%: PRINT Y
250 Y=L%-R: PRINT Y;: Y=M%+L%: PRINT Y;: Y=-181*181: PRINT Y;: Y=182*-181: PRINT Y
255 N%=R*100: N%=N%+7: N%=N%*3: N%=N%-L%: PRINT N%;: IF N%<L% THEN PRINT "less"
260 NEXT R
270 REM Notices in order, then errors trapped
280 BIG=1E+38: W=0
290 FOR R=1 TO 2
300 Y=BIG*BIG+V(1): PRINT "y";Y
310 Y=V(1)/W: PRINT "y";Y
320 Y=BIG+BIG*10: PRINT "y";Y
330 NEXT R
340 ON ERROR GOTO 500
350 FOR R=1 TO 2
360 I=R+3: Y=BIG*BIG+V(I*3): PRINT "after";Y
370 I=-R: Y=V(I)+BIG*BIG: PRINT "after";Y
380 I=40000!*R: Y=V(1)+V(I): PRINT "after";Y
390 K=5: F%(K)=F%(K)+32000: PRINT "after";F%(K): Y=5-M%: PRINT "after";Y
395 N%=L%: N%=N%+R: PRINT "after";N%: N%=5: N%=N%-M%: PRINT "after";N%
400 Y=A(1,5)*2: PRINT "after";Y
410 Y=V(1)/W: PRINT "after";Y
420 NEXT R
430 REM The arrays changed under the statements
440 ERASE A: DIM A(9): A(3)=7: A(4)=-1: A(6)=2
450 FOR R=1 TO 2: I=3: Y=A(I)*2+A(I+1): PRINT "new";Y: NEXT R
460 POKE VARPTR(I)+3,&H83: PRINT I: GOSUB 470: GOSUB 470: GOTO 480
470 Y=A(I)+1: PRINT "poked";Y: RETURN
480 END
500 PRINT "error";ERR;"in";ERL;: P%=PEEK(263): Q%=PEEK(264): PRINT P%;Q%: RESUME NEXT
