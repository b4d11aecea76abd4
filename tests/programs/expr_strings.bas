10 A$="HELLO": B$=" WORLD"
20 PRINT A$+B$; LEN(A$+B$)
30 PRINT LEFT$(A$,2); "|"; RIGHT$(A$,3); "|"; MID$(A$,2,3); "|"; MID$(A$,4); "|"; MID$(A$,9); "|"
40 PRINT LEFT$("ABC",0); "|"; LEFT$("ABC",5); "|"; RIGHT$("ABC",5)
50 PRINT INSTR("ABCABC","CA"); INSTR(4,"ABCABC","BC"); INSTR("ABC",""); INSTR(4,"ABC",""); INSTR("",""); INSTR("AB","ABC")
60 PRINT ASC("A"); CHR$(66); STRING$(3,"XY"); STRING$(3,65); "["; SPACE$(3); "]"
70 PRINT STR$(5); STR$(-5); "|"; VAL("123"); VAL(" -1.5E2X"); VAL("&H1F"); VAL("")
80 PRINT HEX$(255); " "; HEX$(65535); " "; HEX$(-1); " "; HEX$(0); " "; OCT$(8); " "; OCT$(-1)
90 PRINT CVI(MKI$(-2)); CVS(MKS$(1.5)); CVD(MKD$(1#/3)); LEN(MKD$(0))
100 MID$(A$,2)="EY": PRINT A$
110 A$="HELLO": MID$(A$,2,1)="XYZ": PRINT A$
120 LIST 10
