10 REM A rosette of circles, arcs and ellipses in the four-colour mode
20 SCREEN 1: COLOR 1, 0: CLS
30 PI = 3.14159
40 FOR I = 0 TO 11
50   A = I * PI / 6
60   CIRCLE (160 + 40 * COS(A), 100 - 40 * SIN(A) * .83), 40, 1 + I MOD 3
70 NEXT
80 FOR R = 10 TO 90 STEP 20
90   CIRCLE (160, 100), R, 3, PI / 4, 3 * PI / 4, .5
100  CIRCLE (160, 100), R, 2, -5 * PI / 4, -7 * PI / 4, 2
110 NEXT
120 CIRCLE (160, 100), 95, 3
130 K$ = INPUT$(1)
