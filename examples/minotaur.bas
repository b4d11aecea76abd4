10 REM Minotaur: find the way out of the maze before the Minotaur finds you.
20 REM Move with the arrow keys or W A S D, Q gives up. The Minotaur takes one step
30 REM towards you for every two of yours, but it cannot see through walls.
40 DEFINT A-Z
50 ROWS = 15: COLS = 31: TOP = 5: LEFT = 25
60 DIM MAZE$(ROWS)
70 FOR R = 1 TO ROWS: READ MAZE$(R): NEXT R
80 KEY OFF: COLOR 7, 0: CLS: LOCATE , , 0
90 LOCATE 1, 33: PRINT "M I N O T A U R"
100 LOCATE 3, 10: PRINT "Arrow keys or W A S D to move, Q to give up. The way out is "; CHR$(177)
110 FOR R = 1 TO ROWS
120   ROW$ = ""
130   FOR C = 1 TO COLS
140     T$ = MID$(MAZE$(R), C, 1)
150     IF T$ = "@" THEN PR = R: PC = C: T$ = " "
160     IF T$ = "M" THEN MR = R: MC = C: T$ = " "
170     MID$(MAZE$(R), C, 1) = T$
180     IF T$ = "#" THEN T$ = CHR$(219) ELSE IF T$ = "E" THEN T$ = CHR$(177)
190     ROW$ = ROW$ + T$
200   NEXT C
210   LOCATE TOP + R - 1, LEFT: PRINT ROW$;
220 NEXT R
230 MOVES = 0: GOSUB 800
300 REM One move: wait for a key, take the step, then the Minotaur's turn
310 K$ = INKEY$: IF K$ = "" THEN 310
320 SCAN = 0: IF LEN(K$) = 2 THEN SCAN = ASC(MID$(K$, 2))
330 IF K$ >= "a" AND K$ <= "z" THEN K$ = CHR$(ASC(K$) - 32)
340 DR = 0: DC = 0
350 IF K$ = "W" OR K$ = CHR$(30) OR SCAN = 72 THEN DR = -1
360 IF K$ = "S" OR K$ = CHR$(31) OR SCAN = 80 THEN DR = 1
370 IF K$ = "A" OR K$ = CHR$(29) OR SCAN = 75 THEN DC = -1
380 IF K$ = "D" OR K$ = CHR$(28) OR SCAN = 77 THEN DC = 1
390 IF K$ = "Q" THEN 700
400 IF DR = 0 AND DC = 0 THEN 310
410 IF MID$(MAZE$(PR + DR), PC + DC, 1) = "#" THEN 310
420 LOCATE TOP + PR - 1, LEFT + PC - 1: PRINT " ";
430 PR = PR + DR: PC = PC + DC: MOVES = MOVES + 1
440 IF MID$(MAZE$(PR), PC, 1) = "E" THEN GOSUB 800: GOTO 600
450 IF PR = MR AND PC = MC THEN 650
460 IF MOVES MOD 2 = 0 THEN GOSUB 900
470 GOSUB 800
480 IF PR = MR AND PC = MC THEN 650
490 GOTO 310
600 LOCATE 22, 25: PRINT "You escaped in"; MOVES; "moves!": GOTO 750
650 LOCATE 22, 25: PRINT "The Minotaur caught you after"; MOVES; "moves.": GOTO 750
700 LOCATE 22, 25: PRINT "You gave up after"; MOVES; "moves."
750 COLOR 7, 0: LOCATE 24, 1, 1: KEY ON: END
800 REM You and the Minotaur where you are now, and the count of moves
810 LOCATE TOP + PR - 1, LEFT + PC - 1: COLOR 14: PRINT CHR$(2);
820 LOCATE TOP + MR - 1, LEFT + MC - 1: COLOR 12: PRINT "M";
830 COLOR 7: LOCATE 21, 25: PRINT "Moves:"; MOVES;
840 RETURN
900 REM The Minotaur steps towards you along the row or column that is farther off
910 LOCATE TOP + MR - 1, LEFT + MC - 1: PRINT " ";
920 VR = SGN(PR - MR): VC = SGN(PC - MC)
930 IF ABS(PR - MR) < ABS(PC - MC) THEN 970
940 IF VR <> 0 AND MID$(MAZE$(MR + VR), MC, 1) = " " THEN MR = MR + VR: RETURN
950 IF VC <> 0 AND MID$(MAZE$(MR), MC + VC, 1) = " " THEN MC = MC + VC
960 RETURN
970 IF VC <> 0 AND MID$(MAZE$(MR), MC + VC, 1) = " " THEN MC = MC + VC: RETURN
980 IF VR <> 0 AND MID$(MAZE$(MR + VR), MC, 1) = " " THEN MR = MR + VR
990 RETURN
1000 DATA "###############################"
1010 DATA "#@    #         #             #"
1020 DATA "# ### # ####### # ########### #"
1030 DATA "# #   #       # #           # #"
1040 DATA "# # ######### # ##### ##### # #"
1050 DATA "# #         # #     # #   # # #"
1060 DATA "# ######### # ##### # # # # # #"
1070 DATA "#         # #     # # # #   # #"
1080 DATA "######### # ##### # # # ##### #"
1090 DATA "#       # #     # #   #    M# #"
1100 DATA "# ##### # ##### # ######### # #"
1110 DATA "# #   # #     # #         # # #"
1120 DATA "# # # # ##### # ######### # # #"
1130 DATA "#   #         #           #   E"
1140 DATA "###############################"
