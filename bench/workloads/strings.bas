10 REM String building and slicing; the garbage collector runs many times
20 L=0
30 FOR R=1 TO 6000
40 A$=""
50 FOR I=1 TO 100: A$=A$+CHR$(65+I MOD 26): NEXT I
60 FOR I=1 TO 100: B$=MID$(A$,I,5)+LEFT$(A$,I MOD 10)+RIGHT$(A$,3): L=L+LEN(B$): NEXT I
70 NEXT R
80 PRINT L
