10 Q$ = CHR$(34) : FOR P = 1 TO 2 : OPEN "O", #1, "P" + MID$(STR$(P), 2) + ".BAS"
20 PRINT #1, "10 FOR I = 1 TO 3 : X = X +" + STR$(P) + " : NEXT : PRINT X;"
30 PRINT #1, "20 IF X < 20 THEN CHAIN " + Q$ + "P" + MID$(STR$(3 - P), 2) + Q$ + ", , ALL"
40 PRINT #1, "30 PRINT : END" : CLOSE #1 : NEXT
50 CHAIN "P1"
