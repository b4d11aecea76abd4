10 REM A variable plus or minus a product of two elements, run many times and then changed under it
20 DIM A(3,3),B(3,3),V(5),W(5)
30 FOR I=0 TO 3: FOR J=0 TO 3: A(I,J)=I+J/3: B(I,J)=I-J*1.5: NEXT J,I
40 FOR I=0 TO 5: V(I)=I/7: W(I)=5-I: NEXT I
50 FOR R=1 TO 2
60 FOR I=0 TO 3: FOR J=0 TO 3: S=0: T=1
70 FOR K=0 TO 3: S=S+A(I,K)*B(K,J): T=A(K,I)*B(J,K)-T: NEXT K
80 PRINT S;T;: NEXT J: PRINT: NEXT I
90 S=0: FOR K%=0 TO 5: S=S-V(K%)*W(K%): NEXT K%: PRINT "ints";S
100 S=1: FOR K=0 TO 5: I=5-K: S=S+V(K)*W(I): NEXT K: PRINT "direct";S
110 S=2: FOR K=1 TO 2: S=S+A(1,2)*B(K,K): P%=PEEK(263): Q%=PEEK(265): PRINT "bytes";P%;Q%;S: NEXT K
120 NEXT R
130 REM Subscripts rounded as CINT rounds them
140 FOR R=1 TO 2: FOR K=0.4 TO 2.6 STEP 0.55: S=0: S=S+A(K,K)*B(K,1): PRINT K;S: NEXT K: NEXT R
150 REM Notices in order: the product, then the sum
160 A(0,0)=1E+30: B(0,0)=1E+30: B(1,0)=1E+18: A(0,1)=1E+20
170 FOR R=1 TO 2: I=0: S=0: S=S+A(I,I)*B(I,I): PRINT "p";S: NEXT R
180 FOR R=1 TO 2: S=1.7E+38: I=0: K=1: S=S+A(I,K)*B(K,I): PRINT "s";S: NEXT R
190 ON ERROR GOTO 500
200 FOR R=1 TO 3: I=0: S=0: S=S+A(I,I)*B(I,I): PRINT "after";S: NEXT R
210 FOR R=1 TO 3: K=R+1: S=0: S=S+A(1,K)*B(K,1): PRINT "after";S: NEXT R
220 FOR R=1 TO 2: K=-R: S=0: S=S+A(1,K)*B(K,1): PRINT "after";S: NEXT R
230 FOR R=1 TO 2: K=40000!: S=0: S=S+A(1,K)*B(K,1): PRINT "after";S: NEXT R
240 REM The arrays, the variables and their types changed under the statement
250 GOSUB 400: GOSUB 400: ERASE A: DIM A(2,5): A(1,1)=3: A(2,2)=1: GOSUB 400
260 ERASE B: DIM B(3): GOSUB 400
270 ERASE B: DIM B(4,4): B(1,1)=-2: B(2,2)=4: GOSUB 400: K=1: GOSUB 410: POKE VARPTR(K)+3,&H82: GOSUB 410
280 DEFINT S: GOSUB 400: GOSUB 400
290 CLEAR: OPTION BASE 1: DIM A(3,3),B(3,3): A(1,1)=4: B(1,1)=5: GOSUB 400: GOSUB 400
300 END
400 K=1: S=S+A(K,K)*B(K,K): PRINT "sub";S;: P%=PEEK(263): PRINT P%: RETURN
410 S=S+A(K,K)*B(K,K): PRINT "poked";S;K: RETURN
500 PRINT "error";ERR;"in";ERL;: P%=PEEK(263): Q%=PEEK(265): PRINT P%;Q%: RESUME NEXT
