10 REM every simple variable first: creating one later moves the arrays holding the code
20 DEFINT A-Z : I = 0 : B = 0 : N = 0 : P! = 0 : X = 0 : Y = 0 : Z = 0 : M$ = ""
30 DIM ADD(16), DBL(16), INC(16), LN(16), NOP(4), TTY(8), CELL(16), DOS(16), BAD(8), SVC(8)
40 ON ERROR GOTO 900
50 P! = VARPTR(ADD(0)) : GOSUB 800 : P! = VARPTR(DBL(0)) : GOSUB 800
60 P! = VARPTR(INC(0)) : GOSUB 800 : P! = VARPTR(LN(0)) : GOSUB 800
70 P! = VARPTR(NOP(0)) : GOSUB 800 : P! = VARPTR(TTY(0)) : GOSUB 800
80 P! = VARPTR(CELL(0)) : GOSUB 800 : P! = VARPTR(DOS(0)) : GOSUB 800
85 P! = VARPTR(SVC(0)) : GOSUB 800
90 REM CALL: three integer arguments, the routine adds the first two into the third
100 X = 12 : Y = 30 : P! = VARPTR(ADD(0)) : CALL P!(X, Y, Z) : PRINT Z
110 REM CALLS: far pointers; the routine doubles its argument
120 P! = VARPTR(DBL(0)) : CALLS P!(Z) : PRINT Z
130 REM USR: through the helper routines handed over in BP
140 PRINT USR(1)
150 DEF USR3 = VARPTR(INC(0)) : PRINT USR3(41); USR3(2.6); USR3(40000)
160 DEF USR4 = VARPTR(LN(0)) : PRINT USR4("HELLO"); USR4(M$)
170 DEF USR = VARPTR(NOP(0)) : PRINT USR(2.5); USR("AS IS"); USR(1D+20)
180 REM interrupts: BIOS teletype, a character with attribute, DOS text output
190 P! = VARPTR(TTY(0)) : CALL P! : PRINT
200 P! = VARPTR(CELL(0)) : CALL P! : DEF SEG = &HB800 : X = PEEK(1440) : Y = PEEK(1441) : DEF SEG : PRINT X; Y
210 M$ = "TEXT FROM DOS$" : P! = VARPTR(DOS(0)) : CALL P!(M$) : PRINT
212 REM BIOS memory size and equipment, keyboard shift state, DOS version (AX in, AX out)
214 DEF SEG = &H40 : POKE &H17, &H40 : DEF SEG : P! = VARPTR(SVC(0))
216 POKE P! + 9, &H12 : CALL P!(Z) : PRINT Z; : POKE P! + 9, &H11 : CALL P!(Z) : PRINT Z;
218 Z = &H200 : POKE P! + 9, &H16 : CALL P!(Z) : PRINT " "; HEX$(Z); : Z = &H3000 : POKE P! + 9, &H21 : CALL P!(Z) : PRINT " "; HEX$(Z)
220 REM a loop without end, an interrupt nobody serves, a divide error
230 P! = VARPTR(BAD(0)) : POKE P!, &HEB : POKE P! + 1, &HFE : CALL P!
240 POKE P!, &HB4 : POKE P! + 1, &H4C : POKE P! + 2, &HCD : POKE P! + 3, &H21 : CALL P!
250 POKE P!, &H31 : POKE P! + 1, &HC0 : POKE P! + 2, &HF7 : POKE P! + 3, &HF0 : CALL P!
260 P! = VARPTR(ADD(0)) : CALL P!(NOP(0), NEWVAR, Z)
270 PRINT "still running"; Z
280 END
800 READ N : FOR I = 0 TO N - 1 : READ B : POKE P! + I, B : NEXT : RETURN
810 DATA 22, &H55,&H8B,&HEC,&H8B,&H76,&H0A,&H8B,&H04,&H8B,&H76,&H08,&H03,&H04,&H8B,&H76,&H06
811 DATA &H89,&H04,&H5D,&HCA,&H06,&H00
820 DATA 18, &H55,&H8B,&HEC,&HC4,&H76,&H06,&H26,&H8B,&H04,&HD1,&HE0,&H26,&H89,&H04,&H5D
821 DATA &HCA,&H04,&H00
830 DATA 8, &HFF,&H5E,&H00,&H43,&HFF,&H5E,&H04,&HCB
840 DATA 11, &H8B,&HF2,&H8A,&H1C,&H32,&HFF,&HFF,&H5E,&H04,&HCB, &H90
850 DATA 1, &HCB
860 DATA 7, &HB4,&H0E,&HB0,&H41,&HCD,&H10,&HCB
870 DATA 21, &HB4,&H02,&HB7,&H00,&HBA,&H00,&H09,&HCD,&H10
871 DATA &HB8,&H5A,&H09,&HBB,&H4F,&H00,&HB9,&H01,&H00,&HCD,&H10,&HCB
880 DATA 17, &H55,&H8B,&HEC,&H8B,&H76,&H06,&H8B,&H54,&H01,&HB4,&H09,&HCD,&H21,&H5D
881 DATA &HCA,&H02,&H00
890 DATA 16, &H55,&H8B,&HEC,&H8B,&H76,&H06,&H8B,&H04,&HCD,&H12,&H89,&H04,&H5D,&HCA,&H02,&H00
900 PRINT "error"; ERR; "in"; ERL : RESUME NEXT
