10 REM size the memory upward from 640 KiB, a 16 KiB step at a time
20 S = &HA000
30 DEF SEG = S : POKE 0, &H55 : IF PEEK(0) <> &H55 THEN 60
40 S = S + &H400 : IF S < 65536! THEN 30
50 PRINT "no end" : END
60 PRINT "memory ends at "; HEX$(S); "0"
70 POKE 0, 0 : PRINT PEEK(0); PEEK(&H3FFF)
80 DEF SEG = &HF000 : D$ = ""
90 FOR I = &HFFF5 TO &HFFFC : D$ = D$ + CHR$(PEEK(I)) : NEXT : PRINT D$; PEEK(&HFFFE)
100 POKE &HFFFE, 0 : POKE &HFFF5, 0 : PRINT PEEK(&HFFFE); PEEK(&HFFF5)
