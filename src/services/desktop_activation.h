#pragma once

#include <QByteArray>

class QWidget;

namespace services {

// The display and the start-up feedback, as one copy hands over to another: which display a
// copy shows its windows on, and how the running copy completes another copy's start-up.

// The display this copy's windows go to, as the platform and its display name: "xcb :0",
// "wayland wayland-0". The screen number of an X display is left out (":0.1" is ":0"). Needs
// the window system started.
QByteArray DisplayIdentity();

// The start-up id the desktop gave this copy, taken from the environment so that the window
// system does not complete it for a window this copy never shows: DESKTOP_STARTUP_ID (X11),
// else XDG_ACTIVATION_TOKEN (Wayland). Empty for none. Called before the window system
// starts.
QByteArray TakeStartupId();

// Makes the next activation of a window (QWidget::activateWindow) one for start-up
// `startupId`: on Wayland the token goes to the compositor with it, which completes the
// start-up and lets the window come to the front. Does nothing elsewhere or for an empty id.
void PrepareStartupActivation(const QByteArray& startupId);

// Tells the desktop that start-up `startupId` is complete, now that `window` is shown: on
// X11 the "remove" message of the start-up notification. Does nothing elsewhere (Wayland
// completes it with the activation) or for an empty id.
void CompleteStartup(QWidget& window, const QByteArray& startupId);

}  // namespace services
