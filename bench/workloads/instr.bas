10 REM String concatenation with MID$ and INSTR: build a line of words, find and overwrite some, 30000 times
20 W$="ALPHABRAVODELTAGAMMAOMEGA": T=0
30 FOR R=1 TO 30000
40 A$=""
50 FOR I=1 TO 40: A$=A$+MID$(W$,1+(I MOD 5)*5,5)+",": NEXT I
60 P=1: C=0
70 P=INSTR(P,A$,"GAMMA"): IF P=0 THEN 90
80 C=C+1: MID$(A$,P,5)="gamma": P=P+5: GOTO 70
90 T=T+C+INSTR(A$,"OMEGA,ALPHA")
100 NEXT R
110 PRINT T
