10 REM What PLAY commands leave in the music state (tempo, length, note length, octave,
20 REM articulation, background), and how long notes take by the virtual clock
30 GOSUB 500
40 PLAY "o2 l8 t 150 ms mb": GOSUB 500
50 PLAY "MF MN MLO0<<": GOSUB 500
60 PLAY "O6>>": GOSUB 500
70 PLAY "O3 L4 T120 C16": GOSUB 500
80 I = 5: L = 32: T = 240: PLAY "O=I; L=L; T=" + VARPTR$(T): GOSUB 500
90 A$ = "O1": B$ = "XA$;L2": PLAY "X" + VARPTR$(B$) + "T60": GOSUB 500
100 PLAY "T120L4O4MN"
110 REM Durations: a quarter at T120 is 0.5 s, a dot adds half, a rest counts as a note
115 REM (SOUND 100, 0 cuts what sounds, so that each measurement starts in silence)
120 FOR K = 1 TO 9: READ A$: PLAY "MF": SOUND 100, 0: T0 = TIMER: PLAY A$ + "P64": T1 = TIMER
130 PRINT A$; TAB(16); USING "##.##"; T1 - T0: NEXT
140 DATA "C", "C.", "C..", "MLC", "MSC", "P4", "N0", "L8CC", "P0P0P0"
150 REM MB: the statement does not wait
160 PLAY "MB": SOUND 100, 0: T0 = TIMER: PLAY "CDEF": PRINT "MB CDEF"; TAB(16); USING "##.##"; TIMER - T0
170 PRINT "left"; PLAY(0)
180 END
500 FOR A = &H994 TO &H999: PRINT PEEK(A);: NEXT: PRINT: RETURN
