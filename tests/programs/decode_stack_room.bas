10 REM Subroutines nest until the stack runs out inside a long expression: the same depth
20 REM and the same error, whatever stack CLEAR gives
30 ON ERROR GOTO 100
40 DIM A(3,3): D=0: X=1: GOSUB 50
50 D=D+1: X=((X+A(1,2)*(D-(A(2,1)+X*(1+(D*2-(X+1))))))/3)+1
60 GOSUB 50
100 PRINT "error";ERR;"in";ERL;"at depth";D;"x";X
110 CLEAR ,,601: ON ERROR GOTO 120: GOTO 40
120 PRINT "error";ERR;"in";ERL;"at depth";D
130 CLEAR ,,604: ON ERROR GOTO 140: GOTO 40
140 PRINT "error";ERR;"in";ERL;"at depth";D
150 CLEAR ,,607: ON ERROR GOTO 160: GOTO 40
160 PRINT "error";ERR;"in";ERL;"at depth";D
170 END
