#include "app/drop_down_list.h"

#include <algorithm>
#include <cstdint>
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

namespace app {

namespace {

// Letters fold to lower case, as the system's case-insensitive compare does: '_', ']' and the
// other bytes between the two cases sort before the letters.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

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
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
}

bool DropDownList::CaseEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Fold(x) == Fold(y); });
}

void DropDownList::Empty() {
    model_->Replace({});
    setCurrentIndex(-1);
}

int DropDownList::SortedPosition(std::string_view entry) const {
    const auto& entries = model_->Entries();
    const auto it = std::upper_bound(entries.begin(), entries.end(), entry,
                                     [](std::string_view value, const EntryListModel::Entry& e) {
                                         return CaseLess(value, e.bytes);
                                     });
    return static_cast<int>(it - entries.begin());
}

int DropDownList::Add(std::string_view entry) {
    const int selected = Selection();
    const int row = SortedPosition(entry);
    model_->Insert(row, std::string(entry));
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
    model_->Insert(row, std::string(entry));
    if (selected < 0) {
        setCurrentIndex(-1);
    }
    return row;
}

void DropDownList::AddAll(std::vector<std::string> entries) {
    const auto& old = model_->Entries();
    const bool oldSorted = std::is_sorted(
        old.begin(), old.end(), [](const EntryListModel::Entry& a, const EntryListModel::Entry& b) {
            return CaseLess(a.bytes, b.bytes);
        });
    if (!oldSorted) {
        // Insertion into an out-of-order list depends on where the search lands; only doing
        // it entry by entry gives the same list.
        for (const auto& e : entries) {
            Add(e);
        }
        return;
    }
    // A stable sort puts equal new entries in their given order, and the merge puts them
    // after the equal ones already listed: exactly where repeated insertion puts them. The sort
    // compares the first 16 folded bytes as two numbers, which settles most comparisons
    // without folding; only entries that agree there are compared in full.
    struct SortKey {
        std::uint64_t high;
        std::uint64_t low;
        std::uint32_t index;
    };
    std::vector<SortKey> keys(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        unsigned char folded[16] = {};
        const std::size_t n = std::min<std::size_t>(entries[k].size(), sizeof folded);
        for (std::size_t i = 0; i < n; ++i) {
            folded[i] = Fold(entries[k][i]);
        }
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            high = high << 8 | folded[i];
            low = low << 8 | folded[i + 8];
        }
        keys[k] = SortKey{high, low, static_cast<std::uint32_t>(k)};
    }
    std::stable_sort(keys.begin(), keys.end(), [&entries](const SortKey& a, const SortKey& b) {
        if (a.high != b.high) {
            return a.high < b.high;
        }
        if (a.low != b.low) {
            return a.low < b.low;
        }
        return CaseLess(entries[a.index], entries[b.index]);
    });
    {
        std::vector<std::string> sorted;
        sorted.reserve(entries.size());
        for (const SortKey& key : keys) {
            sorted.push_back(std::move(entries[key.index]));
        }
        entries = std::move(sorted);
    }
    const int selected = Selection();
    std::vector<EntryListModel::Entry> merged;
    merged.reserve(old.size() + entries.size());
    int newSelected = -1;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < old.size() || j < entries.size()) {
        if (j == entries.size() || (i < old.size() && !CaseLess(entries[j], old[i].bytes))) {
            if (static_cast<int>(i) == selected) {
                newSelected = static_cast<int>(merged.size());
            }
            merged.push_back(old[i++]);
        } else {
            merged.push_back(EntryListModel::Make(std::move(entries[j++])));
        }
    }
    model_->Replace(std::move(merged));
    setCurrentIndex(newSelected);
}

void DropDownList::AppendAll(std::vector<std::string> entries) {
    const int selected = Selection();
    std::vector<EntryListModel::Entry> all = model_->Entries();
    all.reserve(all.size() + entries.size());
    for (auto& e : entries) {
        all.push_back(EntryListModel::Make(std::move(e)));
    }
    model_->Replace(std::move(all));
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
    return model_->Entries().at(static_cast<std::size_t>(index)).bytes;
}

int DropDownList::SelectEntry(std::string_view text) {
    const auto& entries = model_->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (CaseEqual(entries[i].bytes, text)) {
            setCurrentIndex(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace app
