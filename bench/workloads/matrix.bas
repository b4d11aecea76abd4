10 REM Matrix multiply, 60 by 60, single precision, thirty times
20 N=60: DIM A(N,N),B(N,N),C(N,N)
30 FOR I=1 TO N: FOR J=1 TO N: A(I,J)=I+J: B(I,J)=I-J: NEXT J,I
35 FOR T=1 TO 30
40 FOR I=1 TO N: FOR J=1 TO N: S=0
50 FOR K=1 TO N: S=S+A(I,K)*B(K,J): NEXT K
60 C(I,J)=S: NEXT J,I
65 NEXT T
70 PRINT C(N,N)
