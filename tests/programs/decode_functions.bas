10 REM Numeric functions inside decoded expressions: values, the random sequence, notices, errors
20 FOR I=1 TO 2
30 A=SQR(I)+ABS(-I)*SGN(-I)-INT(-2.5)+FIX(-2.5)+CINT(2.5)+CSNG(1/3)+CDBL(1/3)
40 B=RND(1)+RND-RND(0)*2: C#=CDBL(RND(-I))
50 D=EXP(89)*EXP(89)+1: E=SIN(1)+COS(1)+TAN(1)+ATN(1): F=EXP(100)+LOG(EXP(2))
60 PRINT I;A;B;C#;D;E;F
70 NEXT I
80 ON ERROR GOTO 200
90 FOR I=1 TO 2
100 G=LOG(I-1): PRINT "G";G
110 H%=CINT(40000+I): PRINT "H";H%
120 IF SQR(I*I)=I AND INT(I/2)*2=I THEN PRINT "even" ELSE PRINT "odd"
130 NEXT I
140 END
200 PRINT "error";ERR;"in";ERL: RESUME NEXT
