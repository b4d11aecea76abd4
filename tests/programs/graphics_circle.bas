10 REM CIRCLE: radius 0, arcs counter-clockwise from the right, radius lines, aspect, far figures
20 SCREEN 2: KEY OFF: VIEW PRINT 20 TO 24: ON ERROR GOTO 900
30 PRINT "radius 0 plots the centre only"
40 CIRCLE (5,5),0,1,,,1: FOR Y=4 TO 6: X1=4: X2=6: GOSUB 800: NEXT
50 PRINT "radius 4, aspect 1"
60 CLS: CIRCLE (5,5),4,1,,,1: FOR Y=0 TO 10: X1=0: X2=10: GOSUB 800: NEXT
70 PRINT "the upper half, from the right point to the left one"
80 CLS: CIRCLE (5,5),4,1,0,3.14159,1: FOR Y=0 TO 6: X1=0: X2=10: GOSUB 800: NEXT
90 PRINT "with a negative end a radius joins the left end to the centre"
100 CLS: CIRCLE (5,5),4,1,0,-3.14159,1: FOR Y=0 TO 6: X1=0: X2=10: GOSUB 800: NEXT
110 PRINT "an arc through angle 0: from 3/2 pi round to 1/2 pi"
120 CLS: CIRCLE (5,5),4,1,4.712389,1.570796,1: FOR Y=0 TO 10: X1=0: X2=10: GOSUB 800: NEXT
130 PRINT "aspect 2 halves x; aspect .5 halves y"
140 CLS: CIRCLE (5,5),4,1,,,2: FOR Y=0 TO 10: X1=0: X2=10: GOSUB 800: NEXT
150 CLS: CIRCLE (5,5),4,1,,,.5: FOR Y=0 TO 10: X1=0: X2=10: GOSUB 800: NEXT
160 PRINT "the centre stays the last point"; POINT(0); POINT(1)
170 PRINT "radius 32767 is clipped to the screen"
180 CLS: CIRCLE (320,100),32767,1: CIRCLE (-32000,100),32100,1: PRINT POINT(100,100); POINT(0); POINT(1)
190 PRINT "bad arguments"
200 CIRCLE (5,5),-1
210 CIRCLE (5,5),4,1,7
220 CIRCLE (5,5),4,1,0,-6.3
230 CIRCLE (5,5),4,2
240 CIRCLE (5,5),4,1,,,-1
250 CIRCLE (5,5),40000
260 PRINT "done"
270 END
800 FOR X=X1 TO X2: PRINT CHR$(48+POINT(X,Y));: NEXT: PRINT: RETURN
900 PRINT "error"; ERR; "in"; ERL: RESUME NEXT
