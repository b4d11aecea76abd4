10 REM A NEXT behind THEN in a FOR statement: the FOR is a Syntax error before it looks for its NEXT, so the enclosing loop keeps its own
20 ON ERROR GOTO 100
30 FOR J=1 TO 3: PRINT "OUTER";J
40 FOR I=1 TO 2 THEN NEXT
50 NEXT J
60 PRINT "DONE";J
70 END
100 E=E+1: PRINT "ERROR";ERR;"IN";ERL: IF E>5 THEN PRINT "TOO MANY": END
110 RESUME NEXT
