10 REM HEX$ OCT$ MKI$ MKS$ MKD$ CVI CVS CVD in decoded statements, their errors trapped
20 ON ERROR GOTO 900: A$ = "": B$ = "": I = 0: N = 0: X# = 0: F = FRE("")
30 FOR I = -2 TO 2: A$ = HEX$(I * 4096 + 255) + "/" + OCT$(I * 8 + 7): PRINT A$; " "; : NEXT I: PRINT
40 FOR I = 1 TO 3: B$ = MKI$(I * 1000) + MKS$(I / 3) + MKD$(I / 7#): N = CVI(LEFT$(B$, 2)) + CVS(MID$(B$, 3, 4)): X# = CVD(RIGHT$(B$, 8)): PRINT LEN(B$); N; X#; ASC(B$): NEXT I
50 FOR I = 1 TO 3: N = CVI(LEFT$(B$, I)) + CVS(MID$(B$, I, 4)): PRINT I; N: NEXT I
60 FOR I = 1 TO 2: A$ = HEX$(65536! * I - 1) + MKI$(40000! * I): PRINT LEN(A$); : NEXT I: PRINT
70 FOR I = 1 TO 2: IF MKI$(I) = CHR$(I) + CHR$(0) THEN PRINT "same"; I;
80 NEXT I: PRINT : PRINT F - FRE(0)
90 END
900 PRINT "E"; ERR; "L"; ERL; : RESUME NEXT
