10 REM The sieve in the classic shape: IF ... THEN and GOTO loops, single-precision variables and array, 60 passes
20 DIM F(8191)
30 R=1
40 C=0: I=0
50 F(I)=1: I=I+1: IF I<=8190 THEN 50
60 I=0
70 IF F(I)=0 THEN 110
80 P=I+I+3: C=C+1: K=I+P
90 IF K>8190 THEN 110
100 F(K)=0: K=K+P: GOTO 90
110 I=I+1: IF I<=8190 THEN 70
120 R=R+1: IF R<=60 THEN 40
130 PRINT C
