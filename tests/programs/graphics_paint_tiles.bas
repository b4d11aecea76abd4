10 REM Tiles in the four-colour mode (one byte a row, four pixels a byte) and in the planar
20 REM mode (a byte for each of four planes), read back from video memory and with POINT
30 SCREEN 1: KEY OFF: VIEW PRINT 20 TO 24: CLS: ON ERROR GOTO 900
40 LINE (0,0)-(63,9),3,B: PAINT (5,5),CHR$(&H1B)+CHR$(&HE4),3
50 DEF SEG=&HB800
60 PRINT "even row 4, odd row 5:"; HEX$(PEEK(2*80+4)); " "; HEX$(PEEK(&H2000+2*80+4))
70 PRINT "pixels of row 4:"; POINT(4,4); POINT(5,4); POINT(6,4); POINT(7,4)
80 PRINT "three rows equal to the background"
90 PAINT (5,5),CHR$(&H55)+CHR$(&H55)+CHR$(&H55),3,CHR$(&H55)
100 PRINT "the tile may not be repainted over itself: a second PAINT changes nothing"
110 PAINT (5,5),CHR$(&H1B)+CHR$(&HE4),3: PRINT HEX$(PEEK(2*80+4)); " "; HEX$(PEEK(&H2000+2*80+4))
120 SCREEN 9: KEY OFF: VIEW PRINT 20 TO 24: CLS
130 LINE (0,0)-(63,9),15,B
140 PAINT (5,5),CHR$(&HFF)+CHR$(&H0F)+CHR$(0)+CHR$(&HF0),15
150 PRINT "planar attributes:"; POINT(8,5); POINT(12,5); POINT(9,6)
160 PRINT "a background of four bytes, longer strings cut"
170 LINE (0,20)-(63,29),15,B
180 PAINT (5,25),CHR$(1)+CHR$(2)+CHR$(3)+CHR$(4)+STRING$(8,1)+STRING$(4,0),15,CHR$(1)+CHR$(2)+CHR$(3)+CHR$(4)+"XYZ"
190 PRINT POINT(15,24); POINT(15,25); POINT(15,26)
200 PAINT (5,25),STRING$(12,1),15,STRING$(4,1)
210 PRINT "a tile of 64 rows of four planes, its last row short"
220 CLS: PAINT (5,5),STRING$(255,&H80): PRINT POINT(0,0); POINT(1,0); POINT(0,63)
240 PRINT "done"
250 END
900 PRINT "error"; ERR; "in"; ERL: RESUME NEXT
