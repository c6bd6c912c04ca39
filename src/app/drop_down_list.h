#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QComboBox>

#include "profile/fixed_text.h"
#include "profile/name_list.h"

namespace app {

class EntryListModel;

// A drop-down list of 8-bit entries. Entries keep their bytes exactly; the box shows them by
// the display rules of ui/text_codec.h. Add keeps the list in case-insensitive order (an
// entry goes after every entry equal to it); Append puts an entry at the end. Selecting
// from code never emits activated(), so a list's handler runs only for the user's choice.
//
// The list drops below the box at its own height, with a scroll bar for the entries beyond
// it. The mouse wheel scrolls an open list and does nothing to a closed one: turning it over
// the box never chooses another entry.
class DropDownList : public QComboBox {
    Q_OBJECT

  public:
    explicit DropDownList(QWidget* parent = nullptr);
    ~DropDownList() override;

    void Empty();                        // every entry and the selection go
    int Add(std::string_view entry);     // index where it went
    int Append(std::string_view entry);  // index where it went
    // Same result as Add, resp. Append, of each entry in turn, in O(n log n).
    void AddAll(std::vector<std::string> entries);
    void AppendAll(std::vector<std::string> entries);
    // As AddAll, the entries kept as views into the text they share with whoever else holds it.
    void AddShared(profile::NameList entries);

    // The height of the dropped list in pixels, the box excluded. 0 (the start) leaves the
    // style's own height.
    void SetDroppedHeight(int pixels);
    int DroppedHeight() const { return droppedHeight_; }

    void showPopup() override;

    int Count() const;
    void SelectIndex(int index);  // -1 removes the selection
    int Selection() const;        // -1 with nothing selected
    std::string_view Entry(int index) const;

    // Copies the selected entry into field, cut to its capacity, and gives its index; with
    // nothing selected gives -1 and leaves field as it was.
    template <std::size_t N>
    int ReadSelection(profile::FixedText<N>& field) const {
        const int index = Selection();
        if (index >= 0) {
            field = Entry(index);
        }
        return index;
    }

    // The first entry equal to text without regard to ASCII case is selected and its index
    // given; -1 when there is none, and the selection stays as it was.
    int SelectEntry(std::string_view text);
    // The selection from before the user last opened the list or pressed a key in it: what
    // the user's own choice replaced.
    int FormerChoice() const { return formerChoice_; }

    // Case-insensitive order of the sorted lists: ASCII letters fold to lower case, other bytes
    // compare as unsigned values, and a name that begins another comes first.
    static bool CaseLess(std::string_view a, std::string_view b);
    static bool CaseEqual(std::string_view a, std::string_view b);

  protected:
    void wheelEvent(QWheelEvent* event) override;
    // Keys the closed list's view still gets go nowhere: the accessibility bridge holds every
    // key back and posts it again after the list has closed on its shortcut, and the view
    // would take it as a second choice of the entry it still holds. The open list chooses on
    // Return or Enter itself, not on the shortcut check before it, so that a key a screen
    // reader keeps for its own command chooses nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int SortedPosition(std::string_view entry) const;
    void PlaceDroppedList();

    EntryListModel* model_;
    int droppedHeight_ = 0;
    QString shown_;  // the entry last shown, for the accessibility update
    int formerChoice_ = -1;
    bool choosing_ = false;  // the open list's own shortcut check, sent on Return, passes
};

}  // namespace app
