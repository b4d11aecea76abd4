10 REM NEXT lists run from their decoded form, then the frames, variables and text under them change
20 DEFINT I-K: ON ERROR GOTO 500
30 FOR R = 1 TO 3 : FOR I = 1 TO 3 : FOR J = 1 TO 2 : C = C + 1 : NEXT J, I : PRINT C; I; J; : NEXT R : PRINT
40 REM a loop that does not run hands its NEXT on to the rest of the list
50 FOR R = 1 TO 3 : FOR I = 5 TO R STEP 2 : C = C + 1 : NEXT I, R : PRINT C; I; R
60 REM the second variable has no loop: NEXT without FOR once the first loop closes
70 N = 0 : FOR I = 1 TO 2 : FOR J = 1 TO 2 : N = N + 1 : NEXT J, K : PRINT "no"
80 PRINT "after 70"; N; I; J; K
90 REM a list ending on a comma closes any loop with its last part
100 FOR R = 1 TO 2 : FOR I = 1 TO 3 : C = C + 1 : NEXT I, : PRINT C;
110 PRINT R
120 REM an integer loop variable that passes 32767 overflows in NEXT, after the frame is found
130 FOR R = 1 TO 2 : FOR I = 32765 TO 32767 : PRINT I; : NEXT I, R
140 PRINT "after 130"; R; I
150 REM a new variable inside the loop moves the arrays; the NEXT is decoded again
160 DIM A(4) : FOR R = 1 TO 4 : FOR J = 1 TO 2 : A(R) = A(R) + J : IF R = 3 AND J = 2 THEN Z9 = 1
170 NEXT J, R : PRINT A(1); A(2); A(3); A(4); Z9
180 REM the FOR frame is dropped by a RETURN and by an error's stack reset
190 FOR R = 1 TO 3 : GOSUB 300 : PRINT "back"; R; : NEXT R : PRINT : GOSUB 300 : NEXT K
200 FOR R = 1 TO 3 : X = 10 / (R - 2) : PRINT X; : NEXT R : PRINT
205 FOR I = 1 TO 10 / 0 : PRINT "in"; : NEXT I : PRINT
210 REM RESUME of an error inside the loop body, RESUME NEXT and RESUME to a line
220 FOR I = 1 TO 4 : X = 1 / (I - 2) : PRINT "i"; I; : NEXT I : PRINT
230 E = 0 : FOR I = 1 TO 3 : FOR J = 1 TO 3 : ERROR 200 + J : NEXT J, I : PRINT E
235 REM the first pass of a FOR reads the NEXT's variable, new or of another loop
236 FOR R = 1 TO 2 : FOR M = 1 TO 2 : NEXT Q8 : PRINT M; Q8; : NEXT R : PRINT
237 FOR R = 1 TO 2 : FOR M = 3 TO 1 : NEXT Q9, R : PRINT M; Q9; R
238 REM a single loop variable that overflows: an error when trapped, else a notice
239 FOR R = 1 TO 2 : FOR X = 1E+38 TO 1.7E+38 STEP 1E+38 : NEXT X, R : PRINT R; X
240 ON ERROR GOTO 0 : N = 0 : FOR X = 1E+38 TO 1.7E+38 STEP 1E+38 : N = N + 1 : NEXT X : PRINT N; X
250 END
300 FOR K = 1 TO 2 : RETURN : NEXT K
500 PRINT "E"; ERR; "L"; ERL;
510 IF ERL = 70 THEN RESUME 80
520 IF ERL = 130 THEN RESUME 140
540 IF ERR > 200 THEN E = E + 1 : RESUME NEXT
550 RESUME NEXT
