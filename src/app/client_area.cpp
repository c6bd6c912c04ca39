/*
 * Paints through a callback: each paint event gives painter_ a QPainter clipped to the exposed
 * region, without antialiasing.
 */
#include "app/client_area.h"

#include <QPaintEvent>
#include <QPainter>

namespace app {

ClientArea::ClientArea(QWidget* parent, Painter painter)
    : QWidget(parent), painter_(std::move(painter)) {}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter dc(this);
    dc.setClipRegion(event->region());
    dc.setRenderHint(QPainter::Antialiasing, false);
    painter_(dc);
}

}  // namespace app
