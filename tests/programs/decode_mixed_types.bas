10 REM a variable and a constant of other types, in loops so the later runs are decoded
20 X% = 32767 : FOR I = 1 TO 3 : Y = X% + 1 : Z = X% * 2 : W = X% - -1 : V% = X% \ 2 : X% = X% + (I = 2)
30 PRINT Y; Z; W; V%; X% MOD 7; X% / 4 : NEXT
40 D# = .1# : FOR I = 1 TO 3 : PRINT D# = .1; D# = .1#; D# + .1; D# * 3; D# - 1 / 3 : NEXT
50 S! = 1 / 3 : FOR I = 1 TO 3 : PRINT S! = 1 / 3; S! + 1#; S! * 3 = 1; CDBL(S!) = 1# / 3 : NEXT
60 FOR I = 1 TO 3 : J% = I : PRINT J% = 1.5; J% < 1.5; J% > 2.5; J% + .5; J% * 1.5; J% ^ 2; : NEXT : PRINT
70 FOR I = 1 TO 3 : K# = I / 3 : L# = I / 3# : PRINT K#; L#; K# = L# : NEXT
80 FOR I = 1 TO 3 : M% = -32769! + I : N = M% - 1 : O% = M% AND &H7FFF : PRINT M%; N; O%; -M% : NEXT
90 FOR I = 1 TO 3 : P = 16777215 + I : Q# = 16777215# + I : PRINT P; Q#; P = Q# : NEXT
