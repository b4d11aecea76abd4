10 DEFINT A-Z : DIM C(10) : P! = 0 : I = 0 : B = 0
20 CLS : PRINT "ROW1" : PRINT "ROW2" : PRINT "ROW3"
30 P! = VARPTR(C(0)) : FOR I = 0 TO 15 : READ B : POKE P! + I, B : NEXT
40 REM scroll rows 0-1 up one row through the video BIOS, then ask a mouse driver that is absent
50 CALL P!
60 PRINT CHR$(SCREEN(1, 4)); "["; CHR$(SCREEN(2, 4)); "]"; CHR$(SCREEN(3, 4))
70 DATA &HB8,&H01,&H06,&HB7,&H07,&HB9,&H00,&H00,&HBA,&H03,&H01,&HCD,&H10,&HCD,&H33,&HCB
