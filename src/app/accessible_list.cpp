#include "app/accessible_list.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

#include "app/drop_down_list.h"

namespace app {

namespace {

class AccessibleList : public QAccessibleWidget {
  public:
    explicit AccessibleList(DropDownList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return List()->currentText();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.expandable = true;
        const bool open = List()->view()->isVisible();
        s.expanded = open;
        s.collapsed = !open;
        return s;
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (List()->view()->isVisible()) {
                List()->hidePopup();
            } else {
                List()->showPopup();
            }
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == showMenuAction()) {
            return {QStringLiteral("Alt+Down")};
        }
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

  private:
    DropDownList* List() const { return static_cast<DropDownList*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Only for the exact class: Qt keeps its own interfaces for every other combo box.
    if (className == QLatin1String(DropDownList::staticMetaObject.className())) {
        if (auto* list = qobject_cast<DropDownList*>(object)) {
            return new AccessibleList(list);
        }
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleList() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace app
