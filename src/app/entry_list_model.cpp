#include "app/entry_list_model.h"

#include "platform/ini/line_limit.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"

namespace app {

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(entries_.size())) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole) {
        return entries_[static_cast<std::size_t>(index.row())].display;
    }
    return {};
}

EntryListModel::Entry EntryListModel::Make(std::string bytes) {
    // An entry past the line limit is shown cut, as the fields hold it; its bytes stay whole, so
    // that the one who reads it can tell.
    QString display = bytes.size() > platform::ini::kMaxLineLength
                          ? ui::BytesToDisplay(ui::CutText(bytes, platform::ini::kMaxLineLength))
                          : ui::BytesToDisplay(bytes);
    return Entry{std::move(bytes), std::move(display)};
}

void EntryListModel::Insert(int row, std::string bytes) {
    beginInsertRows(QModelIndex(), row, row);
    entries_.insert(entries_.begin() + row, Make(std::move(bytes)));
    endInsertRows();
}

void EntryListModel::Replace(std::vector<Entry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

}  // namespace app
