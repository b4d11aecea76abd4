10 REM Random figures with far coordinates, huge radii, odd tiles and arrays in every graphics
20 REM mode: errors are trapped, nothing crashes and no byte outside video memory changes
30 ON ERROR GOTO 900
40 DIM A%(2000), B%(500): RANDOMIZE 7: T$ = STRING$(200, "t")
50 FOR I = 0 TO 500: B%(I) = I * 7: NEXT
60 FOR M = 1 TO 5: READ SM: SCREEN SM
70 FOR I = 1 TO 100
80 X1 = INT(RND * 80000) - 40000: Y1 = INT(RND * 80000) - 40000: X2 = INT(RND * 700) - 30
90 Y2 = INT(RND * 400) - 30: C = INT(RND * 17)
100 ON INT(RND * 12) + 1 GOSUB 200, 210, 220, 230, 240, 250, 260, 270, 280, 290, 300, 310
110 NEXT I, M
120 SCREEN 0: S = 0: FOR I = 0 TO 500: S = S + (B%(I) <> I * 7): NEXT
130 PRINT "changed elements"; S; "string intact"; T$ = STRING$(200, "t")
140 END
200 PSET (X1, Y1), C: RETURN
210 LINE (X1, Y1)-(X2, Y2), C, B, X1: RETURN
220 CIRCLE (X2, Y2), ABS(X1) MOD 33000, C, RND * 6, -RND * 6, RND * 3: RETURN
230 PAINT (X2, Y2), C, (C + 1) MOD 4: RETURN
240 PAINT (X2, Y2), STRING$(INT(RND * 70), INT(RND * 256)), C: RETURN
250 GET (X2, Y2)-(X2 + INT(RND * 60), Y2 + INT(RND * 60)), A%: RETURN
260 PUT (X2, Y2), A%, XOR: RETURN
270 DRAW "C" + STR$(C MOD 4) + " TA" + STR$(INT(RND * 720) - 360) + " S" + STR$(INT(RND * 255) + 1) + " R" + STR$(INT(RND * 300)) + " U" + STR$(INT(RND * 300)) + "P1,2": RETURN
280 VIEW (X2 MOD 300, Y2 MOD 150)-(ABS(X1) MOD 320, ABS(Y1) MOD 200), C, C: RETURN
290 WINDOW (X1, Y1)-(X2, Y2): RETURN
300 VIEW: WINDOW: LINE (X1, Y1)-(X2, Y2), C, BF: RETURN
310 A%(0) = X1: A%(1) = Y1: PUT (X2, Y2), A%, PSET: RETURN
900 RESUME NEXT
1000 DATA 1, 2, 7, 8, 9
