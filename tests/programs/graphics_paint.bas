10 REM PAINT: borders, tiles, the background rule, bad tiles, the queue running out of memory
20 SCREEN 2: KEY OFF: VIEW PRINT 20 TO 24: ON ERROR GOTO 900
30 PRINT "inside a closed border, around an inner wall"
40 LINE (0,0)-(12,6),1,B: LINE (6,0)-(6,4),1: PAINT (2,2),1,1: FOR Y=0 TO 7: X1=0: X2=13: GOSUB 800: NEXT
50 PRINT "starting on a border pixel paints nothing"
60 CLS: LINE (0,0)-(6,4),1,B: PAINT (0,2),1,1: FOR Y=0 TO 4: X1=0: X2=6: GOSUB 800: NEXT
70 PRINT "a tile of two rows, 55h and AAh"
80 CLS: LINE (0,0)-(9,5),1,B: PAINT (3,3),CHR$(&H55)+CHR$(&HAA),1: FOR Y=0 TO 5: X1=0: X2=9: GOSUB 800: NEXT
90 PRINT "a tile row equal to the background is painted over"
100 CLS: LINE (0,0)-(9,5),1,B: PAINT (3,3),CHR$(&HFF)+CHR$(0),1,CHR$(0): FOR Y=0 TO 5: X1=0: X2=9: GOSUB 800: NEXT
110 PRINT "a start outside the viewport paints nothing"
120 CLS: VIEW SCREEN (100,100)-(200,150): PAINT (5,5),1: VIEW: PRINT POINT(5,5); POINT(150,120)
130 PRINT "the fill stops at the viewport"
140 VIEW SCREEN (100,100)-(200,150): PAINT (150,120),1: VIEW: PRINT POINT(99,120); POINT(100,120); POINT(200,150); POINT(201,150)
150 PRINT "tiles of 64 and 65 rows, of no bytes; three background rows"
160 CLS: PAINT (5,5),STRING$(64,&H81): PRINT POINT(0,0); POINT(1,0); POINT(7,63)
170 PAINT (5,5),STRING$(65,1)
180 PAINT (5,5),""
190 PAINT (5,5),CHR$(1)+STRING$(3,0)+CHR$(1),,CHR$(0)
200 PAINT (5,5),CHR$(1)+STRING$(2,0)+CHR$(1),,CHR$(0): PRINT "two background rows are allowed"
210 PAINT (5,5),2
220 PAINT (5,5),1,2
230 PRINT "the queue runs out of memory and the interpreter goes on"
240 CLS: FOR X=0 TO 636 STEP 4: LINE (X,10)-(X,199),1: NEXT
250 DIM A%((FRE(0)-400)/2)
260 PRINT "free"; FRE(0) < 400
270 PAINT (2,5),1,1
280 ERASE A%: CLS: FOR X=0 TO 636 STEP 4: LINE (X,10)-(X,199),1: NEXT
285 PAINT (2,5),1,1: PRINT "painted"; POINT(2,100); POINT(638,199)
290 PRINT "done"
300 END
800 FOR X=X1 TO X2: PRINT CHR$(48+POINT(X,Y));: NEXT: PRINT: RETURN
900 PRINT "error"; ERR; "in"; ERL: RESUME NEXT
