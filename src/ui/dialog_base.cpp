#include "ui/dialog_base.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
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
    bool hasDefault = false;
    for (const ui::ControlTemplate& ct : tmpl.controls) {
        hasDefault = hasDefault || ct.kind == ui::ControlKind::DefaultPushButton;
    }
    int group = 0;
    std::vector<QWidget*> all;
    std::vector<QWidget*> boxes;
    for (const ui::ControlTemplate& ct : tmpl.controls) {
        group += ct.group ? 1 : 0;
        QWidget* control = MakeControl(ct, radioGroup);
        all.push_back(control);
        if (ct.kind == ui::ControlKind::GroupBox) {
            boxes.push_back(control);
        }
        if (ct.kind == ui::ControlKind::RadioButton) {
            control->installEventFilter(this);
        }
        if (auto* button = qobject_cast<QPushButton*>(control); button != nullptr && !hasDefault) {
            // Qt would make the focused button the default; a dialog without one shows none.
            button->setAutoDefault(false);
        }
        if (ct.kind == ui::ControlKind::CheckBox) {
            // A check box without a tab stop is left out of Tab; the arrow keys reach it.
            control->setFocusPolicy(ct.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            control->installEventFilter(this);
            checkBoxes_.emplace_back(control, group);
        }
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
            order_.push_back(control);
        }
    }
    // A group box holds the controls drawn inside it, so that the bus, and a screen reader
    // with it, names the group with its controls ("Display Font Style", then its buttons).
    for (QWidget* box : boxes) {
        for (QWidget* control : all) {
            if (control != box && control->parentWidget() == this &&
                box->geometry().contains(control->geometry())) {
                const QRect place = control->geometry().translated(-box->pos());
                control->setParent(box);
                control->setGeometry(place);
                control->show();
            }
        }
    }
    // Moving into a box changed the focus chain; Tab keeps the template's order.
    if (!boxes.empty()) {
        for (std::size_t i = 1; i < all.size(); ++i) {
            QWidget::setTabOrder(all[i - 1], all[i]);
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
            // A picture is read by what it shows: the program's icon, or the stop hand of a
            // message that halts an action.
            icon->setAccessibleName(std::string_view(ct.text) == "ICON_1"
                                        ? QStringLiteral("INI Quintell")
                                        : QStringLiteral("Stop"));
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

bool DialogBase::PressMnemonic(const QString& letter) {
    const QKeySequence wanted = QKeySequence(QStringLiteral("Alt+") + letter.toUpper());
    std::vector<QAbstractButton*> matches;
    std::size_t next = 0;  // the first match after the focused control, in template order
    for (QWidget* control : order_) {
        if (control == focusWidget()) {
            next = matches.size();
        }
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button != nullptr && button->isEnabled() && button->isVisible() &&
            QKeySequence::mnemonic(button->text()) == wanted) {
            matches.push_back(button);
        }
    }
    if (matches.empty()) {
        return false;
    }
    if (matches.size() > 1) {
        // A letter that two controls share ("&OK" and "B&old-Italic") only moves the focus
        // from one to the next; Space then presses the one chosen.
        QAbstractButton* target = matches[next % matches.size()];
        if (target == focusWidget()) {
            target = matches[(next + 1) % matches.size()];
        }
        target->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    QAbstractButton* button = matches.front();
    if (qobject_cast<QPushButton*>(button) == nullptr) {
        button->setFocus(Qt::ShortcutFocusReason);
    }
    button->click();
    return true;
}

bool DialogBase::MoveInGroup(QWidget* from, int step) {
    const auto here = std::find_if(checkBoxes_.begin(), checkBoxes_.end(),
                                   [from](const auto& entry) { return entry.first == from; });
    if (here == checkBoxes_.end()) {
        return false;
    }
    std::vector<QWidget*> members;
    std::size_t index = 0;
    for (const auto& [box, group] : checkBoxes_) {
        if (group == here->second) {
            if (box == from) {
                index = members.size();
            }
            members.push_back(box);
        }
    }
    // From the focused box on, both ways round, to the next one that can take the focus.
    const std::size_t n = members.size();
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t next = step > 0 ? (index + k) % n : (index + n - k) % n;
        if (members[next]->isEnabled() && members[next]->isVisible()) {
            members[next]->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

bool DialogBase::MoveRadio(QRadioButton& from, int step) {
    QButtonGroup* group = from.group();
    if (group == nullptr) {
        return false;
    }
    const QList<QAbstractButton*> members = group->buttons();
    const auto n = static_cast<std::size_t>(members.size());
    const auto here = static_cast<std::size_t>(members.indexOf(&from));
    for (std::size_t k = 1; k < n; ++k) {
        QAbstractButton* next =
            members[static_cast<qsizetype>(step > 0 ? (here + k) % n : (here + n - k) % n)];
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::OtherFocusReason);
            next->click();
            return true;
        }
    }
    return false;
}

bool DialogBase::eventFilter(QObject* watched, QEvent* event) {
    if (auto* radio = qobject_cast<QRadioButton*>(watched);
        radio != nullptr && event->type() == QEvent::KeyPress) {
        // Up and Down move along a row as Left and Right do, and all four along a column, in
        // the group's order, as the dialog manager moves between a group's buttons.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (key->key()) {
                case Qt::Key_Up:
                case Qt::Key_Left:
                    MoveRadio(*radio, -1);
                    return true;
                case Qt::Key_Down:
                case Qt::Key_Right:
                    MoveRadio(*radio, 1);
                    return true;
                default:
                    break;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            int step = 0;
            switch (key->key()) {
                case Qt::Key_Up:
                case Qt::Key_Left:
                    step = -1;
                    break;
                case Qt::Key_Down:
                case Qt::Key_Right:
                    step = 1;
                    break;
                default:
                    break;
            }
            if (step != 0) {
                MoveInGroup(qobject_cast<QWidget*>(watched), step);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

DialogHelpHandler& HelpHandler() {
    static DialogHelpHandler handler;
    return handler;
}

}  // namespace

void SetDialogHelpHandler(DialogHelpHandler handler) {
    HelpHandler() = std::move(handler);
}

void DialogBase::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        if (HelpHandler()) {
            HelpHandler()(*this, helpTopic_);
        }
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
            focused != nullptr && focused->isEnabled()) {
            focused->click();
            return;
        }
    }
    // Only keys that reach the dialog get here: an edit field keeps its letters.
    const QString text = event->text();
    if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1 &&
        text.at(0).isLetterOrNumber() && PressMnemonic(text)) {
        return;
    }
    QDialog::keyPressEvent(event);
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
