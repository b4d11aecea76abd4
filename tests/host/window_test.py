#!/usr/bin/env python3
"""The window front end under a private X server: keys typed with xdotool, the picture read back
from an xwd screenshot and compared with the frame okbasic renders headless for the same lines."""
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

OKBASIC = os.path.abspath(sys.argv[1])
# A circle of colour 2 (magenta in the first palette), 50 pixels across and 5/6 of that high.
LINES = ['SCREEN 1: CIRCLE (160,100),50,2', 'PRINT "HELLO"']
MAGENTA = 0xAA00AA
SKIP = 77


def wait_for(what, check, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    raise AssertionError('timed out waiting for ' + what)


def read_png(path):
    data = open(path, 'rb').read()
    chunks, pos = {}, 8
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunks.setdefault(kind, b'')
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height = struct.unpack('>II', chunks[b'IHDR'][:8])
    raw = zlib.decompress(chunks[b'IDAT'])
    stride, rows, previous = width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                best = min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
                line[i] = (line[i] + best) & 255
        rows.append([line[x * 3] << 16 | line[x * 3 + 1] << 8 | line[x * 3 + 2]
                     for x in range(width)])
        previous = line
    return width, height, rows


def read_xwd(data):
    header = struct.unpack('>25I', data[:100])
    size, width, height = header[0], header[4], header[5]
    bits, stride, colours = header[11], header[12], header[19]
    assert bits == 32, 'xwd depth %d' % bits
    little = header[7] == 0
    start = size + colours * 12
    rows = []
    for y in range(height):
        line = data[start + y * stride:start + y * stride + width * 4]
        rows.append(list(struct.unpack(('<' if little else '>') + '%dI' % width, line)))
    return width, height, [[p & 0xFFFFFF for p in row] for row in rows]


def close_window(display_name, window):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    display = x11.XOpenDisplay(display_name.encode())

    class ClientMessage(ctypes.Structure):
        _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong),
                    ('send_event', ctypes.c_int), ('display', ctypes.c_void_p),
                    ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                    ('format', ctypes.c_int), ('data', ctypes.c_long * 5),
                    ('pad', ctypes.c_long * 24)]
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = x11.XInternAtom(display, b'WM_PROTOCOLS', 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XFlush(display)
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay(display)


def start_xvfb():
    if not all(shutil.which(tool) for tool in ('Xvfb', 'xdotool', 'xwd')):
        print('Xvfb, xdotool or xwd missing: skipped')
        sys.exit(SKIP)
    read_end, write_end = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1024x768x24',
                               '-nolisten', 'tcp'], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b''
    while not number.endswith(b'\n'):
        chunk = os.read(read_end, 16)
        if not chunk:
            print('Xvfb cannot start: skipped')
            sys.exit(SKIP)
        number += chunk
    os.close(read_end)
    return server, ':' + number.decode().strip()


def main():
    work = tempfile.mkdtemp()
    reference = os.path.join(work, 'reference.png')
    subprocess.run([OKBASIC, '--ui=stdio', '--screenshot=' + reference],
                   input=('\r\n'.join(LINES) + '\r\n').encode(), cwd=work,
                   stdout=subprocess.DEVNULL, check=True, timeout=60)
    frame_width, frame_height, frame = read_png(reference)
    assert (frame_width, frame_height) == (320, 200)

    # No display: one line on standard error, exit status 2.
    environment = {k: v for k, v in os.environ.items()
                   if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'SDL_VIDEODRIVER')}
    refused = subprocess.run([OKBASIC, '--ui=window'], env=environment, capture_output=True,
                             timeout=60)
    assert refused.returncode == 2, refused
    assert refused.stderr.decode().count('\n') == 1 and b'display' in refused.stderr, refused

    server, display = start_xvfb()
    environment['DISPLAY'] = display
    # The X and D-Bus client libraries keep allocations to the end; okbasic's own memory is
    # leak-checked by every other test.
    environment['ASAN_OPTIONS'] = (os.environ.get('ASAN_OPTIONS', '') + ':detect_leaks=0').lstrip(':')
    okbasic = None
    try:
        okbasic = subprocess.Popen([OKBASIC, '--ui=window'], env=environment, cwd=work,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)

        def xdotool(*arguments):
            return subprocess.run(['xdotool'] + list(arguments), env=environment,
                                  capture_output=True, timeout=60).stdout.decode()

        # Only the shown window: while SDL picks its renderer it may replace a hidden one.
        def shown_window():
            found = xdotool('search', '--onlyvisible', '--name', 'okbasic').split()
            return found[0] if found else None
        window = int(wait_for('the window', shown_window))
        xdotool('windowfocus', str(window))
        for line in LINES:
            xdotool('type', '--delay', '30', line)
            xdotool('key', 'Return')

        def screenshot():
            shot = subprocess.run(['xwd', '-id', str(window), '-silent'], env=environment,
                                  capture_output=True, timeout=60).stdout
            return read_xwd(shot)

        # The 672x504 display: a border of 16 by 12 around the 640x480 picture.
        def window_pixel(rows, x, y):
            return rows[12 + (y * 480 + 240) // 200 // 1][16 + x * 2 + 1]

        def differences():
            width, height, rows = screenshot()
            assert (width, height) == (672, 504), (width, height)
            # Rows 1-24: the key line shows only on a console, not in the headless run.
            wrong = [(x, y) for y in range(192) for x in range(320)
                     if window_pixel(rows, x, y) != frame[y][x]]
            return rows, wrong

        def settled():
            rows, wrong = differences()
            # Only the blinking cursor's cell may differ.
            cells = {(x // 8, y // 8) for x, y in wrong}
            return rows if len(cells) <= 1 else None

        rows = wait_for('the picture', settled)
        # The circle's pixels: all magenta and on the circle, in the frame and in the window.
        circle = [(x, y) for y in range(40, 160) for x in range(100, 221) if frame[y][x]]
        assert len(circle) > 200, len(circle)
        for x, y in circle:
            assert frame[y][x] == MAGENTA, (x, y, hex(frame[y][x]))
            assert abs(((x - 160) / 50) ** 2 + ((y - 100) / (50 * 5 / 6)) ** 2 - 1) < 0.1, (x, y)
            assert window_pixel(rows, x, y) == MAGENTA, (x, y, hex(window_pixel(rows, x, y)))
        assert {(210, 100), (110, 100)} <= set(circle), 'the circle is not 50 pixels wide'
        # HELLO: the row with five characters and nothing to the right of them.
        def ink(r, x0, x1):
            return any(frame[r * 8 + y][x] for y in range(8) for x in range(x0, x1))
        text_row = next(r for r in range(24) if ink(r, 32, 40) and not ink(r, 40, 320))
        hello = [window_pixel(rows, x, text_row * 8 + y) for y in range(8) for x in range(40)]
        assert hello == [frame[text_row * 8 + y][x] for y in range(8) for x in range(40)]

        # F1 types its key string (LIST and a blank) on the line below Ok.
        cursor_row = text_row + 2
        assert not ink(cursor_row, 0, 320)
        xdotool('key', 'F1')

        def listed():
            _, _, shot = screenshot()
            cells = [any(window_pixel(shot, c * 8 + x, cursor_row * 8 + y)
                         for y in range(8) for x in range(8)) for c in range(6)]
            return cells == [True, True, True, True, False, False]
        wait_for('LIST on the line', listed)

        close_window(display, window)
        assert okbasic.wait(timeout=30) == 0, okbasic.stderr.read()
    finally:
        if okbasic and okbasic.poll() is None:
            okbasic.kill()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print('window ok')


main()
