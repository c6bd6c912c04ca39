#pragma once

#include <QComboBox>
#include <string>
#include <string_view>
#include <vector>

#include "profile/fixed_text.h"

namespace app {

class EntryListModel;

// A drop-down list of 8-bit entries. Entries keep their bytes exactly; the box shows them by
// the display rules of ui/text_codec.h. Add keeps the list in case-insensitive order (an
// entry goes after every entry equal to it); Append puts an entry at the end. Selecting
// from code never emits activated(), so a list's handler runs only for the user's choice.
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

    // Case-insensitive order of the sorted lists: ASCII letters fold, other bytes compare as
    // unsigned values.
    static bool CaseLess(std::string_view a, std::string_view b);
    static bool CaseEqual(std::string_view a, std::string_view b);

  private:
    int SortedPosition(std::string_view entry) const;

    EntryListModel* model_;
};

}  // namespace app
