#include "app/accessible_list.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/drop_down_list.h"

namespace app {

namespace {

// The chosen entry is also the box's read-only text: screen readers read a combo box's value
// from its text when no child is selected, and AT-SPI in this Qt carries no value of a combo box.
class AccessibleList : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AccessibleList(DropDownList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface: the chosen entry, shown highlighted while the box has the focus,
    // as a closed list shows it; readers speak a new text that is selected.
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = index == 0 && selectionCount() == 1 ? characterCount() : 0;
    }
    int selectionCount() const override { return List()->hasFocus() && !Shown().isEmpty() ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return Shown().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    // Where the closed box shows each character, so that a reader's review of the window reads
    // the entry where it stands.
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const DropDownList* list = List();
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.frame = list->hasFrame();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        const QFontMetrics metrics(list->font());
        const int left = field.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect box(left, field.center().y() - metrics.height() / 2,
                        metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return QRect(list->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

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
    QString Shown() const { return List()->currentText(); }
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

void NotifyShownEntry(DropDownList* list, const QString& before, const QString& now) {
    if (before == now) {
        return;
    }
    // Only the insertion: readers announce a removed text that was selected as "selection
    // deleted", and read the box's text afresh anyway.
    (void)before;
    QAccessibleTextInsertEvent event(list, 0, now);
    QAccessible::updateAccessibility(&event);
}

void NotifyOpened(DropDownList* list) {
    QAbstractItemView* view = list->view();
    const int row = view->currentIndex().row();
    if (row < 0 || !view->hasFocus()) {
        return;
    }
    // The list takes the focus with its entry already current, so the view sends no focus of
    // its own for the entry, and a reader would name only the list.
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

void InstallAccessibleList() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace app
