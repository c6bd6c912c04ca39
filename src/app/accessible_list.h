#pragma once

#include <QString>

namespace app {

// What assistive technology learns about a DropDownList: a combo box named by its caption
// (the list's accessible name, "Drive" or "Section"), with the chosen entry as its value, the
// dropped list as its one child, its expanded or collapsed state, and the action that drops
// or closes the list. Qt's own combo box interface would give the chosen entry as the name on
// this platform, so the caption would never be read.
//
// The chosen entry is also the box's text, selected while the box has the focus, and a change
// of it is sent as a text update (see NotifyShownEntry), so that a screen reader speaks the
// entry on focus and when a key changes the closed list.
//
// Makes Qt build this interface for every DropDownList. Idempotent; the list's constructor
// calls it.
void InstallAccessibleList();

class DropDownList;
// Tells assistive technology that the closed list now shows `now` instead of `before`.
void NotifyShownEntry(DropDownList* list, const QString& before, const QString& now);
// Tells assistive technology that the dropped list has the focus on its current entry.
void NotifyOpened(DropDownList* list);

}  // namespace app
