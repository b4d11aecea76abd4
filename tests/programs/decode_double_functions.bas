10 REM with -d the functions keep double arguments double; in loops, so later runs are decoded
20 FOR I = 1 TO 3 : A# = SQR(2# * I) : B# = SQR(2 * I) : PRINT A#; B# : NEXT
30 FOR I = 1 TO 3 : C# = EXP(I / 3#) + LOG(I + 1#) : D = ATN(I) * 4 : PRINT C#; D : NEXT
40 FOR I = 1 TO 3 : E# = SIN(I * 1#) ^ 2 + COS(I * 1#) ^ 2 : F# = TAN(I / 4#) : PRINT E#; F# : NEXT
50 FOR I = 1 TO 3 : G# = 2# ^ (I / 2#) : H# = (I / 3#) ^ 2 : PRINT G#; H# : NEXT
