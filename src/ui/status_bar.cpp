#include "ui/status_bar.h"

#include <chrono>

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

#include "platform/dos/ascii_case.h"
#include "ui/accessible_widgets.h"
#include "ui/gdi_draw.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"

namespace ui {

namespace {

constexpr std::size_t kTextCapacity = 255;
constexpr std::size_t kComposedCapacity = 81;
// Long enough for the events of one command to pass, short enough to be heard as it appears.
constexpr std::chrono::milliseconds kAnnounceDelay{100};

std::string Compose(std::string_view first, std::string_view what) {
    std::string text(first);
    text += what;
    text += "...";
    return ui::CutText(text, kComposedCapacity);
}

}  // namespace

StatusNotice::StatusNotice(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), notice_(new StatusNotice(this)) {
    // The main window's class background: light grey, erased before each repaint.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::kLightGrey);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    InstallAccessibleWidgets();
    announce_.setSingleShot(true);
    announce_.setInterval(kAnnounceDelay);
    connect(&announce_, &QTimer::timeout, this, &StatusBar::Announce);
}

void StatusBar::ShowStatus(StatusKind kind, std::string_view what) {
    switch (kind) {
        case STATUS_READY:
            SetStatusTexts("Ready...", "Please continue.");
            break;
        case STATUS_PROCESSING:
            SetStatusTexts(Compose("Processing ", what), "Please wait.");
            break;
        case STATUS_CAUTION_WIN:
            SetStatusTexts("Caution: Windows WIN.INI file loaded...",
                           "Exercise care when editing.");
            break;
        case STATUS_CAUTION_SYSTEM:
            SetStatusTexts("Caution: Windows SYSTEM.INI file loaded...",
                           "Exercise care when editing.");
            break;
        case STATUS_CAUTION_BOOT:
            SetStatusTexts("Caution: Windows NT BOOT.INI file loaded...",
                           "Exercise care when editing.");
            break;
        case STATUS_PENDING:
            SetStatusTexts(Compose("Changes pending to ", what), "Awaiting confirmation.");
            break;
        case STATUS_CAUTION_MARK:
            SetStatusTexts("Caution: UTF-8 file with byte order mark loaded...",
                           "Windows misses its first section.");
            break;
        case STATUS_DUPLICATE_SECTION:
            SetStatusTexts(Compose("Caution: more than one section ", what),
                           "Programs read the first one.");
            break;
        case STATUS_DUPLICATE_KEY:
            SetStatusTexts(Compose("Caution: more than one keyname ", what),
                           "Programs read the first one.");
            break;
        default:
            return;
    }
    shownKind_ = kind;
}

void StatusBar::ShowCaution(std::string_view fileName) {
    if (platform::dos::AsciiEqualIgnoreCase(fileName, "WIN.INI")) {
        ShowStatus(STATUS_CAUTION_WIN);
    } else if (platform::dos::AsciiEqualIgnoreCase(fileName, "SYSTEM.INI")) {
        ShowStatus(STATUS_CAUTION_SYSTEM);
    } else if (platform::dos::AsciiEqualIgnoreCase(fileName, "BOOT.INI")) {
        ShowStatus(STATUS_CAUTION_BOOT);
    }
}

void StatusBar::SetStatusTexts(std::string_view left, std::string_view right) {
    clientRect_ = rect();
    innerRect_ = clientRect_.adjusted(1, 1, -1, -1);
    leftText_ = ui::CutText(left, kTextCapacity);
    rightText_ = ui::CutText(right, kTextCapacity);
    shownKind_.reset();
    // Only the inside: the one-pixel frame is drawn when the whole strip is repainted.
    repaint(innerRect_);
    // Announced once the command that set it has run: a command sets several statuses in a row
    // among the changes of every list, and a screen reader flooded with events drops the
    // notifications of objects that do not have the focus.
    announce_.start();
    // Or at once when the command goes on to a modal dialog, before the dialog is read.
    if (watchedWindow_ != window()) {
        if (watchedWindow_ != nullptr) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::WindowBlocked &&
        announce_.isActive()) {
        announce_.stop();
        Announce();
    }
    return QWidget::eventFilter(watched, event);
}

void StatusBar::Announce() {
    // A screen reader reads the strip by its name, the text shown, and announces the notice
    // each time it is shown.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    if (!leftText_.empty() || !rightText_.empty()) {
        notice_->hide();
        notice_->show();
    }
}

void StatusBar::SetStatusFont(const QFont& font) {
    statusFont_ = font;
    repaint(innerRect_);
}

void StatusBar::paintEvent(QPaintEvent* /*event*/) {
    const ui::GdiRect r = ui::GdiRect::FromQRect(clientRect_);
    if (r.IsEmpty()) {
        return;  // no texts yet: only the background shows
    }
    QPainter painter(this);
    // Grey inside a white outline, then black over the left and top edges: a sunken strip.
    ui::GdiRectangle(painter, r, Qt::white, ui::kLightGrey);
    ui::GdiLine(painter, {r.left, r.bottom - 1}, {r.left, r.top}, Qt::black);
    ui::GdiLine(painter, {r.left, r.top}, {r.right - 1, r.top}, Qt::black);

    // Until the window hands a display font, the widget's own font stands for the system font.
    painter.setFont(statusFont_ ? *statusFont_ : font());
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    // The height of "ABC123" as the platform measured it: the font's cell height.
    const int h = metrics.height();
    const int d = (r.bottom - r.top) / 2 - h / 2;
    const int baseline = r.top + d + metrics.ascent();
    painter.drawText(QPoint(r.left + 5, baseline), ui::BytesToDisplay(leftText_));
    const QString right = ui::BytesToDisplay(rightText_);
    painter.drawText(QPoint(r.right - 5 - metrics.horizontalAdvance(right), baseline), right);
}

}  // namespace ui
