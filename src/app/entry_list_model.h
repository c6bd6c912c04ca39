#pragma once

#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QString>

namespace app {

// The entries of a DropDownList: the bytes as given and the text shown for them, cut at the
// line limit.
class EntryListModel : public QAbstractListModel {
  public:
    struct Entry {
        std::string bytes;
        QString display;
    };

    explicit EntryListModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<Entry>& Entries() const { return entries_; }
    void Insert(int row, std::string bytes);
    void Replace(std::vector<Entry> entries);  // one reset, however many entries
    static Entry Make(std::string bytes);

  private:
    std::vector<Entry> entries_;
};

}  // namespace app
