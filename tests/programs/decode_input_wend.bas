10 REM INPUT # and WEND run again and again while the file, the variables and the loop change under them
20 ON ERROR GOTO 900
30 OPEN "O",#1,"DINPUT.TXT"
40 FOR I=1 TO 10: PRINT #1, I*1.5;-I/8: NEXT I
50 PRINT #1, "word, ""quoted"",  padded  ,1E+39,-32769,40000,.5"
60 CLOSE #1
70 REM Numbers into singles, integers and doubles; the type changed by DEFINT
80 OPEN "I",#1,"DINPUT.TXT": X%=0: Y#=0
90 WHILE NOT EOF(1) AND N<3: N=N+1: INPUT #1, X, Y: PRINT X;Y: WEND
100 WHILE N<6: N=N+1: INPUT #1, X%,Y#: PRINT X%;Y#: WEND
110 DEFINT X: FOR K=1 TO 2: INPUT #1, X, Y: PRINT X;Y: NEXT K: DEFSNG X
120 FOR K=1 TO 2: INPUT #1, X, Y: PRINT X;Y: NEXT K
130 REM Strings, an overflowing number, an integer out of range, a new variable
140 INPUT #1, A$, B$, C$: PRINT "[";A$;"][";B$;"][";C$;"]"
150 FOR K=1 TO 2: INPUT #1, X: PRINT X: NEXT K
160 FOR K=1 TO 2: INPUT #1, X%: PRINT X%: IF K=1 THEN NEWV=1
170 NEXT K: INPUT #1, NEWV: PRINT NEWV
180 REM Input past the end, trapped, in a loop whose WEND is decoded
190 FOR K=1 TO 2: INPUT #1, X: PRINT "past";X: NEXT K
200 PRINT "eof";EOF(1): CLOSE #1
210 REM The condition's file closed and opened again under the loop, on another file; an
215 REM unopened number (the error raised by the WHILE, then its WEND has no frame)
220 OPEN "O",#2,"DINPUT2.TXT": PRINT #2, "one": PRINT #2, "two": CLOSE #2
230 OPEN "I",#1,"DINPUT.TXT": N=0
240 WHILE NOT EOF(1): N=N+1: LINE INPUT #1, L$: PRINT N;L$: IF N=3 THEN CLOSE #1: OPEN "I",#1,"DINPUT.TXT"
250 IF N=7 THEN CLOSE #1: OPEN "I",#1,"DINPUT2.TXT"
260 WEND: PRINT "left at";N: CLOSE #1
280 N=0: WHILE EOF(3): N=N+1: WEND: PRINT "after";N
290 REM A WHILE entered again from its loop; nested loops; a condition that overflows
300 FOR R=1 TO 2: N=0
310 WHILE N<3: N=N+1: PRINT "a";N;: IF N=2 AND R=1 THEN 310
320 WEND: PRINT: NEXT R
340 I=0: WHILE I<3: I=I+1: J=0: WHILE J<I: J=J+1: PRINT I*10+J;: WEND: WEND: PRINT
350 B=1E+38: N=0: WHILE B*B*N<1: N=N+1: WEND: PRINT "overflow loop";N
360 ON ERROR GOTO 0: N=0: WHILE B*B*N<1: N=N+1: WEND: PRINT "notice loop";N: ON ERROR GOTO 900
370 REM A condition that errors when the WHILE first runs it; TRON across the loop's lines
380 DIM A(3): N=4: WHILE A(N)=0: N=N+1: WEND: PRINT "stopped at";N
390 OPEN "I",#1,"DINPUT.TXT": TRON: N=0
400 WHILE NOT EOF(1) AND N<2: N=N+1: INPUT #1, X
410 WEND: TROFF: CLOSE
420 N=0: WHILE N<2: N=N+1: WEND 5
430 END
900 PRINT "error";ERR;"in";ERL: RESUME NEXT
