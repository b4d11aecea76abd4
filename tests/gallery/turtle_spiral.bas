10 REM A snowflake of arms repeated with TA and an X substring, and a turtle spiral
20 SCREEN 2: CLS
30 ARM$ = "NR20 NE10 NF10"
40 DRAW "S16 BM140,100"
50 FOR A = 0 TO 330 STEP 30: DRAW "TA=A; X" + VARPTR$(ARM$): NEXT
60 DRAW "TA0 S4 BM460,100"
70 FOR L = 2 TO 76 STEP 2
80   T = (T + 23) MOD 360: DRAW "TA=T; R=L;"
90 NEXT
100 K$ = INPUT$(1)
