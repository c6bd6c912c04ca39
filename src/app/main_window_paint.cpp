// Layout rectangles, the display fonts and the paint handler of the main window.
#include <array>
#include <iterator>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "app/accessible_caption.h"
#include "app/client_area.h"
#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "settings/program_settings.h"
#include "ui/status_bar.h"

namespace app {

namespace {

constexpr int kCellHeight = 14;

// The fonts were asked for by names no face carries (ProgFontN, ProgFontB, ProgFontBI,
// ProgFontI), variable pitch, Swiss family, cell height 14, so the font mapper always gave
// the system's proportional sans-serif face at that height. Here: the generic sans-serif
// family through fontconfig, with the largest pixel size whose line height (ascent plus
// descent, the cell height) is at most 14 pixels. With DejaVu Sans that is 12 pixels to the em,
// a 14-pixel line.
QFont MakeDisplayFont(bool bold, bool italic) {
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    // Screen fonts of the time had no smoothing; the labels' highlight is one exact pixel.
    font.setStyleStrategy(QFont::NoAntialias);
    for (int pixels = kCellHeight; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= kCellHeight) {
            break;
        }
    }
    return font;
}

struct Label {
    int x, y;
    const char* text;
};

constexpr Label kLabels[] = {
    {11, 38, "Current Path/Filename"},
    {11, 78, "Section"},
    {11, 118, "Keyname"},
    {11, 158, "Original Entry String/Value"},
    {11, 198, "New Entry String/Value"},
};

void TextOut(QPainter& dc, int x, int y, const QString& text) {
    dc.drawText(QRect(x, y, 2000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

void MainWindow::ComputeLayout() {
    clientRect_ = ui::GdiRect{0, 0, client_->width(), client_->height()};
    toolbarRect_ =
        ui::GdiRect{clientRect_.left, clientRect_.top, clientRect_.right, clientRect_.top + 31};
    bodyRect_ =
        ui::GdiRect{clientRect_.left, clientRect_.top + 32, clientRect_.right, clientRect_.bottom};
    pathPanelRect_ = ui::GdiRect{10, 52, 487, 73};
    originalPanelRect_ = ui::GdiRect{10, 172, 517, 193};
}

void MainWindow::CreateFonts() {
    fonts_[0] = MakeDisplayFont(false, false);
    fonts_[1] = MakeDisplayFont(true, false);
    fonts_[2] = MakeDisplayFont(true, true);
    fonts_[3] = MakeDisplayFont(false, true);
}

const QFont* MainWindow::DisplayFont(int fontStyle) const {
    int index = -1;
    switch (fontStyle) {
        case 0:
        case 1:
            index = 0;
            break;
        case 2:
            index = 1;
            break;
        case 3:
            index = 2;
            break;
        case 4:
            index = 3;
            break;
        default:
            return nullptr;
    }
    const auto& font = fonts_[static_cast<std::size_t>(index)];
    return font ? &*font : nullptr;
}

void MainWindow::CreateCaptions() {
    const std::array<QWidget*, std::size(kLabels)> named = {
        pathText_, &List(app::ids::IDC_SECTIONS), &List(app::ids::IDC_KEYS), originalText_,
        newValue_};
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Where the black copy of the caption is drawn.
        const QPoint at(kLabels[i].x - 1, kLabels[i].y - 1);
        new AccessibleCaption(QString::fromLatin1(kLabels[i].text), named[i], at, client_);
    }
}

void MainWindow::ApplyFont(int fontStyle) {
    const QFont* font = DisplayFont(fontStyle);
    if (font == nullptr) {
        return;
    }
    for (int id : {app::ids::IDC_PATH, app::ids::IDC_ORIGINAL, app::ids::IDC_DRIVES,
                   app::ids::IDC_DIRS, app::ids::IDC_FILES, app::ids::IDC_SECTIONS,
                   app::ids::IDC_KEYS, app::ids::IDC_NEWVALUE}) {
        if (QWidget* control = Control(id)) {
            control->setFont(*font);
            if (id >= app::ids::IDC_DRIVES && id <= app::ids::IDC_KEYS) {
                // The closed box takes the height the new font gives it.
                control->resize(control->width(), control->sizeHint().height());
            }
            control->update();
        }
    }
    status_->SetStatusFont(*font);
}

void MainWindow::PaintPanels(QPainter& dc) {
    using ui::kBlack;
    using ui::kLightGrey;
    using ui::kWhite;
    for (const ui::GdiRect& band : {toolbarRect_, bodyRect_}) {
        ui::GdiRectangle(dc, band, kBlack, kLightGrey);
        // Raised: white along the left and top edges.
        ui::GdiLine(dc, {band.left, band.bottom - 1}, {band.left, band.top}, kWhite);
        ui::GdiLine(dc, {band.left, band.top}, {band.right - 1, band.top}, kWhite);
    }
    ui::GdiRectangle(dc, pathPanelRect_, kBlack, kWhite);
    ui::GdiRectangle(dc, originalPanelRect_, kBlack, kWhite);
    // Every paint of the window repaints the status line, frame included.
    if (status_ != nullptr) {
        status_->update();
    }
}

void MainWindow::Paint(QPainter& dc) {
    PaintPanels(dc);
    if (const QFont* font = DisplayFont(settings::Settings.FontStyle)) {
        dc.setFont(*font);
    }
    dc.setPen(ui::kWhite);
    for (const Label& label : kLabels) {
        TextOut(dc, label.x, label.y, QString::fromLatin1(label.text));
    }
    // One pixel up and left in black: the white copy shows as a highlight.
    dc.setPen(ui::kBlack);
    for (const Label& label : kLabels) {
        TextOut(dc, label.x - 1, label.y - 1, QString::fromLatin1(label.text));
    }
}

}  // namespace app
