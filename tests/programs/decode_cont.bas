10 DIM A(3) : X = 1
20 FOR I = 0 TO 3 : A(I) = A(I) + X * I : NEXT : PRINT A(3) : END : GOTO 20
