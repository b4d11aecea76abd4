10 REM Expressions run on host values under OPTION BASE 1: the lowest subscript is 1
20 OPTION BASE 1
30 DIM A(3,2),V%(4)
40 FOR I=1 TO 3: FOR J=1 TO 2: A(I,J)=I*10+J: NEXT J,I
50 ON ERROR GOTO 200
60 FOR R=1 TO 2
70 I=3: J=2: X=A(I,J)-A(1,1): PRINT X;
80 K%=4: V%(K%)=K%*3: PRINT V%(4);
90 I=0.6: X=A(I,1)+1: PRINT X
100 I=0.4: X=A(I,1)+1: PRINT "after";X
110 K%=0: V%(K%)=1: PRINT "after";V%(1)
120 NEXT R
130 END
200 PRINT "error";ERR;"in";ERL: RESUME NEXT
