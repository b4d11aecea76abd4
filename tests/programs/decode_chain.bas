10 REM P1 to P3 differ in one digit; P3 also has a remark in front, so its variables move
20 Q$ = CHR$(34) : FOR P = 1 TO 3 : OPEN "O", #1, "P" + MID$(STR$(P), 2) + ".BAS"
30 IF P = 3 THEN PRINT #1, "5 REM a longer program"
40 PRINT #1, "10 FOR I = 1 TO 3 : X = X +" + STR$(P) + " : A(1) = A(1) + X : NEXT : PRINT X; A(1);"
50 PRINT #1, "20 IF X < 20 THEN CHAIN " + Q$ + "P" + MID$(STR$(P MOD 3 + 1), 2) + Q$ + ", , ALL"
60 PRINT #1, "30 PRINT : END" : CLOSE #1 : NEXT
70 CHAIN "P1"
