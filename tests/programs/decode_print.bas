10 REM PRINT and PRINT # of numbers run again and again while the file, its width, the items and the program change under them
20 ON ERROR GOTO 900
30 DIM A(3): A(1)=1.5: A(2)=-2: A(3)=1E+20
40 OPEN "O",#1,"DPRINT.TXT"
50 FOR I=1 TO 6: PRINT #1, I*1.5;-I,I/3: PRINT #1, I;: PRINT #1, A(I): NEXT I
60 PRINT "after the loop";LOC(1)
70 REM Zones and the width of the file
80 FOR I=1 TO 4: PRINT #1, I,I*10,I*100,I*1000,I*1E+04,I*1E+05: NEXT I
90 WIDTH #1, 20
100 FOR I=1 TO 4: PRINT #1, I,I*10,I*100,I*1000,I*1E+04,I*1E+05: NEXT I
110 FOR I=1 TO 3: PRINT #1, 1234567;I;I*1234567: NEXT I
120 WIDTH #1, 255
130 FOR I=1 TO 3: PRINT #1, I,: PRINT #1, I*2;: NEXT I: PRINT #1,
140 REM Overflow notices inside an item, and a division by zero
150 ON ERROR GOTO 0: B=1E+38: FOR I=1 TO 2: PRINT #1, B*B*I;I/0: NEXT I
155 ON ERROR GOTO 900: FOR I=1 TO 2: PRINT #1, I;B*B*I;I/0: NEXT I
160 REM The file closed under the statement, then open for input: errors trapped, RESUME NEXT
170 CLOSE #1
180 FOR I=1 TO 2: PRINT #1, I: PRINT "next";I: NEXT I
190 OPEN "I",#1,"DPRINT.TXT"
200 FOR I=1 TO 2: PRINT #1, I: PRINT "next";I: NEXT I
210 GOSUB 800: CLOSE #1
220 OPEN "A",#1,"DPRINT.TXT": OPEN "O",#2,"DPRINT2.TXT"
230 REM An error inside an item after the items before it went out
240 FOR I=2 TO 5: PRINT #1, I;A(I);I*2: PRINT #2, I: NEXT I
250 REM On the console: zones, a number ending the line, a width changed in the loop
260 FOR I=1 TO 3: PRINT I*111111!,-I;I,: PRINT: NEXT I
270 FOR W=1 TO 2: IF W=2 THEN WIDTH 40
280 FOR I=1 TO 3: PRINT I*1E+07,I*2E+07,I*3E+07,I: NEXT I
290 NEXT W: WIDTH 80
300 REM A variable of the items created after the first runs, DEFINT, TRON
310 FOR R=1 TO 3: PRINT #2, R;NEW1: IF R=2 THEN NEW1=7
320 NEXT R
330 DEFINT R: FOR R=1 TO 2: PRINT #2, R/4: NEXT R: DEFSNG R
340 TRON: FOR I=1 TO 2: PRINT #2, I
345 NEXT I: TROFF
350 CLOSE: OPEN "I",#1,"DPRINT.TXT": GOSUB 800: CLOSE #1
360 OPEN "I",#1,"DPRINT2.TXT": GOSUB 800: CLOSE #1
370 PRINT 1;2: PRINT ;: PRINT 3 A(1);-5: PRINT 6;:PRINT
380 END
800 WHILE NOT EOF(1): LINE INPUT #1, L$: PRINT "[";L$;"]": WEND: RETURN
900 PRINT "error";ERR;"in";ERL: RESUME NEXT
