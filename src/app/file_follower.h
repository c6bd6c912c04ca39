#pragma once

#include <filesystem>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QFileSystemWatcher;

namespace app {

// Watches one host file for changes made by other programs. The file, its directory and,
// for a link, the file the link leads to and that file's directory are watched, so that a
// file replaced by a rename, a link pointed elsewhere and a file removed are all seen. Events
// are gathered until none came for a short while (a burst gives one report), then changed()
// is emitted once when the file is not as it was last settled: the program settles it after
// its own reads and writes, which therefore never report.
class FileFollower : public QObject {
    Q_OBJECT

  public:
    explicit FileFollower(QObject* parent = nullptr);

    // Follows `file` (none: nothing); the same file again only settles it.
    void Follow(const std::optional<std::filesystem::path>& file);
    // The file as it is now counts as seen.
    void Settle();
    // How many times changed() was emitted.
    int Reports() const { return reports_; }

  signals:
    void changed();

  private:
    // What tells one state of the file from another; `exists` false when it is gone.
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& file);
    void Watch();
    void Seen();
    void Check();

    QFileSystemWatcher* watcher_;
    QTimer quiet_;
    QElapsedTimer burst_;
    std::optional<std::filesystem::path> file_;
    Stamp settled_;
    int reports_ = 0;
};

}  // namespace app
