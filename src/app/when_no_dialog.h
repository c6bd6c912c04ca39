#pragma once

#include <functional>

class QObject;

namespace app {

// Runs `action` now when no modal dialog is up, otherwise once the last one has closed
// (checked every 100 ms on the event loop). For requests from outside the window (a file
// handed over, the end of the session): while a dialog is up, the command that put it up is
// still running on the current file and must not find another one under it. Nothing runs
// when `context` is destroyed first.
void WhenNoDialogIsUp(QObject* context, std::function<void()> action);

}  // namespace app
