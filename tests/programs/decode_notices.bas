10 FOR I = 1 TO 2 : A = 1E+38 * 10 + 1 / 0 : PRINT I; A : NEXT
20 FOR I = 1 TO 2 : B = -1 / 0 - 1 : PRINT I; B : NEXT
30 FOR I = 1 TO 2 : C# = 1D+38 * 10 : PRINT I; C# : NEXT
40 FOR I = 1 TO 2 : D = EXP(100) + EXP(100) * 2 : PRINT I; D : NEXT
50 FOR I = 1 TO 2 : E = 10 ^ 40 : F = -5 \ 0 : PRINT I; E; F; 7 MOD 0 : NEXT
60 FOR I = 1 TO 2 : G = (2 + 1E+38 * 9) / 0 : PRINT I; G : NEXT
