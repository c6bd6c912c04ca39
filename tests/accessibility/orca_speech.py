#!/usr/bin/env python3
"""Orca itself on the program: the speech it logs while a user tabs through the main window,
reviews it line by line (flat review, desktop keys), moves in the key list, opens a list and
chooses an entry by keyboard, hears the cautions the status line shows and saves a changed
value. Orca speaks the place of a list entry ("3 of 4.") only when its user setting "speak
position in list" (enablePositionSpeaking) is on: this session has it on. Usage:
orca_speech.py QUINTL"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402

LINE_BUFFERED_ORCA = """
import builtins, shutil, sys
plain_open = builtins.open
def line_open(file, mode="r", *args, **kwargs):
    if mode == "w" and file == sys.argv[sys.argv.index("--debug-file") + 1]:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_open
sys.argv[0] = shutil.which("orca")
# Orca refuses to start, or with --replace kills, every other process named orca of the same
# user, whatever its session: other tests' Orcas on buses of their own are none of its business,
# and this one keeps the name python3, so that theirs leave it alone too.
with plain_open(sys.argv[0], encoding="utf-8") as f:
    source = f.read().replace("def otherOrcas():", "def otherOrcas():\\n    return []\\n\\ndef _all():")
source = source.replace("setProcessName('orca')", "pass")
exec(compile(source, sys.argv[0], "exec"), {"__name__": "__main__", "__file__": sys.argv[0]})
"""

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?\[?\{")


class Orca:
    def __init__(self, s):
        self.s = s
        self.log = os.path.join(s.root, "orca-debug.log")
        prefs = os.path.join(s.root, "orca-prefs")
        os.makedirs(prefs)
        # A user who asked for the place of list entries.
        with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as f:
            f.write("import orca.settings\norca.settings.enablePositionSpeaking = True\n")
        # Orca itself, with its debug file written a line at a time so that it can be read while
        # Orca runs.
        s.spawn(["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, "-u", prefs,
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
        # Without its key echo ("tab ", "left shift "), which ends in a blank.
        return [m.group(1) for m in SPEECH.finditer(self.text()) if not m.group(1).endswith(" ")]

    def since_mark(self):
        return self.spoken()[self.mark:]

    def set_mark(self):
        self.mark = len(self.spoken())

    def lines(self, keys, deadline=3):
        """What Orca says for each key in turn, until a key says nothing."""
        said = []
        for key in keys:
            self.set_mark()
            self.s.xdotool("key", key)
            try:
                self.wait_said("the line", r".", deadline)
                # A line is one utterance; a moment for anything after it.
                time.sleep(0.3)
            except AssertionError:
                break
            said.append(" ".join(self.since_mark()))
        return said

    def wait_said(self, what, pattern, deadline=30):
        rx = re.compile(pattern)
        return session.wait_for(
            what + " (said so far: %r)" % self.since_mark(),
            lambda: [t for t in self.since_mark() if rx.search(t)], deadline)


def main():
    exe = sys.argv[1]
    session.need_orca()
    with session.Session() as s:
        prefix = session.dos_prefix(s.root, {
            "WIN.INI": b"[windows]\r\nload=\r\nrun=\r\nbeep=yes\r\n[fonts]\r\nArial=ARIAL.FON\r\n",
            "EMPTY.INI": b"",
            # Last in the file list.
            "ZDUP.INI": b"[a]\r\nk=1\r\n[a]\r\nk=2\r\n",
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

        def expect_said(what, heard, pattern, deadline):
            """`what` holds when Orca says `pattern` within `deadline` seconds."""
            try:
                orca.wait_said(heard, pattern, deadline)
                expect(what, True)
            except AssertionError as e:
                expect("%s: %s" % (what, e), False)

        # At start the focus is on the first list with an entry, not on the window alone.
        expect_said("the focus starts on the Drive list",
                    "the first list", r"^Drive combo box\.$", 20)

        # The caution the start-up shows, heard although the focus is on the list.
        expect_said("the WIN.INI caution is announced at start",
                    "the WIN.INI caution",
                    r"^Caution: Windows WIN\.INI file loaded\.\.\. Exercise care when "
                    r"editing\.$", 15)

        # Flat review, from the focused list's line down to the status line: each caption on
        # its own line above its control, the lists with their entries.
        lines = orca.lines(["KP_Up"] + ["KP_Page_Up"] * 16)
        print("Flat review:", lines)

        def below(caption, pattern):
            at = [i for i, t in enumerate(lines) if t == caption]
            return bool(at) and at[0] + 1 < len(lines) and re.match(pattern, lines[at[0] + 1])
        for caption, pattern in (("Current Path/Filename", r"C:\\WINDOWS\\WIN\.INI\b"),
                                 ("Section", r"\[fonts\] "),
                                 ("Keyname", r"Arial "),
                                 ("Original Entry String/Value", r"ARIAL\.FON$"),
                                 ("New Entry String/Value", r"ARIAL\.FON ")):
            expect("flat review reads %r, then %r" % (caption, pattern), below(caption, pattern))
        expect("flat review reads the status line last",
               bool(lines) and lines[-1].startswith("Caution: Windows WIN.INI file loaded"))

        # A Tab through the window speaks each list with its chosen entry.
        heard = {}
        for _ in range(20):
            orca.set_mark()
            s.xdotool("key", "Tab")
            try:
                said = orca.wait_said("speech after Tab", r".", 15)
                # The entry follows the list's name as an utterance of its own.
                session.wait_for("the rest of it", lambda: len(orca.since_mark()) > 1
                                 and "combo box" not in orca.since_mark()[-1], 2)
            except AssertionError:
                pass
            said = orca.since_mark()
            print("Tab:", said)
            if any(t == "Section combo box." for t in said):
                break
        # Each list's name, then its entry as an utterance of its own.
        everything = orca.spoken()
        for i, t in enumerate(everything):
            if t.endswith(" combo box."):
                heard.setdefault(t[:-len(" combo box.")], everything[i + 1:i + 2])
        for name, entry in (("Drive", "[-c-]"), ("File", "WIN.INI"), ("Section", "[fonts]")):
            expect("%s is spoken with %s (heard %r)" % (name, entry, heard.get(name)),
                   any(t.rstrip(".") == entry for t in heard.get(name, [])))

        # Down in the closed section list speaks the new entry.
        orca.set_mark()
        s.xdotool("key", "Down")
        expect_said("Down speaks [windows]",
                    "the next section", r"^\[windows\]", 15)
        # The section's keys are read in, and the status line says so without moving the focus.
        expect_said("the status is announced",
                    "the status", r"^Ready\.\.\. Please continue\.", 15)

        # Back to the file list, and EMPTY.INI chosen by keyboard: its format error is read
        # with its text, once.
        for _ in range(10):
            orca.set_mark()
            s.xdotool("key", "shift+Tab")
            said = orca.wait_said("speech after Shift+Tab", r"(push button|combo box)\.$", 15)
            if said[0] == "File combo box.":
                break
        windows_dir = os.path.join(prefix, "drive_c", "WINDOWS")
        files = sorted((f for f in os.listdir(windows_dir) if f.upper().endswith(".INI")),
                       key=str.lower)
        place = "%d of %d." % (files.index("WIN.INI") + 1, len(files))
        orca.set_mark()
        s.open_list()
        try:
            orca.wait_said("the place", r"^\d+ of \d+\.$", 15)
        except AssertionError:
            pass
        said = orca.since_mark()
        print("Alt+Down:", said)
        expect("the open list names WIN.INI and its place %r (heard %r)" % (place, said),
               said[-2:] == ["WIN.INI.", place])
        # Orca's "where am I" (the keypad's Enter) names the entry and its place whatever the
        # setting, and chooses nothing: the list stays open.
        orca.set_mark()
        s.xdotool("key", "KP_Enter")
        try:
            orca.wait_said("where am I", r"^\d+ of \d+\.$", 15)
            time.sleep(1)
        except AssertionError:
            pass
        said = orca.since_mark()
        print("Where am I:", said)
        expect("where am I in the open list says WIN.INI, %r and chooses nothing (heard %r)"
               % (place, said), "WIN.INI." in said and place in said
               and not any(t.startswith("File combo box") or t.startswith("Caution") for t in said))
        orca.set_mark()
        s.xdotool("key", "Home")
        orca.wait_said("the first file", r"EMPTY\.INI", 15)
        try:
            orca.wait_said("the place", r"^1 of %d\.$" % len(files), 5)
            expect("Home in the open list speaks EMPTY.INI, 1 of %d" % len(files), True)
        except AssertionError as e:
            expect("Home in the open list speaks EMPTY.INI, 1 of %d: %s" % (len(files), e), False)
        orca.set_mark()
        s.xdotool("key", "Return")
        try:
            orca.wait_said("the format error", r"Format Error", 20)
            said = " ".join(orca.since_mark())
            print("Dialog:", orca.since_mark())
            expect("the error is read with its text (heard %r)" % said,
                   "does not contain any recognized .INI sections" in said)
        except AssertionError as e:
            expect("the format error is read: %s" % e, False)
        # The message box carries the program's name, as the main window does.
        def windows():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^INI Quintell$"],
                               env=s.env, capture_output=True, text=True)
            return r.stdout.split()
        session.wait_for("the message box's window", lambda: len(windows()) >= 2, 20)
        orca.set_mark()
        s.xdotool("key", "Return")
        try:
            session.wait_for("the message box to close", lambda: len(windows()) == 1, 20)
            expect("one keyboard choice shows the error once", True)
        except AssertionError:
            expect("one keyboard choice shows the error once (%d windows left after closing it)"
                   % len(windows()), False)
        # Keys go to the main window only once it is active again; before, Alt+Down would open
        # its menu.
        try:
            orca.wait_said("the main window again", r"^INI Quintell frame\.$", 15)
        except AssertionError:
            pass

        # The last file, whose section appears twice.
        orca.set_mark()
        s.open_list()
        orca.wait_said("the open list", r"\.INI", 15)
        s.xdotool("key", "End")
        orca.wait_said("the last file", r"ZDUP\.INI", 15)
        orca.set_mark()
        s.xdotool("key", "Return")
        orca.wait_said("the file list again", r"^ZDUP\.INI", 20)
        # Its caution, heard while the focus stays on the file list.
        expect_said("the duplicates caution is announced",
                    "the duplicates caution", r"^Caution: more than one section \[a\]"
                    r"\.\.\. Programs read the first one\.$", 15)

        # Another program writes the file: the caution says so, the focus stays.
        orca.set_mark()
        with open(os.path.join(windows_dir, "ZDUP.INI"), "wb") as f:
            f.write(b"[a]\r\nk=1\r\n[a]\r\nk=2\r\n[b]\r\nm=3\r\n")
        expect_said("the file-changed caution is announced",
                    "the file-changed caution", r"^Caution: file changed by another "
                    r"program\.\.\. Lists and value read again\.$", 15)

        # A changed value saved: the confirmation is read with its question.
        for _ in range(20):
            orca.set_mark()
            s.xdotool("key", "Tab")
            said = orca.wait_said("speech after Tab", r"(push button|combo box|text)\.?$", 15)
            if said[0].startswith("New Entry String/Value"):
                break
        s.xdotool("key", "ctrl+a")
        s.xdotool("type", "9")
        # The edited value in flat review, below its caption.
        time.sleep(0.5)
        lines = orca.lines(["KP_Up", "KP_Home"])
        print("Flat review of the edit:", lines)
        expect("flat review reads the edited value, its caption above (heard %r)" % lines,
               len(lines) == 2 and lines[0].startswith("9 ")
               and lines[1] == "New Entry String/Value")
        for _ in range(5):
            orca.set_mark()
            s.xdotool("key", "Tab")
            said = orca.wait_said("speech after Tab", r"push button\.$", 15)
            if said[0] == "Save the new value push button.":
                break
        orca.set_mark()
        s.xdotool("key", "space")
        try:
            orca.wait_said("the confirmation", r"Ready to make selected changes", 20)
            said = " ".join(orca.since_mark())
            print("Confirmation:", orca.since_mark())
            expect("the confirmation is read with its title and question (heard %r)" % said,
                   "Confirmation" in said and "ZDUP.INI file" in said)
            # The status the save shows first, read before the dialog that follows it.
            expect("the pending status is announced before the confirmation",
                   orca.since_mark()[0] == "Changes pending to ZDUP.INI... Awaiting confirmation.")
        except AssertionError as e:
            expect("the confirmation is read with its question: %s" % e, False)

        program.terminate()
        if failures:
            sys.exit(1)


if __name__ == "__main__":
    main()
