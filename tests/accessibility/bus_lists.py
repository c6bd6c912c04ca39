#!/usr/bin/env python3
"""The main window as the AT-SPI bus gives it to any screen reader: the five lists (role, name,
the chosen entry as text where the box shows it, the dropped list as child, states, the text
event a key sends, the opened list's entry in its place), the painted captions as labels related to their controls, and one status
notification for each command. Usage: bus_lists.py QUINTL"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402


def main():
    exe = sys.argv[1]
    session.need(*session.DESKTOP)
    with session.Session() as s:
        prefix = session.dos_prefix(s.root, {
            "WIN.INI": b"[windows]\r\nload=\r\nrun=\r\n[fonts]\r\nArial=ARIAL.FON\r\n",
            "EMPTY.INI": b"",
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

            # Placed where the box shows it, for a reader's review of the window.
            t = c.queryText()
            x, y, w, h = t.getRangeExtents(0, t.characterCount, pyatspi.DESKTOP_COORDS)
            bx, by, bw, bh = c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            expect("%s's entry lies inside the box (%r in %r)" % (name, (x, y, w, h),
                                                                  (bx, by, bw, bh)),
                   w > 0 and h > 0 and bx <= x and x + w <= bx + bw
                   and by <= y and y + h <= by + bh)

        # The captions the window paints, each a label for its control, above it.
        labels = pyatspi.findAllDescendants(
            application, lambda o: o.getRole() == pyatspi.ROLE_LABEL)

        def related(o, kind):
            return [r.getTarget(i) for r in o.getRelationSet() if r.getRelationType() == kind
                    for i in range(r.getNTargets())]

        def top(o):
            return o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[1]
        path = [o for o in labels if o.name == r"C:\WINDOWS\WIN.INI"]
        original = [o for o in labels if o.name == "ARIAL.FON"]
        edit = pyatspi.findAllDescendants(
            application, lambda o: o.getRole() == pyatspi.ROLE_TEXT
            and o.name == "New Entry String/Value")
        controls = {"Current Path/Filename": path, "Section": [lists["Section"]],
                    "Keyname": [lists["Keyname"]], "Original Entry String/Value": original,
                    "New Entry String/Value": edit}
        for caption, control in controls.items():
            found = [o for o in labels if o.name == caption]
            expect("the caption %r is a label" % caption, len(found) == 1)
            expect("%r has its control" % caption, len(control) == 1)
            if len(found) != 1 or len(control) != 1:
                continue
            expect("%r is the label for its control" % caption,
                   related(found[0], pyatspi.RELATION_LABEL_FOR) == control)
            expect("the control is labelled by %r" % caption,
                   related(control[0], pyatspi.RELATION_LABELLED_BY) == found)
            expect("%r stands above its control" % caption, top(found[0]) < top(control[0]))

        # A key that changes a closed list sends its new entry as an insertion; the keys read
        # in show two statuses, announced once, with the last.
        inserted = []
        listener = lambda e: inserted.append((e.source.name, e.any_data))  # noqa: E731
        pyatspi.Registry.registerEventListener(listener, "object:text-changed:insert")
        shown = []

        def showing(e):
            if e.source.getRole() == pyatspi.ROLE_NOTIFICATION and e.detail1:
                shown.append(e.source.name)
        pyatspi.Registry.registerEventListener(showing, "object:state-changed:showing")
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
        try:
            session.wait_for("the status notification", lambda: heard() and shown, 20)
        except AssertionError:
            pass
        # Time for a second one, were there one.
        end = time.monotonic() + 1.5
        while time.monotonic() < end:
            heard()
            time.sleep(0.05)
        expect("one notification for the command, with its last status (%r)" % shown,
               shown == ["Ready... Please continue."])
        pyatspi.Registry.deregisterEventListener(listener, "object:text-changed:insert")
        pyatspi.Registry.deregisterEventListener(showing, "object:state-changed:showing")

        # The opened list: after the list, the focus goes to the current entry, which a reader
        # finds in its place among the entries by index and count, selected and focused.
        focused = []

        def focus(e):
            if e.detail1 and e.source.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_LIST):
                focused.append(e.source)
        pyatspi.Registry.registerEventListener(focus, "object:state-changed:focused")
        files = lists["File"]
        files.queryComponent().grabFocus()
        session.wait_for("the file list's focus",
                         lambda: files.getState().contains(pyatspi.STATE_FOCUSED), 20)
        s.open_list()

        def item_focused():
            heard()
            roles = [o.getRole() for o in focused]
            return (pyatspi.ROLE_LIST in roles
                    and roles[-1] == pyatspi.ROLE_LIST_ITEM
                    and roles.index(pyatspi.ROLE_LIST) < len(roles) - 1)
        try:
            session.wait_for("the focus on the entry after the list's",
                             item_focused, 20)
            item = focused[-1]
            names = sorted((f for f in os.listdir(os.path.join(prefix, "drive_c", "WINDOWS"))
                            if f.upper().endswith(".INI")), key=str.lower)
            states = item.getState()
            expect("the focus goes to WIN.INI (%r)" % item.name, item.name == "WIN.INI")
            expect("WIN.INI is entry %d of %d (%d of %d)" % (
                names.index("WIN.INI") + 1, len(names), item.getIndexInParent() + 1,
                item.parent.childCount),
                item.getIndexInParent() == names.index("WIN.INI")
                and item.parent.childCount == len(names))
            expect("the list's first entry is EMPTY.INI", item.parent[0].name == "EMPTY.INI")
            expect("WIN.INI is selectable, selected and focused",
                   all(states.contains(x) for x in (pyatspi.STATE_SELECTABLE,
                                                   pyatspi.STATE_SELECTED,
                                                   pyatspi.STATE_FOCUSED)))
        except AssertionError as e:
            expect("the open list focuses its entry: %s" % e, False)
        pyatspi.Registry.deregisterEventListener(focus, "object:state-changed:focused")
        s.xdotool("key", "Escape")
        if failures:
            sys.exit(1)


if __name__ == "__main__":
    main()
