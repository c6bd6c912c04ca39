#include "ui/accessible_widgets.h"

#include <QAccessibleWidget>

#include "ui/bit_button.h"
#include "ui/message_dialog.h"
#include "ui/status_bar.h"
#include "ui/text_codec.h"

namespace ui {

namespace {

class AccessibleBitButton : public QAccessibleWidget {
  public:
    explicit AccessibleBitButton(BitButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = Button()->IsPressed();
        return s;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            Button()->Click();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == pressAction()) {
            return {QStringLiteral("Space")};
        }
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

  private:
    BitButton* Button() const { return static_cast<BitButton*>(widget()); }
};

class AccessibleStatusBar : public QAccessibleWidget {
  public:
    explicit AccessibleStatusBar(StatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return Shown();
        }
        return QAccessibleWidget::text(t);
    }

  private:
    // Message and prompt as the strip shows them, left then right.
    QString Shown() const {
        const auto* bar = static_cast<const StatusBar*>(widget());
        const QString left = BytesToDisplay(bar->LeftText());
        const QString right = BytesToDisplay(bar->RightText());
        if (left.isEmpty() || right.isEmpty()) {
            return left + right;
        }
        return left + QLatin1Char(' ') + right;
    }
};

// The strip's text as a notification: readers speak a notification when it shows.
class AccessibleStatusNotice : public QAccessibleWidget {
  public:
    explicit AccessibleStatusNotice(StatusNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            QAccessibleInterface* bar = parent();
            return bar != nullptr ? bar->text(QAccessible::Name) : QString();
        }
        return QAccessibleWidget::text(t);
    }
};

// A message is an alert, as the system's message box is: a screen reader reads every line of
// an alert as it opens, where of a plain dialog it skips lines of fewer than three words, such
// as the title line "Unsaved Value".
class AccessibleMessageDialog : public QAccessibleWidget {
  public:
    explicit AccessibleMessageDialog(MessageDialog* dialog)
        : QAccessibleWidget(dialog, QAccessible::AlertMessage) {}
};

// Consulted for every class of an object's hierarchy, most derived first: answering only for
// the exact class keeps Qt's own interfaces for everything else.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String(BitButton::staticMetaObject.className())) {
        if (auto* button = qobject_cast<BitButton*>(object)) {
            return new AccessibleBitButton(button);
        }
    }
    if (className == QLatin1String(StatusBar::staticMetaObject.className())) {
        if (auto* bar = qobject_cast<StatusBar*>(object)) {
            return new AccessibleStatusBar(bar);
        }
    }
    if (className == QLatin1String(StatusNotice::staticMetaObject.className())) {
        if (auto* notice = qobject_cast<StatusNotice*>(object)) {
            return new AccessibleStatusNotice(notice);
        }
    }
    if (className == QLatin1String(MessageDialog::staticMetaObject.className())) {
        if (auto* dialog = qobject_cast<MessageDialog*>(object)) {
            return new AccessibleMessageDialog(dialog);
        }
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace ui
