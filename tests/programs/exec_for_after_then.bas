10 IF 1 THEN FOR I = 1 TO 3 : PRINT I; : NEXT : PRINT "in then"
20 IF 0 THEN FOR J = 1 TO 3 : PRINT "no" : NEXT ELSE FOR J = 1 TO 2 : PRINT J; : NEXT J : PRINT "in else"
