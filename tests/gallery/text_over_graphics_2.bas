10 REM Text written over graphics in the two-colour mode, 80 columns
20 SCREEN 2: CLS
30 FOR X = 0 TO 639 STEP 20: LINE (X,0)-(639-X,199): NEXT
40 LOCATE 5, 30: PRINT " Text over graphics "
50 LOCATE 6, 30: PRINT " in eighty columns  "
60 FOR I = 1 TO 8: PRINT TAB(I * 8); CHR$(64 + I); : NEXT
70 LINE (228,28)-(392,48),,B
80 K$ = INPUT$(1)
