10 REM Background music plays while the program computes; ON PLAY(2) fires when fewer
20 REM than two notes wait
30 ON PLAY(2) GOSUB 500
40 PLAY ON
50 PLAY "MB T120 L8 CDEFG"
60 PRINT "queued, waiting"; PLAY(0)
70 N = PLAY(0): S = 0
80 FOR I = 1 TO 1500: S = S + I
90 IF PLAY(0) <> N THEN N = PLAY(0): PRINT "at"; INT(TIMER * 100); "waiting"; N
100 NEXT
110 PRINT "sum"; S; "waiting"; PLAY(0)
120 REM PLAY STOP holds the event until PLAY ON; PLAY OFF forgets it
130 PLAY STOP: PLAY "CDE": FOR I = 1 TO 1000: NEXT: PRINT "held"; PLAY(0)
140 PLAY ON: PRINT "after PLAY ON"
150 PLAY OFF: PLAY "CDE": FOR I = 1 TO 1000: NEXT: PLAY ON: PRINT "after PLAY OFF, ON"
160 REM The queue holds 32 tones (legato notes have no gap): the 33rd waits for room
170 PLAY OFF: PLAY "ML T32 L1": T0 = TIMER
180 FOR I = 1 TO 33: PLAY "C": IF I >= 31 THEN PRINT I; "queued after"; INT((TIMER - T0) * 100)
190 NEXT
200 REM SOUND f, 0 empties the queue at once
210 SOUND 440, 0: PRINT "after SOUND 440, 0:"; PLAY(0)
220 REM SOUND goes to the queue in background mode too
230 SOUND 440, 1: SOUND 0, 1: SOUND 880, 1: PRINT "sounds waiting"; PLAY(0)
240 PLAY "MF": PRINT "foreground"; PLAY(0)
250 END
500 PRINT "ON PLAY at"; INT(TIMER * 100); "waiting"; PLAY(0): RETURN
