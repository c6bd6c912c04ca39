#!/usr/bin/env python3
"""Orca itself on the two questions about a typed value: the question before it is dropped and
the one before a save over a value another program changed. Each is read on opening with its
title and text, and F1 in it opens the help at its topic. Usage: orca_value_questions.py QUINTL"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
from orca_speech import Orca  # noqa: E402

WIN_INI = b"[windows]\r\nload=\r\nrun=\r\nbeep=yes\r\n"


def main():
    exe = sys.argv[1]
    if not os.path.exists("/usr/bin/python3"):
        session.skip("no /usr/bin/python3 for Orca")
    session.need("Xvfb", "dbus-launch", "dbus-send", "openbox", "xdotool", "orca",
                 "/usr/libexec/at-spi-bus-launcher")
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
                       title in said)
            except AssertionError as e:
                expect("%s is read with its text: %s" % (what, e), False)

        def f1_opens(what, topic):
            orca.set_mark()
            s.xdotool("key", "F1")
            try:
                session.wait_for("the help window", lambda: windows("^INI Quintell Help$"), 20)
                orca.wait_said("the topic's title", topic, 20)
                expect("F1 in %s opens the help at %r (heard %r)"
                       % (what, topic, orca.since_mark()), True)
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
        f1_opens("the unsaved-value question", r"^Unsaved Value")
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
        f1_opens("the value-changed question", r"^Value Changed on Disk")
        orca.set_mark()
        s.xdotool("key", "Escape")

        program.terminate()
        if failures:
            sys.exit(1)


if __name__ == "__main__":
    main()
