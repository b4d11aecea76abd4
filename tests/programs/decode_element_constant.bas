10 REM A constant stored into an element of one subscript: values, accumulator bytes and errors as the token walk's
20 DIM F(20),G%(20)
30 ON ERROR GOTO 900
40 FOR R=1 TO 3
50 K=R+2: Z=1.5: F(K)=7: PRINT F(K);PEEK(261);PEEK(262);PEEK(263);PEEK(264);PEEK(265)
60 K%=R: Z=1.5: G%(K%)=-5: PRINT G%(R);PEEK(261);PEEK(262);PEEK(263);PEEK(264);PEEK(265)
70 K=R+0.5: Z=1.5: G%(K)=9: PRINT G%(R);G%(R+1);PEEK(263);PEEK(264)
80 Z=1.5: F(K)=-0.25: F(2)=1E+30: PRINT F(R);F(R+1);F(2);PEEK(263);PEEK(264)
90 NEXT R
100 REM Subscripts the element cannot take, each statement run before with a good one
110 FOR R=1 TO 2
120 READ K: GOSUB 500: PRINT "after";K
130 NEXT R
140 DATA 4,21,6,-1,8,40000,9,20.5
150 RESTORE 140: FOR R=1 TO 8: READ K: GOSUB 500: NEXT R
160 REM The array changed under the statement
170 ERASE F: DIM F(5): FOR K=3 TO 7: GOSUB 500: NEXT K
180 K=2: GOSUB 500: POKE VARPTR(K)+2,64: PRINT "poked";K: GOSUB 500: PRINT F(3)
190 DEFINT F: K=3: GOSUB 500: PRINT "defint";F(3);F!(3)
200 CLEAR: DIM F(4): ON ERROR GOTO 900: K=4: GOSUB 500: K=5: GOSUB 500: PRINT "cleared";F(4)
210 END
500 F(K)=K: F(K)=0.5: RETURN
900 PRINT "error";ERR;"in";ERL;"with";K: RESUME NEXT
