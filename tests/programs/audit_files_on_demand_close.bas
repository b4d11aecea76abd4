10 REM Three on-demand blocks, the two upper ones of one size; the topmost is closed first
20 A$="KEEP"+"ME":B$=STRING$(5,"Q")
30 OPEN "R",#1,"R1",16:FIELD #1,4 AS F1$:LSET F1$="ONE"
40 OPEN "R",#2,"R2",16:FIELD #2,4 AS F2$:LSET F2$="TWO"
50 OPEN "R",#3,"R3",32:FIELD #3,5 AS F3$:LSET F3$="THREE"
60 CLOSE #1
70 PRINT LEN(F1$);F2$;F3$;A$;B$
80 OPEN "O",#1,"S1":PRINT #1,F2$;F3$:CLOSE #1
90 CLOSE #3:PRINT F2$;LEN(F3$)
100 CLOSE:OPEN "I",#1,"S1":LINE INPUT #1,L$:PRINT L$;EOF(1):CLOSE
