#include "app/entry_list_model.h"

#include <stdexcept>
#include <utility>

#include "platform/ini/line_limit.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"

namespace app {

namespace {

// Where the next bytes go in a text that a span can still reach.
std::uint32_t EndOf(const std::string& text, std::size_t adding) {
    if (text.size() + adding >= (std::size_t{1} << 31)) {
        throw std::length_error("list entries too long");
    }
    return static_cast<std::uint32_t>(text.size());
}

}  // namespace

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole) {
        // An entry past the line limit is shown cut, as the fields hold it; its bytes stay
        // whole, so that the one who reads it can tell.
        const std::string_view bytes = Bytes(index.row());
        return bytes.size() > platform::ini::kMaxLineLength
                   ? ui::BytesToDisplay(ui::CutText(bytes, platform::ini::kMaxLineLength))
                   : ui::BytesToDisplay(bytes);
    }
    return {};
}

std::string_view EntryListModel::Bytes(int row) const {
    const Span& s = rows_.at(static_cast<std::size_t>(row));
    return (s.size & kOwn) != 0 ? std::string_view(own_).substr(s.start, s.size & ~kOwn)
                                : shared_.substr(s.start, s.size);
}

void EntryListModel::Insert(int row, std::string_view bytes) {
    const Span s{EndOf(own_, bytes.size()), static_cast<std::uint32_t>(bytes.size()) | kOwn};
    own_ += bytes;
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, s);
    endInsertRows();
}

void EntryListModel::Replace(const std::vector<std::string_view>& entries) {
    std::string own;
    std::vector<Span> rows;
    rows.reserve(entries.size());
    for (const std::string_view bytes : entries) {
        rows.push_back(
            Span{EndOf(own, bytes.size()), static_cast<std::uint32_t>(bytes.size()) | kOwn});
        own += bytes;
    }
    beginResetModel();
    owner_.reset();
    shared_ = {};
    own_ = std::move(own);
    rows_ = std::move(rows);
    endResetModel();
}

void EntryListModel::Share(profile::NameList entries) {
    beginResetModel();
    shared_ = entries.Text();
    owner_ = entries.Owner();
    own_.clear();
    own_.shrink_to_fit();
    rows_ = entries.TakeSpans();
    endResetModel();
}

}  // namespace app
