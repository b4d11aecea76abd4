10 REM each statement runs several times: the first run reads its tokens, later ones need not
20 X% = 20000 : FOR I = 1 TO 3 : Y = X% + X% : Z = X% * 2 : W = -X% - X% : PRINT Y; Z; W : NEXT
30 D# = 0 : FOR I = 1 TO 3 : D# = D# + .1 : E# = E# + .1# : PRINT D#; E# : NEXT
40 FOR I = 1 TO 3 : S = S + 1 / 3 : PRINT S; S * 3 = 1; 7 \ I; 7 MOD I; -7 MOD I; 2 ^ I : NEXT
50 FOR I = 1 TO 3 : PRINT I = 2; I <> 2; NOT I; I AND 6; I OR 8; I XOR 3; I EQV 1; I IMP 0 : NEXT
60 FOR I = 1 TO 3 : A$ = STRING$(I, "B") : PRINT A$ < "BB"; A$ = "BB"; A$ + "C" > "BBC"; : NEXT : PRINT
70 FOR I = 1 TO 3 : K% = -32768! + I - 1 : PRINT K%; K% \ -1; -K%; ABS(K%); K% - 1; : NEXT : PRINT
80 FOR I = 1 TO 3 : F = 1.5 * I : PRINT CINT(F); INT(-F); FIX(-F); F / 4 : NEXT
90 FOR I = 1 TO 3 : G# = 1# / 3 + I : H = G# : PRINT G#; H; CDBL(H) : NEXT
100 FOR I = 1 TO 3 : J = 2 + 3 * 4 ^ 2 / 8 - -I : L = (2 + 3) * -I ^ 2 : PRINT J; L : NEXT
110 FOR I = 1 TO 3 : M = 65535 : N% = &HFFFF : O = &O777 + I : PRINT M; N%; O; 1E-39 * I : NEXT
