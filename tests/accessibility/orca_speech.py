#!/usr/bin/env python3
"""Orca itself on the program: the speech it logs while a user tabs through the main window,
moves in the key list and chooses a list entry by keyboard. Usage: orca_speech.py QUINTL"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402

LINE_BUFFERED_ORCA = """
import builtins, runpy, shutil, sys
plain_open = builtins.open
def line_open(file, mode="r", *args, **kwargs):
    if mode == "w" and file == sys.argv[sys.argv.index("--debug-file") + 1]:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_open
sys.argv[0] = shutil.which("orca")
runpy.run_path(sys.argv[0], run_name="__main__")
"""

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?\[?\{")


class Orca:
    def __init__(self, s):
        self.s = s
        self.log = os.path.join(s.root, "orca-debug.log")
        prefs = os.path.join(s.root, "orca-prefs")
        os.makedirs(prefs)
        # Orca itself, with its debug file written a line at a time so that it can be read while
        # Orca runs.
        s.spawn(["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, "--replace", "-u", prefs,
                 "--debug-file", self.log], "orca.log")
        session.wait_for("Orca to start", lambda: "ORCA: Initialized" in self.text(), 120)
        self.mark = 0

    def text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        return [m.group(1) for m in SPEECH.finditer(self.text())]

    def since_mark(self):
        return self.spoken()[self.mark:]

    def set_mark(self):
        self.mark = len(self.spoken())

    def wait_said(self, what, pattern, deadline=30):
        rx = re.compile(pattern)
        return session.wait_for(
            what + " (said so far: %r)" % self.since_mark(),
            lambda: [t for t in self.since_mark() if rx.search(t)], deadline)


def main():
    exe = sys.argv[1]
    if not os.path.exists("/usr/bin/python3"):
        session.skip("no /usr/bin/python3 for Orca")
    session.need("Xvfb", "dbus-launch", "dbus-send", "openbox", "xdotool", "orca",
                 "/usr/libexec/at-spi-bus-launcher")
    with session.Session() as s:
        prefix = session.dos_prefix(s.root, {
            "WIN.INI": b"[windows]\r\nload=\r\nrun=\r\nbeep=yes\r\n[fonts]\r\nArial=ARIAL.FON\r\n",
            "EMPTY.INI": b"",
        })
        orca = Orca(s)
        program = s.start_program(exe, prefix, [r"C:\WINDOWS\WIN.INI"])
        win = s.window_id("INI Quintell")
        s.xdotool("windowactivate", "--sync", win)
        orca.wait_said("the window's title", r"INI Quintell")
        failures = []

        def expect(what, ok):
            print(("ok   " if ok else "FAIL ") + what)
            if not ok:
                failures.append(what)

        # A Tab through the window speaks each list with its chosen entry.
        heard = {}
        for _ in range(20):
            orca.set_mark()
            s.xdotool("key", "Tab")
            try:
                said = orca.wait_said("speech after Tab", r"^(?!tab ).", 15)
                # The entry follows the list's name as an utterance of its own.
                session.wait_for("the rest of it", lambda: len(orca.since_mark()) > 1
                                 and "combo box" not in orca.since_mark()[-1], 2)
            except AssertionError:
                pass
            said = [t for t in orca.since_mark() if t != "tab "]
            print("Tab:", said)
            if said and said[0].endswith(" combo box."):
                heard[said[0][:-len(" combo box.")]] = said[1:]
            if "Section" in heard:
                break
        for name, entry in (("Drive", "[-c-]"), ("File", "WIN.INI"), ("Section", "[fonts]")):
            expect("%s is spoken with %s (heard %r)" % (name, entry, heard.get(name)),
                   any(t.rstrip(".") == entry for t in heard.get(name, [])))

        # Down in the closed section list speaks the new entry.
        orca.set_mark()
        s.xdotool("key", "Down")
        try:
            orca.wait_said("the next section", r"^\[windows\]", 15)
            expect("Down speaks [windows]", True)
        except AssertionError as e:
            expect("Down speaks [windows]: %s" % e, False)

        program.terminate()
        if failures:
            sys.exit(1)


if __name__ == "__main__":
    main()
