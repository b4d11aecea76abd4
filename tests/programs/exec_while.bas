10 I = 0
20 WHILE I < 3
30 PRINT I;
40 I = I + 1
50 WEND
60 PRINT
70 WHILE 0 : PRINT "no" : WEND : PRINT "after"
80 N = 0
90 WHILE N < 2 : N = N + 1 : J = 0 : WHILE J < 2 : J = J + 1 : PRINT N * 10 + J; : WEND : WEND : PRINT
