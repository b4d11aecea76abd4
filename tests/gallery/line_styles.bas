10 REM A fan of styled lines and a stack of styled boxes
20 SCREEN 8: CLS
30 S% = &H8000
40 FOR I = 0 TO 15
50   LINE (10, 190)-(10 + I * 20, 10), 1 + I MOD 15, , S% OR &H1111
60   S% = S% \ 2 OR &H8000
70 NEXT
80 FOR I = 0 TO 7
90   LINE (350 + I * 10, 20 + I * 10)-(630 - I * 10, 190 - I * 10), 8 + I, B, &HF0F0 XOR (I * &H1111)
100 NEXT
110 LINE (340, 10)-(635, 195), 15, B, &HAAAA
120 K$ = INPUT$(1)
