10 REM Sixteen bands in the 640 x 350 mode, their colours cycled through the palette
20 SCREEN 9: CLS
30 FOR I = 0 TO 15: LINE (I * 40, 0)-(I * 40 + 39, 349), I, BF: NEXT
40 FOR R = 20 TO 160 STEP 20: CIRCLE (320, 175), R, 15 - R \ 20: NEXT
50 FOR STEPS = 1 TO 20
60   FOR I = 1 TO 15: PALETTE I, (I * 4 + STEPS) MOD 64: NEXT
70 NEXT
80 PALETTE 0, 1
90 K$ = INPUT$(1)
