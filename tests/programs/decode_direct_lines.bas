10 PRINT "program"
