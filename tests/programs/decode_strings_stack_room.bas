10 REM Subroutines nest until the stack runs out inside string expressions: the same depth
20 REM and the same error, whatever stack CLEAR gives
30 ON ERROR GOTO 100
40 DIM A$(3, 3): A$(1, 2) = "AB": D = 0: X$ = "": GOSUB 50
50 D = D + 1: X$ = LEFT$(("Q" + A$(1, (((((((2))))))))) + CHR$(65 + D MOD 26), 2 + D MOD 2)
60 IF X$ + (((((((((("Z")))))))))) < (((((((((("A" + X$)))))))))) THEN END
70 GOSUB 50
100 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
110 CLEAR ,,600: ON ERROR GOTO 120: GOTO 40
120 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
130 CLEAR ,,603: ON ERROR GOTO 140: GOTO 40
140 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
150 CLEAR ,,606: ON ERROR GOTO 160: GOTO 40
160 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
170 CLEAR ,,609: ON ERROR GOTO 180: GOTO 40
180 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
190 CLEAR ,,612: ON ERROR GOTO 200: GOTO 40
200 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
210 CLEAR ,,615: ON ERROR GOTO 220: GOTO 40
220 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
230 CLEAR ,,618: ON ERROR GOTO 240: GOTO 40
240 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
250 CLEAR ,,621: ON ERROR GOTO 260: GOTO 40
260 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
270 CLEAR ,,624: ON ERROR GOTO 280: GOTO 40
280 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
290 CLEAR ,,627: ON ERROR GOTO 300: GOTO 40
300 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
310 CLEAR ,,630: ON ERROR GOTO 320: GOTO 40
320 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
330 CLEAR ,,633: ON ERROR GOTO 340: GOTO 40
340 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
350 CLEAR ,,636: ON ERROR GOTO 360: GOTO 40
360 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
370 CLEAR ,,639: ON ERROR GOTO 380: GOTO 40
380 PRINT "error"; ERR; "in"; ERL; "at depth"; D; X$
390 END
