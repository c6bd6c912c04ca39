#!/usr/bin/env python3
"""Orca itself on the two questions about a typed value: the question before it is dropped and
the one before a save over a value another program changed. Each is read on opening with its
title and text, and F1 in it opens the help at its topic. Usage: orca_value_questions.py QUINTL"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import orca_speech  # noqa: E402

# An utterance may run over several lines of the log: the value question's text has line breaks.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{", re.S)


class Orca(orca_speech.Orca):
    def spoken(self):
        return [m.group(1) for m in SPEECH.finditer(self.text()) if not m.group(1).endswith(" ")]


WIN_INI = b"[windows]\r\nload=\r\nrun=\r\nbeep=yes\r\n"


def main():
    exe = sys.argv[1]
    session.need_orca()
    with session.Session() as s:
        prefix = session.dos_prefix(s.root, {"WIN.INI": WIN_INI})
        win_ini = os.path.join(prefix, "drive_c", "WINDOWS", "WIN.INI")
        orca = Orca(s)
        program = s.start_program(exe, prefix, [r"C:\WINDOWS\WIN.INI"])
        s.xdotool("windowactivate", "--sync", s.window_id("INI Quintell"))
        orca.wait_said("the window's title", r"INI Quintell")
        orca.wait_said("the first list", r"^Drive combo box\.$", 20)
        failures = []

        def expect(what, ok):
            print(("ok   " if ok else "FAIL ") + what)
            if not ok:
                failures.append(what)

        def windows(name):
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               env=s.env, capture_output=True, text=True)
            return r.stdout.split()

        def tab_to(key, said_first):
            for _ in range(25):
                orca.set_mark()
                s.xdotool("key", key)
                said = orca.wait_said("speech after " + key, r"(push button|combo box|text)\.?$",
                                      15)
                if said[0].startswith(said_first):
                    return True
            return False

        def read_on_opening(what, title, text):
            try:
                orca.wait_said(what, text, 20)
                said = " ".join(orca.since_mark())
                print(what + ":", orca.since_mark())
                expect("%s is read with its title and text (heard %r)" % (what, said),
                       title in said and re.search(text, said))
            except AssertionError as e:
                expect("%s is read with its text: %s" % (what, e), False)

        def help_controls_named():
            # As any reader gets them: every control of the help window on the bus, the search
            # field's clear button among them, has a name; the topic's text, a label whose name
            # Orca would speak instead of its text, is read by its text.
            os.environ.update(DISPLAY=s.env["DISPLAY"],
                              DBUS_SESSION_BUS_ADDRESS=s.env["DBUS_SESSION_BUS_ADDRESS"])
            try:
                import pyatspi
            except ImportError:
                print("skipped: the help window on the bus: python3-pyatspi is not installed")
                return

            def frame():
                for a in pyatspi.Registry.getDesktop(0):
                    if a is not None and a.name == "QUINTL":
                        for w in a:
                            if w is not None and w.name == "INI Quintell Help":
                                return w
                return None
            roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
                     pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
            controls = pyatspi.findAllDescendants(session.wait_for("the help on the bus", frame),
                                                  lambda o: o.getRole() in roles)
            def said(o):
                if o.name:
                    return o.name
                text = o.queryText() if "Text" in pyatspi.listInterfaces(o) else None
                return text.getText(0, min(text.characterCount, 40)) if text else ""
            seen = [(o.getRoleName(), said(o)) for o in controls]
            print("help window on the bus:", seen)
            expect("every control of the help window has a name on the bus (%r)" % seen,
                   len(seen) >= 8 and all(name for _, name in seen)
                   and ("push button", "Clear the search field") in seen)

        def f1_opens(what, topic, also=None):
            orca.set_mark()
            s.xdotool("key", "F1")
            try:
                session.wait_for("the help window", lambda: windows("^INI Quintell Help$"), 20)
                # The topic's text, which opens with the message as it quotes it.
                orca.wait_said("the topic", topic, 20)
                expect("F1 in %s opens the help at %r (heard %r)"
                       % (what, topic, orca.since_mark()), True)
                if also:
                    also()
            except AssertionError as e:
                expect("F1 in %s opens the help at its topic: %s" % (what, e), False)
            # Escape closes the help; the question waits for its answer.
            help_windows = windows("^INI Quintell Help$")
            if help_windows:
                s.xdotool("windowactivate", "--sync", help_windows[0])
                s.xdotool("key", "Escape")
                session.wait_for("the help to close", lambda: not windows("^INI Quintell Help$"),
                                 20)

        # A value typed, then another key chosen: the unsaved-value question.
        expect("Tab reaches the new value", tab_to("Tab", "New Entry String/Value"))
        s.xdotool("key", "ctrl+a")
        s.xdotool("type", "9")
        expect("Shift+Tab reaches the key list", tab_to("shift+Tab", "Keyname combo box"))
        orca.set_mark()
        s.xdotool("key", "Down")
        read_on_opening("the unsaved-value question", "Unsaved Value",
                        r"Save the changed value of load\?")
        f1_opens("the unsaved-value question", r'^"Save the changed value of KEY\?"',
                 help_controls_named)
        # Cancel keeps the value and the key.
        s.xdotool("key", "Escape")

        # The value saved while another program writes the key: the question before the save.
        expect("Tab reaches Save", tab_to("Tab", "Save the new value push button"))
        orca.set_mark()
        s.xdotool("key", "space")
        orca.wait_said("the save confirmation", r"Ready to make selected changes", 20)
        with open(win_ini, "wb") as f:
            f.write(WIN_INI.replace(b"load=", b"load=other.exe"))
        orca.set_mark()
        s.xdotool("key", "Return")
        read_on_opening("the value-changed question", "Value Changed on Disk",
                        r"Another program changed the value of load")
        f1_opens("the value-changed question",
                 r'^"Another program changed the value of KEY since it was read\."')
        orca.set_mark()
        s.xdotool("key", "Escape")

        program.terminate()
        if failures:
            sys.exit(1)


if __name__ == "__main__":
    main()
