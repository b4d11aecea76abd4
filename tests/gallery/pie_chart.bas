10 REM A pie chart: sectors with radius lines, each PAINTed, and a flattened ellipse shadow
20 SCREEN 9: CLS
30 PI2 = 6.283185: DATA 30, 20, 25, 15, 10
40 CIRCLE (330, 200), 200, 8, , , .3: PAINT (330, 200), 8
50 A = .0001
60 FOR I = 1 TO 5
70   READ P: B = A + P / 100 * PI2: IF B > PI2 THEN B = PI2
80   CIRCLE (320, 160), 150, 15, -A, -B
90   M = (A + B) / 2: PAINT (320 + 100 * COS(M), 160 - 100 * SIN(M) * .73), I + 8, 15
100  A = B
110 NEXT
120 LOCATE 2, 30: PRINT "Sales by region"
130 K$ = INPUT$(1)
