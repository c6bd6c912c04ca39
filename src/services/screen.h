#pragma once

#include <QSize>
#include <optional>

namespace services {

// The screen size in pixels (SM_CXSCREEN, SM_CYSCREEN): the primary screen's. A size set by
// SetScreenSizeOverride, or else QUINTELL_SCREEN_SIZE ("640x480"), stands in for it, so that
// the screen test can be tried on any display.
QSize ScreenSize();

void SetScreenSizeOverride(std::optional<QSize> size);

}  // namespace services
