#include "ui/dialog_base.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/ini/line_limit.h"
#include "ui/dialog_centre.h"
#include "ui/gdi_draw.h"
#include "ui/typing_limit.h"

namespace ui {

namespace {

// Names and values typed into a dialog stop at the one line limit, as in the main window.
constexpr qsizetype kEditTypingLimit = platform::ini::kMaxLineLength;

QLabel* MakeLabel(QWidget* parent, const ui::ControlTemplate& ct) {
    auto* label = new QLabel(QString::fromLatin1(ct.text), parent);
    // Texts come from files: never rich text, and '&' is shown as it stands.
    label->setTextFormat(Qt::PlainText);
    switch (ct.kind) {
        case ui::ControlKind::CentredText:
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            break;
        case ui::ControlKind::WrappedText:
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            break;
        default:
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            break;
    }
    return label;
}

}  // namespace

DialogBase::DialogBase(QWidget* parent, const ui::DialogTemplate* tmpl)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFont(ui::DialogFont());
    baseUnits_ = ui::DialogBaseUnits(font());

    // Grey dialog, buttons and texts; edit fields keep the white window colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::kLightGrey);
    pal.setColor(QPalette::Button, ui::kLightGrey);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    if (tmpl != nullptr) {
        Build(*tmpl);
        valid_ = true;
    }
}

DialogBase::~DialogBase() = default;

void DialogBase::Build(const ui::DialogTemplate& tmpl) {
    setWindowTitle(QString::fromLatin1(tmpl.caption));
    setFixedSize(ui::DialogUnitsToPixels(QSize(tmpl.cx, tmpl.cy), baseUnits_));
    QButtonGroup* radioGroup = nullptr;
    for (const ui::ControlTemplate& ct : tmpl.controls) {
        QWidget* control = MakeControl(ct, radioGroup);
        const QPoint place = ui::DialogUnitsToPixels(QPoint(ct.x, ct.y), baseUnits_);
        if (ct.kind == ui::ControlKind::Icon) {
            control->move(place);
            control->adjustSize();
        } else {
            control->setGeometry(
                QRect(place, ui::DialogUnitsToPixels(QSize(ct.cx, ct.cy), baseUnits_)));
        }
        if (ct.id != 0) {
            control->setProperty("controlId", ct.id);
            controls_[ct.id] = control;
        }
    }
}

QWidget* DialogBase::MakeControl(const ui::ControlTemplate& ct, QButtonGroup*& radioGroup) {
    using K = ui::ControlKind;
    switch (ct.kind) {
        case K::LeftText:
        case K::CentredText:
        case K::WrappedText:
            return MakeLabel(this, ct);
        case K::Icon: {
            auto* icon = new QLabel(this);
            icon->setPixmap(QPixmap(QStringLiteral(":/icons/%1.png").arg(QLatin1String(ct.text))));
            return icon;
        }
        case K::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setValidator(new ui::TypingLimit(edit, kEditTypingLimit));
            return edit;
        }
        case K::PushButton:
        case K::DefaultPushButton: {
            auto* button = new QPushButton(QString::fromLatin1(ct.text), this);
            button->setAutoDefault(true);
            button->setDefault(ct.kind == K::DefaultPushButton);
            button->setFocusPolicy(Qt::StrongFocus);
            const int id = ct.id;
            connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
            return button;
        }
        case K::GroupBox: {
            auto* box = new QGroupBox(QString::fromLatin1(ct.text), this);
            box->setFocusPolicy(Qt::NoFocus);
            return box;
        }
        case K::CheckBox:
            return new QCheckBox(QString::fromLatin1(ct.text), this);
        case K::RadioButton: {
            auto* radio = new QRadioButton(QString::fromLatin1(ct.text), this);
            if (ct.group || radioGroup == nullptr) {
                radioGroup = new QButtonGroup(this);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(radio);
            return radio;
        }
    }
    return new QWidget(this);
}

QWidget* DialogBase::Control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QString DialogBase::ControlText(int id) const {
    QWidget* control = Control(id);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        return box->title();
    }
    return {};
}

void DialogBase::setVisible(bool visible) {
    if (visible && !setUp_) {
        setUp_ = true;
        SetupDialog();
    }
    QDialog::setVisible(visible);
}

void DialogBase::SetupDialog() {
    TransferIn();
    clientRect_ = QRect(QPoint(0, 0), size());
    frameRect_ = clientRect_;
    // Centred by the client size: the caption and frame make the window reach a little further
    // down and right than a truly centred box, as the program has always placed its dialogs.
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        move(area.topLeft() + ui::CentredTopLeft(area.size(), clientRect_.size()));
    }
}

void DialogBase::done(int result) {
    if (result == 1) {
        TransferOut();
    }
    QDialog::done(result);
}

void DialogBase::reject() {
    done(2);
}

void DialogBase::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const ui::GdiRect r = ui::GdiRect::FromQRect(frameRect_);
    if (r.IsEmpty()) {
        return;
    }
    QPainter painter(this);
    // White up the left edge and along the top, then black along the bottom and up the right,
    // so the bottom-left corner ends black.
    ui::GdiLine(painter, {r.left, r.bottom}, {r.left, r.top}, Qt::white);
    ui::GdiLine(painter, {r.left, r.top}, {r.right, r.top}, Qt::white);
    ui::GdiLine(painter, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, Qt::black);
    ui::GdiLine(painter, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}, Qt::black);
}

}  // namespace ui
