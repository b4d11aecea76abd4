10 : : PRINT 5
20 :
30 PRINT 6 :
