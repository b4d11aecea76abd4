10 REM GOSUB-heavy code: two nested subroutine calls per step, single precision, 900000 steps
20 S=0: N=0
30 N=N+1: X=N: GOSUB 100: S=S+Y
40 IF N<900000! THEN 30
50 PRINT S
60 END
100 GOSUB 200: Y=Y*2: RETURN
200 Y=X-INT(X/7)*7: RETURN
