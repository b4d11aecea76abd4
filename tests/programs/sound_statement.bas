10 REM SOUND and BEEP: arguments, durations by the virtual clock, errors
20 ON ERROR GOTO 900
30 PRINT TIME$; TIMER
40 REM 18.2 clock ticks are one second; a tone below 40 Hz is silent but takes its time
50 T0 = TIMER: SOUND 30, 18.2: SOUND 1000, 18.2: SOUND 100, 1: PRINT USING "##.##"; TIMER - T0
60 REM a duration that rounds to no time takes none; 0 stops at once
70 SOUND 100, 0: T0 = TIMER: SOUND 440, .0227: SOUND 440, .0227: SOUND 440, 0
80 PRINT USING "##.##"; TIMER - T0
90 REM BEEP is 800 Hz for a quarter second
100 T0 = TIMER: BEEP: BEEP: PRINT USING "##.##"; TIMER - T0
110 SOUND 100, 0
120 REM Negative durations and 65536 ticks or more are refused
130 SOUND 440, -1
140 SOUND 440, -.001
150 SOUND 440, 65536!
160 SOUND 440, 70000
170 SOUND 40000, 1
180 SOUND "A", 1
190 SOUND 440
200 SOUND 440, 1, 2
210 BEEP 1
220 SOUND 440, 65535: SOUND 440, 0: PRINT "65535 accepted"
230 REM ON TIMER keeps virtual time too: one second is about a thousand statements
240 ON TIMER(1) GOSUB 500: TIMER ON
250 FOR I = 1 TO 3500: NEXT
260 TIMER OFF: PRINT "ticks"; N
270 END
500 N = N + 1: PRINT "tick at"; INT(TIMER); "after"; I: RETURN
900 PRINT "error"; ERR; "in"; ERL: RESUME NEXT
