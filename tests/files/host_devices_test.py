#!/usr/bin/env python3
"""Drives okbasic's printers and serial ports against real host devices: a pseudo-terminal
whose far end the test holds, a loopback TCP server, command pipes, a file that cannot grow.

Usage: host_devices_test.py OKBASIC_BINARY CASE. Exits 0 when the case passes, 1 otherwise.
"""
import os
import re
import resource
import select
import socket
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

# Generous: a loaded machine (the sanitizer build, many tests at once) can starve okbasic.
PATIENCE = 60.0


class Okbasic:
    """okbasic running a program headless in a scratch folder."""

    def __init__(self, binary, folder, program, options=(), limit_file_size=None):
        with open(os.path.join(folder, "PROG.BAS"), "w") as f:
            f.write(program.strip() + "\n")

        def limit():
            if limit_file_size is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_size, limit_file_size))

        self.process = subprocess.Popen([binary, "PROG.BAS", *options], cwd=folder,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, preexec_fn=limit)

    def pty_name(self):
        line = self.process.stderr.readline().decode()
        found = re.search(r"COM1 is (\S+)", line)
        if not found:
            raise AssertionError(f"no pseudo-terminal name on stderr: {line!r}")
        return found.group(1)

    def type_line(self, text=""):
        self.process.stdin.write(text.encode() + b"\n")
        self.process.stdin.flush()

    def finish(self):
        """Ends standard input and returns everything the program printed."""
        out, err = self.process.communicate(timeout=PATIENCE)
        return out.decode("latin-1"), err.decode("latin-1")


def read_until(fd, ending, timeout=PATIENCE):
    got = b""
    deadline = time.monotonic() + timeout
    while not got.endswith(ending):
        if time.monotonic() > deadline:
            raise AssertionError(f"waited for {ending!r}, got {got!r}")
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            chunk = os.read(fd, 256)
            if not chunk:
                break
            got += chunk
    return got


def wait_for_speed(far, speed):
    """Waits until okbasic's OPEN has set the line to `speed` (seen from the far end)."""
    deadline = time.monotonic() + PATIENCE
    while termios.tcgetattr(far)[4] != speed:
        if time.monotonic() > deadline:
            raise AssertionError(f"the line never took speed {speed}: {termios.tcgetattr(far)}")
        time.sleep(0.05)


def expect(output, expected):
    if output != expected:
        raise AssertionError(f"expected:\n{expected!r}\nbut okbasic printed:\n{output!r}")


SERIAL_PROGRAM = r'''
10 LINE INPUT "", S$
20 OPEN "COM1:9600,N,8,1" AS #1
30 ON COM(1) GOSUB 500
40 COM(1) ON
50 PRINT #1, "HELLO FROM BASIC"
60 IF TRAPS = 0 THEN 60
70 COM(1) OFF
80 T! = TIMER: WHILE LOC(1) < 9 AND TIMER - T! < 30: WEND
90 PRINT "TRAPS"; TRAPS; "LOC"; LOC(1); "EOF"; EOF(1)
100 A$ = INPUT$(4, #1): PRINT "COUNTED "; A$; " LOC"; LOC(1)
110 LINE INPUT #1, B$: PRINT "LINE "; B$; " EOF"; EOF(1); "LOC"; LOC(1)
120 PRINT #1, "BYE"
130 LINE INPUT "", S$
140 ON ERROR GOTO 600
150 C$ = INPUT$(1, #1)
160 PRINT "NO ERROR": END
500 TRAPS = TRAPS + 1: RETURN
600 PRINT "ERROR"; ERR; "IN"; ERL: END
'''

# The two empty lines are the program's LINE INPUTs from standard input.
SERIAL_OUTPUT = ("\nTRAPS 1 LOC 9 EOF 0 \nCOUNTED WXYZ LOC 5 \nLINE LINE EOF-1 LOC 0 \n"
                 "\nERROR 57 IN 150 \nOk\n")


def case_pty_serial(binary, folder):
    """COM1 on a pseudo-terminal: both directions, ON COM, LOC, EOF, INPUT$, a far end gone."""
    basic = Okbasic(binary, folder, SERIAL_PROGRAM, ["--com1=pty"])
    far = os.open(basic.pty_name(), os.O_RDWR | os.O_NOCTTY)
    tty.setraw(far)
    basic.type_line()
    expect(read_until(far, b"\r"), b"HELLO FROM BASIC\r")
    os.write(far, b"WXYZLINE\r")
    expect(read_until(far, b"\r"), b"BYE\r")
    os.close(far)
    basic.type_line()
    expect(basic.finish()[0], SERIAL_OUTPUT)


def case_device_serial(binary, folder):
    """COM1 on a serial device through termios: here the far end of a pseudo-terminal pair
    whose near end the test holds."""
    near, far = os.openpty()
    tty.setraw(near)
    basic = Okbasic(binary, folder, SERIAL_PROGRAM, [f"--com1={os.ttyname(far)}"])
    basic.type_line()
    expect(read_until(near, b"\r"), b"HELLO FROM BASIC\r")
    # okbasic holds the device now; the test's own handle of it may go.
    os.close(far)
    speed = termios.tcgetattr(near)[4]
    if speed != termios.B9600:
        raise AssertionError(f"the device should run at 9600 bits per second, not {speed}")
    os.write(near, b"WXYZLINE\r")
    expect(read_until(near, b"\r"), b"BYE\r")
    os.close(near)
    basic.type_line()
    expect(basic.finish()[0], SERIAL_OUTPUT)


def case_tcp_serial(binary, folder):
    """COM1 connected to a loopback TCP server that the test runs and then stops."""
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(PATIENCE)
    port = server.getsockname()[1]
    basic = Okbasic(binary, folder, SERIAL_PROGRAM, [f"--com1=tcp:127.0.0.1:{port}"])
    basic.type_line()
    client, _ = server.accept()
    client.settimeout(PATIENCE)
    expect(read_until(client.fileno(), b"\r"), b"HELLO FROM BASIC\r")
    client.sendall(b"WXYZLINE\r")
    expect(read_until(client.fileno(), b"\r"), b"BYE\r")
    client.close()
    server.close()
    basic.type_line()
    expect(basic.finish()[0], SERIAL_OUTPUT)


def case_listen_serial(binary, folder):
    """COM1 waiting on a loopback port for a client, as a bulletin board waits for a caller."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    basic = Okbasic(binary, folder, SERIAL_PROGRAM, [f"--com1=listen:{port}"])
    deadline = time.monotonic() + PATIENCE
    while True:
        try:
            client = socket.create_connection(("127.0.0.1", port), timeout=PATIENCE)
            break
        except ConnectionRefusedError:
            if time.monotonic() > deadline:
                raise AssertionError("okbasic never listened")
            time.sleep(0.05)
    basic.type_line()
    expect(read_until(client.fileno(), b"\r"), b"HELLO FROM BASIC\r")
    client.sendall(b"WXYZLINE\r")
    expect(read_until(client.fileno(), b"\r"), b"BYE\r")
    client.close()
    basic.type_line()
    expect(basic.finish()[0], SERIAL_OUTPUT)


def case_serial_settings(binary, folder):
    """The line takes the OPEN options (a pseudo-terminal keeps only the speed and the stop
    bits; seven data bits show in the bytes); GET and PUT move counted bytes; a port opens
    once."""
    program = r'''
10 LINE INPUT "", S$
20 OPEN "COM1:110" AS #1
30 PRINT "RECORD"; PEEK(&H2A1) + 256 * PEEK(&H2A2); PEEK(&H2A3); PEEK(&H2A4); PEEK(&H2A5)
40 LINE INPUT "", S$
50 CLOSE 1
55 OPEN "COM1:1200,N,8,1,BIN" AS #1: PRINT "OPENED": CLOSE 1
60 OPEN "COM1:2400,O,7,2,BIN,CS0,DS0" AS #1 LEN = 6
70 FIELD #1, 6 AS F$
80 LSET F$ = "PUTGET": PUT #1, 3
90 GET #1, 2: PRINT "GOT "; LEFT$(F$, 2); "|"
100 ON ERROR GOTO 900
110 GET #1, 7
120 OPEN "COM1:" AS #2
130 PRINT #1, "A": PRINT "FREE"; PEEK(&H2AF) + PEEK(&H2B0) <> 0
140 CLOSE: PRINT "CLOSED"; PEEK(&H2AF) + PEEK(&H2B0)
150 END
900 PRINT "ERROR"; ERR; "IN"; ERL: RESUME NEXT
'''
    basic = Okbasic(binary, folder, program, ["--com1=pty"])
    far = os.open(basic.pty_name(), os.O_RDWR | os.O_NOCTTY)
    tty.setraw(far)
    basic.type_line()
    # The line is set when OPEN has finished: wait for the speed to change to 110.
    wait_for_speed(far, termios.B110)
    attributes = termios.tcgetattr(far)
    if attributes[4] != termios.B110 or not attributes[2] & termios.CSTOPB:
        raise AssertionError(f"COM1:110 needs speed 110 and two stop bits: {attributes}")
    basic.type_line()
    expect(read_until(far, b"PUT"), b"PUT")
    os.write(far, b"\xcfK")
    expect(read_until(far, b"A\r\n"), b"A\r\n")
    os.close(far)
    out, _ = basic.finish()
    expect(out, "\nRECORD 110  7  2  2 \n\nOPENED\nGOT OK|\nERROR 5 IN 110 \nERROR 55 IN 120 \n"
                "FREE-1 \nCLOSED 0 \nOk\n")


def case_serial_overflow(binary, folder):
    """A receive buffer of 16 bytes holds 15; more is "Communication buffer overflow"."""
    program = r'''
10 LINE INPUT "", S$
20 OPEN "COM1:9600,N,8,1" AS #1
30 LINE INPUT "", S$
35 T! = TIMER: WHILE LOC(1) < 15 AND TIMER - T! < 60: WEND
40 PRINT "LOC"; LOC(1); "LOF"; LOF(1)
50 ON ERROR GOTO 900
60 A$ = INPUT$(1, #1)
70 PRINT "READ "; INPUT$(15, #1); " LOF"; LOF(1)
80 END
900 PRINT "ERROR"; ERR; "IN"; ERL: RESUME NEXT
'''
    basic = Okbasic(binary, folder, program, ["--com1=pty", "-c:16"])
    far = os.open(basic.pty_name(), os.O_RDWR | os.O_NOCTTY)
    tty.setraw(far)
    basic.type_line()
    # Bytes sent before OPEN has set the line would be dropped with the old line's input.
    wait_for_speed(far, termios.B9600)
    # One write arrives in one piece: the queue fills and the rest is lost together, and line
    # 35 waits until the queue is full.
    os.write(far, b"ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    basic.type_line()
    out, _ = basic.finish()
    os.close(far)
    expect(out, "\n\nLOC 15 LOF 0 \nERROR 69 IN 60 \nREAD ABCDEFGHIJKLMNO LOF 15 \nOk\n")


def case_printer_pipe(binary, folder):
    """Each job goes through a real pipe to its command: CLOSE, a pause and the end of the
    program end a job. The program waits out the pause until the second job is on paper."""
    printed = os.path.join(folder, "printed.txt")
    program = r'''
10 LPRINT "FIRST": CLOSE
20 LPRINT "SECOND";: LPRINT TAB(10); "JOB"
30 T! = TIMER: GOSUB 50: WHILE L < 29 AND TIMER - T! < 60: GOSUB 50: WEND
40 GOTO 60
50 L = 0: ON ERROR GOTO 55: OPEN "PRINTED.TXT" FOR INPUT AS 2: L = LOF(2): CLOSE 2
52 ON ERROR GOTO 0: RETURN
55 RESUME 52
60 OPEN "LPT1:" FOR OUTPUT AS 1: PRINT #1, "THIRD": LLIST 60
'''
    basic = Okbasic(binary, folder, program,
                    [f"--lpt1=|(cat; echo ---) >> '{printed}'"])
    basic.finish()
    with open(printed, "rb") as f:
        expect(f.read(), b"FIRST\r\n---\nSECOND   JOB\r\n---\nTHIRD\r\n"
               b"60 OPEN \"LPT1:\" FOR OUTPUT AS 1: PRINT #1, \"THIRD\": LLIST 60\r\n---\n")


def case_printer_command_fails(binary, folder):
    """A command that exits with an error, or stops reading, is a printer error."""
    program = r'''
10 ON ERROR GOTO 900
20 LPRINT "LOST": CLOSE
30 OPEN "LPT2:" FOR OUTPUT AS 2: PRINT #2, "LOST TOO": CLOSE 2
40 PRINT "DONE": END
900 PRINT "ERROR"; ERR; "IN"; ERL: RESUME NEXT
'''
    basic = Okbasic(binary, folder, program,
                    ["--lpt1=|cat > /dev/null; exit 3", "--lpt2=|exit 1"])
    out, _ = basic.finish()
    # The command of LPT2 may be gone before the line reaches it (then the write fails too).
    out = out.replace("ERROR 24 IN 30 \n", "")
    expect(out, "ERROR 57 IN 20 \nERROR 57 IN 30 \nDONE\nOk\n")


def case_printer_full_disk(binary, folder):
    """A printer file that cannot grow is "Device I/O Error"; what was printed stays."""
    program = r'''
10 ON ERROR GOTO 900
20 FOR I = 1 TO 30: LPRINT "LINE"; I: NEXT
30 CLOSE: PRINT "DONE": END
900 PRINT "ERROR"; ERR; "IN"; ERL: END
'''
    paper = os.path.join(folder, "paper.txt")
    basic = Okbasic(binary, folder, program, [f"--lpt1={paper}"], limit_file_size=100)
    out, _ = basic.finish()
    expect(out, "ERROR 57 IN 20 \nOk\n")
    with open(paper, "rb") as f:
        kept = f.read()
    whole = b"".join(b"LINE %d \r\n" % i for i in range(1, 31))
    if len(kept) != 100 or not whole.startswith(kept):
        raise AssertionError(f"the file should keep the first 100 bytes printed: {kept!r}")
    basic = Okbasic(binary, folder, program, ["--lpt1=/dev/full"])
    expect(basic.finish()[0], "ERROR 57 IN 20 \nOk\n")


def case_loader_shell_child(binary, folder):
    """okbasic started inside okbasic's SHELL refuses; the first one goes on."""
    program = f'''
10 SHELL "'{binary}' PROG.BAS"
20 PRINT "STILL HERE": SYSTEM
'''
    basic = Okbasic(binary, folder, program)
    expect(basic.finish()[0], "You cannot SHELL to BASIC\r\nSTILL HERE\n")


def main():
    binary, case = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        try:
            globals()["case_" + case](binary, folder)
        except (AssertionError, subprocess.TimeoutExpired, OSError) as problem:
            print(f"{case}: {problem}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
