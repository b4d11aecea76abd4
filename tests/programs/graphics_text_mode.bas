10 REM Every graphics statement and function in the text mode is "Illegal function call"
20 ON ERROR GOTO 900
30 DIM A%(100)
40 PSET (1,1)
50 PRESET (1,1)
60 LINE (0,0)-(10,10)
70 LINE -(5,5)
80 CIRCLE (50,50),10
90 PAINT (5,5),1
100 DRAW "U10"
110 VIEW (0,0)-(10,10)
120 VIEW
130 WINDOW (0,0)-(1,1)
140 WINDOW
150 GET (0,0)-(1,1),A%
160 PUT (0,0),A%
170 X = POINT(1,1)
180 X = POINT(0)
190 X = PMAP(1,0)
200 REM the text forms of LINE, VIEW, GET and PUT still work
210 VIEW PRINT 1 TO 10: PRINT "view print"
220 VIEW PRINT
230 OPEN "R",#1,"REC.DAT",4: FIELD #1,4 AS R$: LSET R$="abcd": PUT #1,1: LSET R$="": GET #1,1: PRINT R$: CLOSE
240 PRINT "done"
250 END
900 PRINT "line"; ERL; ":"; ERR: RESUME NEXT
