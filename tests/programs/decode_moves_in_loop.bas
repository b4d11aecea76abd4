10 DIM Z(2), A(3) : FOR I = 1 TO 5 : A(2) = A(2) + 1 : IF I = 3 THEN NV = 7 : A(3) = 9
20 PRINT I; A(2); A(3); : NEXT : PRINT
30 FOR I = 1 TO 5 : S$ = S$ + "X" : IF I = 2 THEN ERASE Z ELSE IF I = 4 THEN ERASE Z : DIM Z(1) : Z(1) = 4
40 A(1) = A(1) + I + Z(1) : PRINT LEN(S$); A(1); : NEXT : PRINT
50 FOR I = 1 TO 4 : PRINT RND; : NEXT : PRINT
60 ON ERROR GOTO 90 : FOR I = 1 TO 3 : DEFINT I : NEXT I
70 PRINT "no error" : END
90 PRINT "error"; ERR; "in"; ERL : RESUME 70
