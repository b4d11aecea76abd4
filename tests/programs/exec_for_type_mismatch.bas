10 FOR A$ = 1 TO 2
