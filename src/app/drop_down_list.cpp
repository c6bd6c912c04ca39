#include "app/drop_down_list.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/accessible_list.h"
#include "app/entry_list_model.h"
#include "profile/case_order.h"

namespace app {

namespace {

// A list that drops below its box, as a list box, rather than a menu laid over the box at the
// chosen entry, which some styles do and which ignores any height given.
class DroppingListStyle : public QProxyStyle {
  public:
    // Over the application's own style, whatever it is.
    DroppingListStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Return, or the keypad's Enter: what chooses the current entry of an open list.
bool IsChoosingKey(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent), model_(new EntryListModel(this)) {
    InstallAccessibleList();
    auto* style = new DroppingListStyle;
    style->setParent(this);
    setStyle(style);
    setModel(model_);
    // Long lists: no pass over every entry to size the box or the drop-down.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(true);
    }
    // After the box's own filter on its view, so it runs first.
    view()->installEventFilter(this);
    // An open list speaks its own entries as they get the focus.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        const QString now = currentText();
        if (!view()->isVisible()) {
            NotifyShownEntry(this, shown_, now);
        }
        shown_ = now;
    });
}

DropDownList::~DropDownList() = default;

bool DropDownList::CaseLess(std::string_view a, std::string_view b) {
    return profile::CaseLess(a, b);
}

bool DropDownList::CaseEqual(std::string_view a, std::string_view b) {
    return profile::CaseEqual(a, b);
}

void DropDownList::Empty() {
    model_->Replace({});
    setCurrentIndex(-1);
}

int DropDownList::SortedPosition(std::string_view entry) const {
    int low = 0;
    int high = Count();
    while (low < high) {  // the first entry after `entry`
        const int mid = low + (high - low) / 2;
        if (CaseLess(entry, model_->Bytes(mid))) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

int DropDownList::Add(std::string_view entry) {
    const int selected = Selection();
    const int row = SortedPosition(entry);
    model_->Insert(row, entry);
    // The box would select the first entry put into an empty list; a list here never selects
    // by itself.
    if (selected < 0) {
        setCurrentIndex(-1);
    }
    return row;
}

int DropDownList::Append(std::string_view entry) {
    const int selected = Selection();
    const int row = Count();
    model_->Insert(row, entry);
    if (selected < 0) {
        setCurrentIndex(-1);
    }
    return row;
}

void DropDownList::AddAll(std::vector<std::string> entries) {
    const int count = Count();
    bool oldSorted = true;
    for (int i = 1; i < count && oldSorted; ++i) {
        oldSorted = !CaseLess(model_->Bytes(i), model_->Bytes(i - 1));
    }
    if (!oldSorted) {
        // Insertion into an out-of-order list depends on where the search lands; only doing
        // it entry by entry gives the same list.
        for (const auto& e : entries) {
            Add(e);
        }
        return;
    }
    // A stable sort puts equal new entries in their given order, and the merge puts them
    // after the equal ones already listed: exactly where repeated insertion puts them.
    profile::NameList added(entries);
    entries = {};
    const std::string_view text = added.Text();
    std::vector<profile::NameList::Span> spans = added.TakeSpans();
    profile::SortByCase(text, spans);
    if (count == 0) {
        model_->Share(profile::NameList(added.Owner(), text, std::move(spans)));
        setCurrentIndex(-1);
        return;
    }
    const int selected = Selection();
    std::vector<std::string_view> merged;
    merged.reserve(static_cast<std::size_t>(count) + spans.size());
    int newSelected = -1;
    int i = 0;
    std::size_t j = 0;
    while (i < count || j < spans.size()) {
        const std::string_view next =
            j < spans.size() ? text.substr(spans[j].start, spans[j].size) : std::string_view();
        if (j == spans.size() || (i < count && !CaseLess(next, model_->Bytes(i)))) {
            if (i == selected) {
                newSelected = static_cast<int>(merged.size());
            }
            merged.push_back(model_->Bytes(i++));
        } else {
            merged.push_back(next);
            ++j;
        }
    }
    model_->Replace(merged);
    setCurrentIndex(newSelected);
}

void DropDownList::AddShared(profile::NameList entries) {
    if (Count() > 0) {
        AddAll(entries.Strings());
        return;
    }
    std::vector<profile::NameList::Span> spans = entries.TakeSpans();
    profile::SortByCase(entries.Text(), spans);
    model_->Share(profile::NameList(entries.Owner(), entries.Text(), std::move(spans)));
    setCurrentIndex(-1);
}

void DropDownList::AppendAll(std::vector<std::string> entries) {
    const int selected = Selection();
    std::vector<std::string_view> all;
    all.reserve(static_cast<std::size_t>(Count()) + entries.size());
    for (int i = 0; i < Count(); ++i) {
        all.push_back(model_->Bytes(i));
    }
    all.insert(all.end(), entries.begin(), entries.end());
    model_->Replace(all);
    setCurrentIndex(selected);
}

void DropDownList::SetDroppedHeight(int pixels) {
    droppedHeight_ = std::max(0, pixels);
    if (droppedHeight_ > 0) {
        // Enough rows for the box's own pass over the entries; the height is set when it drops.
        setMaxVisibleItems(std::max(1, droppedHeight_ / std::max(1, fontMetrics().height()) + 1));
    }
}

void DropDownList::showPopup() {
    formerChoice_ = currentIndex();
    QComboBox::showPopup();
    PlaceDroppedList();
    NotifyOpened(this);
}

void DropDownList::PlaceDroppedList() {
    QWidget* popup = view()->window();
    if (droppedHeight_ <= 0 || popup == this || !popup->isVisible()) {
        return;
    }
    QRect place(mapToGlobal(QPoint(0, height())), QSize(width(), droppedHeight_));
    // Like any list that drops, it opens upwards when the screen ends below it.
    if (const QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        if (place.bottom() > area.bottom() &&
            mapToGlobal(QPoint(0, 0)).y() - droppedHeight_ >= area.top()) {
            place.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        }
    }
    popup->setGeometry(place);
    // A vertical scroll bar only, as the lists' style asks; long entries are cut at the edge.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (currentIndex() >= 0) {
        view()->scrollTo(model_->index(currentIndex(), 0));
    }
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
    // A key may choose another entry of the closed box.
    formerChoice_ = currentIndex();
    QComboBox::keyPressEvent(event);
}

void DropDownList::wheelEvent(QWheelEvent* event) {
    // An open list gets the wheel in its own view; over the closed box it changes nothing.
    event->ignore();
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()) {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (!view()->isVisible()) {
                    event->accept();
                    return true;
                }
                if (IsChoosingKey(event) && !choosing_) {
                    // Qt's open list chooses on the shortcut check, before the key itself is
                    // delivered and so before a screen reader may keep a key of its own (the
                    // keypad's Enter is Orca's "where am I"). The check waits for the key, and
                    // the key that arrives makes the same check.
                    if (event->type() == QEvent::KeyPress) {
                        const auto* key = static_cast<const QKeyEvent*>(event);
                        QKeyEvent check(QEvent::ShortcutOverride, key->key(), key->modifiers());
                        choosing_ = true;
                        QCoreApplication::sendEvent(view(), &check);
                        choosing_ = false;
                    }
                    event->accept();
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

int DropDownList::Count() const {
    return model_->rowCount();
}

void DropDownList::SelectIndex(int index) {
    setCurrentIndex(index >= 0 && index < Count() ? index : -1);
}

int DropDownList::Selection() const {
    return currentIndex();
}

std::string_view DropDownList::Entry(int index) const {
    return model_->Bytes(index);
}

int DropDownList::SelectEntry(std::string_view text) {
    for (int i = 0; i < Count(); ++i) {
        if (CaseEqual(model_->Bytes(i), text)) {
            setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

}  // namespace app
