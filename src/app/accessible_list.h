#pragma once

namespace app {

// What assistive technology learns about a DropDownList: a combo box named by its caption
// (the list's accessible name, "Drive" or "Section"), with the chosen entry as its value, the
// dropped list as its one child, its expanded or collapsed state, and the action that drops
// or closes the list. Qt's own combo box interface would give the chosen entry as the name on
// this platform, so the caption would never be read.
//
// Makes Qt build this interface for every DropDownList. Idempotent; the list's constructor
// calls it.
void InstallAccessibleList();

}  // namespace app
