10 REM GOSUB and RETURN run from their decoded forms, then the frames and lines under them change
20 ON ERROR GOTO 500
30 FOR R = 1 TO 5 : GOSUB 300 : S = S + 1 : NEXT R : PRINT S; T
40 REM returns into the middle of a line list: the rest of the ON statement is skipped
50 FOR R = 1 TO 6 : ON R MOD 3 + 1 GOSUB 310, 320, 330 : PRINT R; : NEXT R : PRINT
60 REM the FOR and WHILE frames a subroutine leaves go with its RETURN
70 FOR R = 1 TO 3 : GOSUB 340 : NEXT R : PRINT R; K; W
80 REM RETURN with a line number leaves the frame and jumps
90 FOR R = 1 TO 2 : GOSUB 360 : PRINT "never";
100 PRINT "at 100"; R; : NEXT R : PRINT
110 REM a RETURN reached without a GOSUB, after it ran as a subroutine's end
120 FOR R = 1 TO 3 : GOSUB 300 : NEXT R : GOTO 300
130 PRINT "after 120"; T
140 REM a timer event fires inside a tight GOTO loop; its handler's RETURN goes back there
150 ON TIMER(1) GOSUB 400 : TIMER ON
160 N = N + 1 : GOTO 170
170 IF C < 3 THEN 160
180 TIMER OFF : PRINT C; N > 0
190 END
300 T = T + R : RETURN
310 PRINT "a"; : RETURN
320 PRINT "b"; : RETURN
330 PRINT "c"; : RETURN
340 FOR K = 1 TO 9 : W = 0 : WHILE W < K : W = W + 1 : IF W = R THEN RETURN
350 WEND : NEXT K
360 RETURN 100
400 C = C + 1 : RETURN
500 PRINT "E"; ERR; "L"; ERL;
510 IF ERL = 300 THEN RESUME 130
520 RESUME NEXT
