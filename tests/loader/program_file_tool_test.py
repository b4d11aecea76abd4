#!/usr/bin/env python3
"""okbasic --list and --convert against the files okbasic's own SAVE writes.

Usage: program_file_tool_test.py OKBASIC_BINARY. A program typed as plain text is loaded and
saved by okbasic in its three forms (SAVE "T", SAVE "P",P, SAVE "A",A); every form, and the
typed text, is converted to every form and back, and each result must equal SAVE's bytes.
A listing in UTF-8 converts as its PC characters would. Damaged files must give a message on
standard error and exit status 1.
"""
import os
import subprocess
import sys
import tempfile

# Keywords, line references, ELSE, the apostrophe, WHILE, numbers of every kind, and
# characters of the PC's set (e acute, a double bar) in strings, DATA and REM.
TYPED = (b'10 REM sample \x82\xcd\r\n'
         b'20 DEF FNA(X)=X*2: A=&H1F+&O17: B=1.5#: C=40000: D=1E+20\r\n'
         b'30 IF A>10 THEN 50 ELSE 40\r\n'
         b'40 PRINT "caf\x82 \xcd\xcd";FNA(3):GOTO100 \' jump\r\n'
         b'50 WHILE B<3: B=B+1: WEND: ON A GOSUB 100,110\r\n'
         b'60 DATA one,"two, three",\x82\r\n'
         b'100 PRINT USING "##.##";B: RETURN\r\n'
         b'110 END\r\n\x1a')

FORMS = {"ascii": "A.BAS", "tokenised": "T.BAS", "protected": "P.BAS"}
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(binary, folder, *arguments, stdin=b""):
    return subprocess.run([binary, *arguments], input=stdin, cwd=folder, capture_output=True,
                          timeout=60)


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


saved = {}
# The tokenised file each protected file was saved beside: BASIC cannot list a protected
# program, so what the forms of a protected file should be is what they are of its twin.
tokenised_twin = {}


def saves_of(binary, folder, data):
    """The three forms okbasic's own SAVE writes of the program file `data` once loaded."""
    if data[:1] == b"\xfe":
        check(data in tokenised_twin, "a protected file that SAVE did not write")
        data = tokenised_twin.get(data, b"")
    if data not in saved:
        with tempfile.TemporaryDirectory() as scratch:
            write(os.path.join(scratch, "IN.BAS"), data)
            result = run(binary, scratch,
                         stdin=b'LOAD "IN"\r\nSAVE "T"\r\nSAVE "P",P\r\nSAVE "A",A\r\n')
            check(result.returncode == 0, f"saving the forms: {result.stdout!r}")
            saved[data] = {form: read(os.path.join(scratch, name))
                           for form, name in FORMS.items()}
            tokenised_twin[saved[data]["protected"]] = saved[data]["tokenised"]
    return saved[data]


def saved_forms(binary, folder):
    """The typed program and the three forms SAVE gives of it, as files in `folder`."""
    write(os.path.join(folder, "TYPED.BAS"), TYPED)
    forms = saves_of(binary, folder, TYPED)
    for form, name in FORMS.items():
        write(os.path.join(folder, name), forms[form])
    return forms


def conversions(binary, folder, expected):
    """Each file to each form, and back to its own form: what SAVE gives of the file loaded."""
    sources = dict(FORMS, typed="TYPED.BAS")
    for source, name in sources.items():
        data = read(os.path.join(folder, name))
        for form in FORMS:
            out = os.path.join(folder, f"{source} to {form}.out")
            result = run(binary, folder, f"--convert={form}", "--unprotect", name, out)
            check(result.returncode == 0 and result.stdout == b"" and result.stderr == b"",
                  f"{source} to {form}: status {result.returncode}, {result.stderr!r}")
            converted = read(out) if os.path.exists(out) else b""
            check(converted == saves_of(binary, folder, data)[form],
                  f"{source} to {form} differs from SAVE's bytes")
            back_form = "ascii" if source == "typed" else source
            back = out + ".back"
            run(binary, folder, f"--convert={back_form}", "--unprotect", out, back)
            check(os.path.exists(back) and
                  read(back) == saves_of(binary, folder, converted)[back_form],
                  f"{source} to {form} and back to {back_form} differs from SAVE's bytes")
    # The two binary forms hold the same token text: through each other they come back whole.
    for there, back in (("protected", "tokenised"), ("tokenised", "protected")):
        run(binary, folder, f"--convert={there}", "--unprotect", FORMS[back], "ONE.BAS")
        run(binary, folder, f"--convert={back}", "--unprotect", "ONE.BAS", "TWO.BAS")
        check(read(os.path.join(folder, "TWO.BAS")) == expected[back],
              f"{back} through {there} and back is not the same file")


def listings(binary, folder, expected):
    listing = expected["ascii"][:-1].replace(b"\r", b"")
    for form, name in FORMS.items():
        arguments = ["--list", name] + (["--unprotect"] if form == "protected" else [])
        result = run(binary, folder, *arguments)
        check(result.returncode == 0 and result.stdout == listing,
              f"--list of the {form} form: {result.stdout!r}")
    utf8 = run(binary, folder, "--list", "--utf8", "T.BAS").stdout.decode("utf-8")
    check('40 PRINT "caf\u00e9 \u2550\u2550";FNA(3):GOTO 100 \' jump\n' in utf8,
          f"--list --utf8: {utf8!r}")


def utf8_text(binary, folder, expected):
    """--convert --utf8 reads a text program written in UTF-8, as pasted from elsewhere."""
    cp437 = b'10 PRINT "\x01\x03\x1b\xb0\xcd\x82"\r\n20 REM \xc9\xcd\xbb\r\n'
    write(os.path.join(folder, "PC.BAS"), cp437)
    write(os.path.join(folder, "WEB.TXT"), b"\xef\xbb\xbf" + cp437.decode("latin-1").translate(
        {ord(c): g for c, g in zip("\x01\x03\x1b\xb0\xcd\x82\xc9\xbb", "☺♥←░═é╔╗")}
    ).encode("utf-8").replace(b"\r\n", b"\n"))
    run(binary, folder, "--convert=tokenised", "PC.BAS", "FROMPC.BAS")
    result = run(binary, folder, "--convert=tokenised", "--utf8", "WEB.TXT", "FROMWEB.BAS")
    check(result.returncode == 0 and
          read(os.path.join(folder, "FROMWEB.BAS")) == read(os.path.join(folder, "FROMPC.BAS")),
          f"--convert --utf8 of a UTF-8 listing: {result.stderr!r}")
    write(os.path.join(folder, "EURO.TXT"), '10 PRINT "5 €"\n'.encode("utf-8"))
    result = run(binary, folder, "--convert=ascii", "--utf8", "EURO.TXT", "EURO.BAS")
    check(result.returncode == 1 and b"U+20AC" in result.stderr and
          not os.path.exists(os.path.join(folder, "EURO.BAS")),
          f"--utf8 with a character the PC lacks: {result.stderr!r}")


def refusals(binary, folder, expected):
    tokenised = expected["tokenised"]
    cases = {
        "cut short": tokenised[: len(tokenised) // 2],
        "empty": b"",
        "noise after a tokenised marker": b"\xff" + bytes(range(7, 250)),
        "noise after a protected marker": b"\xfe" + bytes(range(250, 0, -3)),
        "a line without a number": b"10 PRINT 1\r\nPRINT 2\r\n",
        "a memory image": b"\xfd\x00\x10\x00\x00\x02\x00AB\x1a",
    }
    for what, data in cases.items():
        write(os.path.join(folder, "BAD.BAS"), data)
        for arguments in (["--list", "BAD.BAS"], ["--convert=ascii", "BAD.BAS", "OUT.BAS"]):
            result = run(binary, folder, *arguments)
            check(result.returncode == 1 and result.stdout == b"" and
                  result.stderr.startswith(b"okbasic: BAD.BAS: "),
                  f"{what}, {arguments[0]}: status {result.returncode}, {result.stderr!r}")
    for arguments, text in ((["--list", "P.BAS"], b"protected"),
                            (["--convert=ascii", "P.BAS", "OUT.BAS"], b"protected"),
                            (["--list", "MISSING.BAS"], b"MISSING.BAS"),
                            (["--list", "."], b"folder")):
        result = run(binary, folder, *arguments)
        check(result.returncode == 1 and text in result.stderr and result.stdout == b"",
              f"{arguments}: status {result.returncode}, {result.stderr!r}")
    check(not os.path.exists(os.path.join(folder, "OUT.BAS")), "a refused conversion wrote OUT.BAS")


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        expected = saved_forms(binary, folder)
        check(expected["protected"][0] == 0xFE and expected["tokenised"][0] == 0xFF and
              len(expected["protected"]) == len(expected["tokenised"]) and
              expected["protected"][1:-1] != expected["tokenised"][1:-1],
              "the protected form is not the tokenised one scrambled")
        for step in (conversions, listings, utf8_text, refusals):
            step(binary, folder, expected)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
