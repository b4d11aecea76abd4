10 FOR I = 1 TO 3
20 A = A + 1
30 NEXT I
40 PRINT "A ="; A
50 END : PRINT "continued"; A : END
