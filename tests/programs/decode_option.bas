10 REM the host option turns decoding off as OKBASIC_DECODED=0 does
20 FOR I = 1 TO 3 : X = X + I : NEXT : PRINT X
