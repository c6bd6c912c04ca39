#pragma once

// What assistive technology learns about the program's own widgets. Qt describes its standard
// widgets itself; the bitmap button and the status strip draw everything they show, so without
// these interfaces a screen reader would meet two nameless, actionless panes.
//
// - BitButton: a push button named by its description, with the press action (it fires the
//   command as a click does, while the button is enabled) and its enabled, focused and
//   pressed states.
// - StatusBar: a status bar whose name is the text it shows, message and prompt; its
//   accessible description says what it is. A change of text is announced as a change of name.
// - MessageDialog: an alert, as the system's message box is, so that a screen reader reads its
//   title line and message as it opens.

namespace ui {

// Makes Qt build these interfaces. Idempotent; the widgets' constructors
// call it, so nothing else needs to.
void InstallAccessibleWidgets();

}  // namespace ui
