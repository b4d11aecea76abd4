10 REM Bad PLAY strings are "Illegal function call"; what ran before the bad command stays done
20 ON ERROR GOTO 900
30 E$ = "": X$ = "X" + "E$;": R$ = "CXR$;": S$ = "XT$;": T$ = "XS$;"
40 FOR I = 1 TO 33: READ A$: PLAY A$: NEXT
50 DATA "Z", "CQ", "O7", "O-1", "O", "T0", "T31", "T256", "T300", "T"
60 DATA "L0", "L65", "L", "N85", "N", "N-1", "P65", "P", "C65", "C0"
70 DATA "B#", "C-", "E+", "F-", "MX", "M", "H", "XE$;", "X", "XR$;", "XS$;"
80 DATA "XNOSUCH$;", "C123456"
90 PRINT "Syntax errors:"
100 PLAY ON 5
110 PLAY OFF: PLAY STOP: PLAY ON: PRINT "on off stop accepted"
120 PLAY 5
130 REM The state set before a failing command stays set
140 PLAY "O2 L8 T200 MS ZZ"
150 FOR A = &H994 TO &H999: PRINT PEEK(A);: NEXT: PRINT
160 REM Notes queued before a failing command keep their place in the queue
165 SOUND 100, 0
170 PLAY "MB C D E Q"
180 PRINT "queued"; PLAY(0)
190 PLAY "MF"
200 END
900 PRINT "error"; ERR; "in"; ERL;
910 IF ERL = 40 THEN PRINT "for "; CHR$(34); A$; CHR$(34) ELSE PRINT
920 RESUME NEXT
