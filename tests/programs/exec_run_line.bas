10 PRINT "ten"; R : IF R = 0 THEN R = 1 : RUN 30
20 PRINT "twenty"
30 PRINT "thirty"; R
