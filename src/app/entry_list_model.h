#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractListModel>

#include "profile/name_list.h"

namespace app {

// The entries of a DropDownList: each the bytes as given, as a span of a text the model shares
// (a file's section headers in the engine's copy of the file) or of a text of its own. The text
// shown for an entry, cut at the line limit, is made when the view asks for it, so that a list
// of half a million entries costs 8 bytes an entry.
class EntryListModel : public QAbstractListModel {
  public:
    explicit EntryListModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // What the base class finds; a search for the start of the text shown, as the view makes
    // for typed letters, reads the bytes of an entry that starts in ASCII without making its
    // text, so that a letter typed in a list of half a million entries costs no text of each.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    int Count() const { return static_cast<int>(rows_.size()); }
    std::string_view Bytes(int row) const;  // 0 <= row < Count()
    void Insert(int row, std::string_view bytes);
    // One reset, however many entries. The entries are copied; they may be the model's own.
    void Replace(const std::vector<std::string_view>& entries);
    // One reset: the entries, in their order, become views into their text.
    void Share(profile::NameList entries);

  private:
    using Span = profile::NameList::Span;
    // A span of own_ rather than of the shared text.
    static constexpr std::uint32_t kOwn = std::uint32_t{1} << 31;

    std::shared_ptr<const void> owner_;
    std::string_view shared_;
    std::string own_;
    std::vector<Span> rows_;
};

}  // namespace app
