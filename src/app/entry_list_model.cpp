#include "app/entry_list_model.h"

#include <algorithm>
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

bool IsAsciiText(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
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

QModelIndexList EntryListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                      int hits, Qt::MatchFlags flags) const {
    const bool startsWith = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith &&
                            !flags.testFlag(Qt::MatchCaseSensitive);
    if (role != Qt::DisplayRole || !startsWith || value.userType() != QMetaType::QString ||
        !start.isValid() || start.model() != this || start.column() != 0) {
        return QAbstractListModel::match(start, role, value, hits, flags);
    }
    const QString text = value.toString();
    // Bytes below 0x80 show as themselves whichever way an entry is shown, and letters of both
    // sides then compare as ASCII: an entry whose first bytes are ASCII is told by its bytes.
    const bool asciiText = IsAsciiText(text);
    std::string folded;
    for (const QChar c : text) {
        folded += AsciiLower(static_cast<char>(c.unicode()));
    }
    const auto shownStartsWith = [&](int row) {
        const std::string_view bytes = Bytes(row);
        const std::size_t head = std::min(bytes.size(), folded.size());
        const bool asciiHead =
            asciiText && folded.size() <= platform::ini::kMaxLineLength &&
            std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head),
                        [](char b) { return static_cast<unsigned char>(b) < 0x80; });
        if (!asciiHead) {
            return data(index(row, 0), role).toString().startsWith(text, Qt::CaseInsensitive);
        }
        if (bytes.size() < folded.size()) {
            return false;
        }
        for (std::size_t i = 0; i < head; ++i) {
            if (AsciiLower(bytes[i]) != folded[i]) {
                return false;
            }
        }
        return true;
    };
    // The rows from `start` to the end, then from the first up to `start` when the search wraps.
    QModelIndexList found;
    const bool wrap = flags.testFlag(Qt::MatchWrap);
    int from = start.row();
    int to = Count();
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
        for (int row = from; row < to && (hits < 0 || found.size() < hits); ++row) {
            if (shownStartsWith(row)) {
                found.append(index(row, 0));
            }
        }
        from = 0;
        to = start.row();
    }
    return found;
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
