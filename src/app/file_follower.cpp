#include "app/file_follower.h"

#include <sys/stat.h>

#include <QFileSystemWatcher>
#include <QStringList>

namespace app {

namespace {

// No event for this long ends a burst; a file that never stops changing is shown this long
// after its first change all the same.
constexpr int kQuietMs = 300;
constexpr qint64 kLongestBurstMs = 2000;

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

FileFollower::FileFollower(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &FileFollower::Check);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FileFollower::Seen);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::Seen);
}

FileFollower::Stamp FileFollower::StampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {};
    }
    Stamp stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.modifiedNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.changedNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    return stamp;
}

void FileFollower::Follow(const std::optional<std::filesystem::path>& file) {
    if (file != file_) {
        file_ = file;
        quiet_.stop();
        Watch();
    }
    Settle();
}

void FileFollower::Settle() {
    settled_ = file_ ? StampOf(*file_) : Stamp{};
}

void FileFollower::Watch() {
    QStringList wanted;
    if (file_) {
        wanted << PathText(*file_) << PathText(file_->parent_path());
        std::error_code error;
        const std::filesystem::path target = std::filesystem::canonical(*file_, error);
        if (!error && target != *file_) {
            wanted << PathText(target) << PathText(target.parent_path());
        }
    }
    wanted.removeDuplicates();
    QStringList watched = watcher_->files() + watcher_->directories();
    QStringList gone;
    for (const QString& path : watched) {
        if (!wanted.contains(path)) {
            gone << path;
        }
    }
    if (!gone.isEmpty()) {
        watcher_->removePaths(gone);
    }
    QStringList added;
    for (const QString& path : wanted) {
        if (!watched.contains(path)) {
            added << path;
        }
    }
    if (!added.isEmpty()) {
        // A path that cannot be watched now (a file not there) is tried again at the next
        // event.
        watcher_->addPaths(added);
    }
}

void FileFollower::Seen() {
    if (!file_) {
        return;
    }
    if (!quiet_.isActive()) {
        // The directory's other files change too; only a change of the file starts a burst.
        if (StampOf(*file_) == settled_) {
            return;
        }
        burst_.start();
        quiet_.start();
    } else if (burst_.elapsed() < kLongestBurstMs) {
        quiet_.start();
    }
}

void FileFollower::Check() {
    if (!file_) {
        return;
    }
    // A file replaced by a rename, or a link that leads elsewhere now, is watched anew.
    if (const QStringList files = watcher_->files(); !files.isEmpty()) {
        watcher_->removePaths(files);
    }
    Watch();
    if (StampOf(*file_) == settled_) {
        return;
    }
    Settle();
    ++reports_;
    emit changed();
}

}  // namespace app
