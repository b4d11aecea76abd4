10 REM Graphics GET and PUT in the 4-colour mode: the array layout, the actions, bad arrays
20 SCREEN 1: KEY OFF: VIEW PRINT 20 TO 24: ON ERROR GOTO 900
30 DIM A%(20), B%(1), S!(3)
40 PSET (0,0),1: PSET (1,0),2: PSET (2,0),3: PSET (0,1),3: PSET (2,1),1
50 GET (0,0)-(2,1),A%
60 PRINT "width in bits, height, bytes:"; A%(0); A%(1); HEX$(PEEK(VARPTR(A%(2)))); HEX$(PEEK(VARPTR(A%(2))+1))
70 PRINT "PSET, PRESET, AND, OR, XOR, and XOR as the default"
80 LINE (10,0)-(60,1),2,BF
90 PUT (10,0),A%,PSET: PUT (20,0),A%,PRESET: PUT (30,0),A%,AND: PUT (40,0),A%,OR: PUT (50,0),A%,XOR: PUT (60,0),A%
100 FOR Y=0 TO 1: FOR X=10 TO 62: PRINT CHR$(48+POINT(X,Y));: NEXT: PRINT: NEXT
110 PRINT "XOR twice restores the screen"
120 PUT (60,0),A%: PRINT POINT(60,0); POINT(61,0); POINT(62,0)
130 PRINT "a single array works too, and an element other than the first"
140 GET (0,0)-(2,1),S!: PUT (0,5),S!,PSET: GET (0,0)-(1,0),A%(10): PUT (0,8),A%(10),PSET
150 PRINT POINT(0,5); POINT(2,6); POINT(0,8); POINT(1,8); POINT(2,8)
160 PRINT "a rectangle partly outside the viewport"
170 PUT (319,0),A%,PSET
180 GET (318,0)-(320,0),A%
190 VIEW SCREEN (100,100)-(200,150): PUT (199,100),A%,PSET: PUT (150,120),A%,PSET: VIEW
200 PRINT "an array too small, an array GET did not fill, a string array"
210 GET (0,0)-(2,1),B%
220 ERASE A%: DIM A%(20): PUT (0,0),A%
230 A%(0)=32000: A%(1)=100: PUT (0,0),A%
240 A%(0)=4: A%(1)=200: PUT (0,0),A%
250 DIM T$(10): GET (0,0)-(1,1),T$
260 PUT (0,0),NOSUCH%
270 PUT (0,0),A%,NOT
280 PRINT "done"
290 END
900 PRINT "error"; ERR; "in"; ERL: RESUME NEXT
