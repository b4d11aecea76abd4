10 REM Points and lines read back with POINT: styles, the stepping rule, clipping, boxes
20 SCREEN 2: KEY OFF: VIEW PRINT 20 TO 24: ON ERROR GOTO 900
30 PRINT "style 8000h from (0,0) to (10,0): only the second point"
40 LINE (0,0)-(10,0),,,&H8000: Y=0: X1=0: X2=11: GOSUB 800
50 PRINT "(0,0)-(5,2): the minor step when the error reaches 5"
60 CLS: LINE (0,0)-(5,2): FOR Y=0 TO 2: X1=0: X2=5: GOSUB 800: NEXT
70 PRINT "a steep line going left"
80 CLS: LINE (3,0)-(0,5): FOR Y=0 TO 5: X1=0: X2=3: GOSUB 800: NEXT
90 PRINT "a box styled AAAAh runs its pattern on from side to side"
100 CLS: LINE (0,0)-(4,3),,B,&HAAAA: FOR Y=0 TO 3: X1=0: X2=4: GOSUB 800: NEXT
110 PRINT "a filled box, and PRESET with the background"
120 CLS: LINE (1,0)-(3,2),,BF: PRESET (2,1): FOR Y=0 TO 2: X1=0: X2=4: GOSUB 800: NEXT
130 PRINT "LINE -(x,y) starts at the last point; STEP is relative to it"
140 CLS: PSET (2,0): LINE -(2,2): LINE -STEP(2,0): FOR Y=0 TO 2: X1=0: X2=5: GOSUB 800: NEXT
150 PRINT "last point"; POINT(0); POINT(1)
160 PRINT "a viewport: a line left of it moves the last point only"
170 CLS: VIEW SCREEN (10,10)-(20,20): LINE (0,12)-(5,12): PRINT "last point"; POINT(0); POINT(1)
180 PRINT "a line crossing it is cut at its edges"
190 LINE (0,15)-(30,15): Y=15: X1=8: X2=22: GOSUB 800
200 PRINT "PSET outside it plots nothing; POINT outside it is -1"
210 PSET (5,5): PRINT POINT(5,5); POINT(0); POINT(1); POINT(15,15)
220 PRINT "the filled box is clamped to it"
230 LINE (0,0)-(100,100),1,BF: PRINT POINT(10,10); POINT(20,20); POINT(21,21); POINT(9,9)
240 VIEW: PRINT POINT(9,9); POINT(21,21); POINT(9,15)
250 PRINT "far coordinates are clipped"
260 CLS: LINE (-32767,-32767)-(32767,32767): PRINT POINT(0,0); POINT(150,150); POINT(151,150)
270 LINE (-32768,5)-(32767,5): PRINT POINT(0,5); POINT(639,5)
280 PSET (32767,-32768): PRINT POINT(0); POINT(1)
290 PRINT "STEP beyond 16 bits"
300 PSET STEP(1,0)
310 PRINT "text after BF, and bad selectors"
320 LINE (0,0)-(1,1),,BF,&HFF
330 PRINT POINT(4)
340 PSET (7,8),2
345 PRINT "the failed PSET moved the last point"; POINT(0); POINT(1)
350 VIEW (10,10)-(10,50)
360 VIEW (10,10)-(640,50)
370 PRINT "a plain viewport moves the origin"
380 CLS: VIEW (10,10)-(109,109): PSET (0,0): PRINT POINT(0); POINT(1): VIEW: PRINT POINT(10,10); POINT(0,0)
390 PRINT "a border around the viewport, a fill inside it"
400 CLS: VIEW (5,5)-(7,7),1,1: VIEW: FOR Y=3 TO 9: X1=3: X2=9: GOSUB 800: NEXT
405 PRINT "a leading @": CLS: LINE @(0,0)-(2,0): PAINT @(0,0),1: CIRCLE @(9,9),0: PRINT POINT(2,0); POINT(9,9)
410 END
800 FOR X=X1 TO X2: PRINT CHR$(48+POINT(X,Y));: NEXT: PRINT: RETURN
900 PRINT "error"; ERR; "in"; ERL: RESUME NEXT
