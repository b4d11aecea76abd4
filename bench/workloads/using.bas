10 REM PRINT USING to a file: a 20000-line table, read back and measured
20 OPEN "O",#1,"TABLE.TXT"
30 FOR I=1 TO 20000: PRINT #1, USING "#####  ####.##  $$#,###.##";I;I/7;I*1.25: NEXT I
40 CLOSE #1
50 OPEN "I",#1,"TABLE.TXT": N=0: L=0: S#=0
60 WHILE NOT EOF(1): LINE INPUT #1, A$: N=N+1: L=L+LEN(A$): S#=S#+VAL(MID$(A$,8,7)): WEND
70 CLOSE #1: PRINT N;L;S#
