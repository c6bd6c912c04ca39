#pragma once

#include <optional>

#include <QSize>

namespace services {

// The screen size (SM_CXSCREEN, SM_CYSCREEN) of the primary screen, in the units the windows'
// places and sizes are given in: with a scale factor of 2 a 1280 x 800 screen is 640 x 400.
// A size set by SetScreenSizeOverride, or else QUINTELL_SCREEN_SIZE ("640x480"), stands in
// for it, so that the screen test can be tried on any display.
QSize ScreenSize();

// The screen's pixels per such unit: the scale factor, 1 without scaling or without a screen.
double ScreenPixelRatio();

// A size (in the units above) and a scale factor in place of the screen's; nullopt puts the
// real screen back.
void SetScreenSizeOverride(std::optional<QSize> size, double pixelRatio = 1.0);

// False where the platform leaves the windows' places to the compositor (Wayland): a window
// can neither place itself nor know where it is, so no position is applied or stored there.
bool CanPlaceWindows();

// The screen test: a screen of at least 640 x 480 of its own pixels on which a window of
// windowSize fits. screenSize and windowSize are in the same units, those of ScreenSize().
bool ScreenFits(QSize screenSize, double pixelRatio, QSize windowSize);

}  // namespace services
