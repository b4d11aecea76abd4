10 ON ERROR GOTO 900
20 FOR I = 2 TO -1 STEP -1 : Y = 10 / I + 1 : PRINT I; Y : NEXT
30 D = 0 : A = 1 : B = 1 / D : C = 3 : PRINT "line 30 goes on"; A; B; C
40 DIM Q(3) : FOR I = 1 TO 5 : Q(I) = I : NEXT : PRINT "after the loop"; I
50 Z = 0 : FOR I = 1 TO 3 : X = 100 / (3 - I - Z) : PRINT X; : NEXT : PRINT
60 X = 1E+30 : FOR I = 1 TO 3 : X = X * 1E+05 : PRINT I; : NEXT : PRINT
70 FOR I = 1 TO 3 : W% = 16384 * I : PRINT W%; : NEXT : PRINT
80 FOR I = 1 TO 3 : PRINT LOG(2 - I); : NEXT : PRINT
90 FOR I = 1 TO 3 : IF I = 2 THEN ERROR 200 ELSE PRINT I; : NEXT : PRINT
100 FOR I = 1 TO 3 : PRINT MID$("ABC", 3 - I, 1); : NEXT : PRINT
110 END
900 PRINT "error"; ERR; "in"; ERL
910 IF ERL = 50 THEN Z = 1 : RESUME
920 RESUME NEXT
