10 REM The ways a file number is written, and where the stack runs out on one
20 ON ERROR GOTO 900
30 OPEN "O",#1,"FORMS.TXT": OPEN "O",2,"OTHER.TXT"
40 PRINT #1, 1: PRINT # 1 , 2: PRINT #1+0, 3: PRINT #  1,4: PRINT 1#, 5
50 PRINT #2, "two": PRINT #0, "zero": PRINT #3, "three": PRINT #1,,"zone"
60 PRINT "loc";LOC(1);LOC( 1 );LOC(#1);LOC(2-1);"lof";LOF(1)
70 CLOSE 1: CLOSE #2: OPEN "I",#1,"FORMS.TXT"
80 WHILE NOT EOF( 1 ): LINE INPUT # 1, A$: PRINT "[";A$;"]": WEND
90 PRINT EOF(1);EOF(#1): CLOSE: ON ERROR GOTO 200
100 OPEN "O",#1,"DEEP.TXT": D=0
110 PRINT #1, D
113 D=D+1
115 IF D MOD 2 THEN PRINT #1, D+1
117 GOSUB 110
200 PRINT "error";ERR;"in";ERL;"at depth";D;"loc";LOC(1)
210 CLEAR ,,602: ON ERROR GOTO 220: GOTO 100
220 PRINT "error";ERR;"in";ERL;"at depth";D;"loc";LOC(1)
230 CLEAR ,,604: ON ERROR GOTO 240: GOTO 100
240 PRINT "error";ERR;"in";ERL;"at depth";D;"loc";LOC(1)
250 CLEAR ,,606: ON ERROR GOTO 260: GOTO 100
260 PRINT "error";ERR;"in";ERL;"at depth";D;"loc";LOC(1)
270 CLEAR ,,608: ON ERROR GOTO 280: GOTO 100
280 PRINT "error";ERR;"in";ERL;"at depth";D;"loc";LOC(1)
290 END
900 PRINT "error";ERR;"in";ERL;
920 PRINT: RESUME NEXT
