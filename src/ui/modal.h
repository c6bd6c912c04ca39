#pragma once

#include <functional>

class QDialog;

namespace ui {

// Every modal dialog of the program runs through here. The answer is the id of the button that
// closed the dialog: 1 for OK, YES or RETRY, 2 for CANCEL, NO or Escape; 2 as well when the
// dialog could not run.
int ExecModal(QDialog& dialog);

// A stand-in for the user. While one is installed, ExecModal hands it the dialog instead of
// running a nested loop, and returns what it answers. The handler runs with the dialog set up
// and shown. Installing an empty handler puts the real loop back.
//
// On the offscreen platform there is nobody to answer a dialog, so ExecModal without a handler
// stops the program with a message naming the dialog rather than waiting forever.
using ModalHandler = std::function<int(QDialog&)>;
void SetModalHandler(ModalHandler handler);

}  // namespace ui
