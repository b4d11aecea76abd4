10 REM Phone book: names and numbers kept in the sequential file PHONES.DAT
20 REM Add appends a record with WRITE #, List and Find read the file back with INPUT #,
30 REM Delete copies the other records to a new file and puts it in the old one's place.
40 DEFINT A-Z
50 BOOK$ = "PHONES.DAT": SPARE$ = "PHONES.TMP"
60 OPEN BOOK$ FOR APPEND AS #1: CLOSE #1
70 PRINT
80 PRINT "PHONE BOOK   1 Add   2 List   3 Find   4 Delete   5 Quit"
90 INPUT "Choice"; CHOICE
100 ON CHOICE GOSUB 200, 300, 400, 500, 600
110 GOTO 70
200 REM Add one entry at the end of the book
210 LINE INPUT "Name: "; WHO$: IF WHO$ = "" THEN RETURN
220 LINE INPUT "Number: "; PHONE$
230 OPEN BOOK$ FOR APPEND AS #1
240 WRITE #1, WHO$, PHONE$
250 CLOSE #1
260 PRINT "Added "; WHO$
270 RETURN
300 REM List every entry, then the count and the file's size
310 OPEN BOOK$ FOR INPUT AS #1
320 COUNT = 0: SIZE = LOF(1)
330 WHILE NOT EOF(1)
340   INPUT #1, WHO$, PHONE$
350   COUNT = COUNT + 1
360   PRINT USING "###. \                        \ &"; COUNT; WHO$; PHONE$
370 WEND
380 CLOSE #1
390 IF COUNT = 0 THEN PRINT "The phone book is empty." ELSE PRINT COUNT; "entries,"; SIZE; "bytes in "; BOOK$
395 RETURN
400 REM Find the entries whose name holds the text asked for, in any case
410 LINE INPUT "Find: "; ASKED$: TEXT$ = ASKED$: GOSUB 700: WANTED$ = TEXT$
420 FOUND = 0
430 OPEN BOOK$ FOR INPUT AS #1
440 WHILE NOT EOF(1)
450   INPUT #1, WHO$, PHONE$
460   TEXT$ = WHO$: GOSUB 700
470   IF INSTR(TEXT$, WANTED$) THEN PRINT WHO$; ": "; PHONE$: FOUND = FOUND + 1
480 WEND
490 CLOSE #1: IF FOUND = 0 THEN PRINT "No one called "; CHR$(34); ASKED$; CHR$(34)
495 RETURN
500 REM Delete an entry: copy the others, then replace the book with the copy
510 LINE INPUT "Delete whom (full name): "; WANTED$
520 FOUND = 0
530 OPEN BOOK$ FOR INPUT AS #1: OPEN SPARE$ FOR OUTPUT AS #2
540 WHILE NOT EOF(1)
550   INPUT #1, WHO$, PHONE$
560   IF WHO$ = WANTED$ THEN FOUND = FOUND + 1 ELSE WRITE #2, WHO$, PHONE$
570 WEND
580 CLOSE #1, #2: KILL BOOK$: NAME SPARE$ AS BOOK$
590 PRINT FOUND; "deleted": RETURN
600 REM Quit
610 PRINT "Goodbye.": END
700 REM TEXT$ in capitals
710 FOR I = 1 TO LEN(TEXT$)
720   C$ = MID$(TEXT$, I, 1)
730   IF C$ >= "a" AND C$ <= "z" THEN MID$(TEXT$, I, 1) = CHR$(ASC(C$) - 32)
740 NEXT I
750 RETURN
