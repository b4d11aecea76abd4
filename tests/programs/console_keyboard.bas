10 A$ = INPUT$(3): PRINT "[";A$;"]"
20 B$ = INKEY$: PRINT "[";B$;"]"
30 LINE INPUT ;"Name: ";N$: PRINT "|";N$;"|"
40 INPUT "A,B";A,B: PRINT A+B
