10 ON ERROR GOTO 100 : GOSUB 20
20 D = D + 1 : X = (((((((D + 1) * 2) + 3) * 4) + 5) * 6) + 7) * 8 : GOSUB 20
100 PRINT "error"; ERR; "at depth"; D; "in"; ERL : R = R + 1 : IF R = 1 THEN RESUME 110 ELSE RESUME 130
110 PRINT "stack reset"; : GOSUB 120 : PRINT : D = 0 : GOSUB 200
120 E = E + 1 : IF E < 5 THEN GOSUB 120
125 PRINT E; : RETURN
130 END
200 D = D + 1 : IF (((((((D + 1) * 2) + 3) * 4) + 5) * 6) + 7) * 8 > 0 THEN GOSUB 200
