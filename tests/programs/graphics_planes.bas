10 REM machine code and POKE reach the colour planes of SCREEN 9 through the adapter's registers
20 DEFINT A-Z: I=0: B=0: N=0: P=0: P!=0: S=0
30 DIM CODE(31)
40 SCREEN 9
50 P! = VARPTR(CODE(0)): READ N: FOR I = 0 TO N - 1: READ B: POKE P! + I, B: NEXT
60 REM all planes, scan line 200 in colour 15; then write mode 2 puts colour 5 under bit mask 0Fh
70 DATA 55, &HBA,&HC4,&H03, &HB0,&H02, &HEE, &H42, &HB0,&H0F, &HEE
80 DATA &HB8,&H00,&HA0, &H8E,&HC0, &HBF,&H80,&H3E, &HB0,&HFF, &HB9,&H50,&H00, &HF3,&HAA
90 DATA &HBA,&HCE,&H03, &HB8,&H05,&H02, &HEF, &HB8,&H08,&H0F, &HEF
100 DATA &H26,&HA0,&HD0,&H3E, &HB0,&H05, &H26,&HA2,&HD0,&H3E
110 DATA &HB8,&H05,&H00, &HEF, &HB8,&H08,&HFF, &HEF, &HCB
120 CALL P!
130 DEF SEG = &HA000
140 FOR P = 0 TO 3: OUT &H3CE, 4: OUT &H3CF, P: PRINT PEEK(16000); PEEK(16079); PEEK(16080): NEXT
150 REM POKE writes the planes the map mask selects
160 OUT &H3C4, 2: OUT &H3C5, 4: POKE 16160, &HAA: OUT &H3C5, &HF
170 FOR P = 0 TO 3: OUT &H3CF, P: PRINT PEEK(16160);: NEXT: PRINT
180 REM read mode 1: the bits of pixels whose colour is 5
190 OUT &H3CE, 5: OUT &H3CF, 8: OUT &H3CE, 2: OUT &H3CF, 5: PRINT PEEK(16080); PEEK(16000)
200 OUT &H3CE, 5: OUT &H3CF, 0
210 REM the text mode leaves the planes as they were; SCREEN 9 again clears them
220 SCREEN 0: OUT &H3CE, 4: OUT &H3CF, 0: PRINT PEEK(16000);: SCREEN 9: PRINT PEEK(16000)
230 SYSTEM
