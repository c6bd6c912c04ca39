#!/usr/bin/env python3
"""The five lists as the AT-SPI bus gives them to any screen reader: role, name, the chosen
entry as text, the dropped list as child, states, and the text event a key sends.
Usage: bus_lists.py QUINTL"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402


def main():
    exe = sys.argv[1]
    session.need("Xvfb", "dbus-launch", "dbus-send", "openbox", "xdotool",
                 "/usr/libexec/at-spi-bus-launcher")
    with session.Session() as s:
        prefix = session.dos_prefix(s.root, {
            "WIN.INI": b"[windows]\r\nload=\r\nrun=\r\n[fonts]\r\nArial=ARIAL.FON\r\n",
        })
        # pyatspi reads the bus from the environment of its own process.
        os.environ.update(DISPLAY=s.env["DISPLAY"],
                          DBUS_SESSION_BUS_ADDRESS=s.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            import pyatspi
        except ImportError:
            session.skip("python3-pyatspi is not installed")
        s.start_program(exe, prefix, [r"C:\WINDOWS\WIN.INI"])
        win = s.window_id("INI Quintell")
        s.xdotool("windowactivate", "--sync", win)

        def app():
            desktop = pyatspi.Registry.getDesktop(0)
            for a in desktop:
                if a is not None and a.name == "QUINTL":
                    return a
            return None
        application = session.wait_for("the program on the bus", app)

        def combos():
            found = pyatspi.findAllDescendants(
                application, lambda o: o.getRole() == pyatspi.ROLE_COMBO_BOX)
            return found if len(found) == 5 else None
        lists = {c.name: c for c in session.wait_for("five combo boxes", combos)}
        failures = []

        def expect(what, ok):
            print(("ok   " if ok else "FAIL ") + what)
            if not ok:
                failures.append(what)

        def entry(c):
            t = c.queryText()
            return t.getText(0, t.characterCount)

        expect("the lists are named by their captions (%r)" % sorted(lists),
               sorted(lists) == ["Directory", "Drive", "File", "Keyname", "Section"])
        want = {"Drive": "[-c-]", "File": "WIN.INI", "Section": "[fonts]", "Keyname": "Arial"}
        for name, shown in want.items():
            c = lists.get(name)
            if c is None:
                continue
            session.wait_for(name + "'s entry", lambda: entry(c) == shown, 20)
            states = c.getState()
            expect("%s gives its entry %r as text" % (name, shown), entry(c) == shown)
            expect("%s has one child, a list" % name,
                   c.childCount == 1 and c[0].getRole() == pyatspi.ROLE_LIST)
            expect("%s is collapsed, focusable, expandable" % name,
                   states.contains(pyatspi.STATE_COLLAPSED)
                   and states.contains(pyatspi.STATE_FOCUSABLE)
                   and states.contains(pyatspi.STATE_EXPANDABLE))

        # A key that changes a closed list sends its new entry as an insertion.
        inserted = []
        listener = lambda e: inserted.append((e.source.name, e.any_data))  # noqa: E731
        pyatspi.Registry.registerEventListener(listener, "object:text-changed:insert")
        section = lists["Section"]
        section.queryComponent().grabFocus()
        session.wait_for("the section list's focus",
                         lambda: section.getState().contains(pyatspi.STATE_FOCUSED), 20)
        sel = section.queryText()
        expect("the focused list's entry is selected",
               sel.getNSelections() == 1 and sel.getSelection(0) == (0, len("[fonts]")))
        s.xdotool("key", "Down")

        from gi.repository import GLib

        def heard():
            while GLib.MainContext.default().iteration(False):
                pass
            return ("Section", "[windows]") in inserted
        try:
            session.wait_for("the insertion", heard, 20)
            expect("Down sends [windows] as the section list's text", True)
        except AssertionError:
            expect("Down sends [windows] as the section list's text (%r)" % inserted, False)
        pyatspi.Registry.deregisterEventListener(listener, "object:text-changed:insert")
        if failures:
            sys.exit(1)


if __name__ == "__main__":
    main()
