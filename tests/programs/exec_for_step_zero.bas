10 FOR I = 1 TO 3 STEP 0
20 N = N + 1 : IF N = 5 THEN PRINT "five"; I : END
30 NEXT
