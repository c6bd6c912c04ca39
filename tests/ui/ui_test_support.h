#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/gui/modal_answers.h"

// Real widgets on the offscreen platform (the test program's main makes the QApplication).
class UiTest : public ::testing::Test {
  protected:
    static QImage Grab(QWidget& widget) {
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
};

inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kGrey(192, 192, 192);
inline const QColor kDarkGrey(128, 128, 128);
