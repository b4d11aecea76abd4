10 REM Text written over graphics in the four-colour mode
20 SCREEN 1: COLOR 0, 1: CLS
30 FOR R = 5 TO 95 STEP 10: CIRCLE (160,100), R, 1 + (R \ 10) MOD 3: NEXT
40 LOCATE 1, 1: PRINT "Text over graphics, 40 columns"
50 LOCATE 12, 15: PRINT "in the middle"
60 LOCATE 25, 1: PRINT "bottom row";
70 LINE (0,96)-(319,96),3
80 K$ = INPUT$(1)
