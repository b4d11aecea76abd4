10 FOR I = 1 TO 2
20 PRINT "body"; I
30 NEXT
40 FOR I = 1 TO 0
50 PRINT "skipped"
60 NEXT : PRINT "after"
