#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/ini/ini_document.h"

// Parsed files kept between calls of the profile functions. A lookup checks the file on disk
// (device, inode, size, modification and change times) and reads it again when it changed.
// Where the time stamps are too close to the moment of reading to tell a later change apart,
// the file is read again and compared until they are not. On the thread that watches the
// files and their directories (DirectoryWatch), a file no event has touched since its last
// check is taken as it is, without a look at the disk.
namespace platform::ini {

class ProfileCache {
  public:
    // The file as it is on disk now; null when it does not exist or cannot be read, with errno
    // telling why: that of the call that failed, EISDIR for a directory, EINVAL for another
    // file that is no regular file (or one whose size the system does not tell, as /proc's),
    // EFBIG past IniDocument::kMaxSize (the decoded text of a UTF-16 file included), EAGAIN
    // when it kept changing while it was read, EACCES for a link refused (RefusedLink). A write
    // passes `checkDisk`, so that what it changes is always the file as it stands, whatever
    // the watch believes.
    std::shared_ptr<const IniDocument> Load(const std::filesystem::path& host,
                                            bool checkDisk = false);
    // An event of the watch (DirectoryWatch::Collect): the files it may concern are checked on
    // disk again. The caller takes the events in before each Load.
    void Notice(int wd);
    // Notes what a write just put on disk, so the next call need not parse it again.
    void Store(const std::filesystem::path& host, std::string bytes);
    void Forget(const std::filesystem::path& host);
    void Clear();
    // Bytes held by the cached documents.
    std::size_t MemoryBytes() const;
    // True the first time a file is asked for (nothing held or looked at for it yet), and
    // notes it: a first read may then be answered without loading the file whole. Its next
    // Load holds the file and watches it.
    bool FirstLook(const std::filesystem::path& host);

    static ProfileCache& Instance();

  private:
    struct Signature {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        timespec mtime{};
        timespec ctime{};
        bool operator==(const Signature& o) const;
    };
    struct Entry {
        std::string host;
        Signature sig;
        bool racy = true;  // time stamps too recent to be trusted
        // The watch descriptors of the directory and of the file itself, and whether the
        // watch vouches for the contents: the file was checked after both watches were in
        // place and no event came since.
        int wd = -1;
        int fileWd = -1;
        bool trusted = false;
        std::shared_ptr<const IniDocument> doc;
    };

    Entry* Find(const std::string& host);
    Entry& Insert(const std::string& host);

    // Files already looked at once (FirstLook or Load): the ones worth holding and watching.
    std::unordered_set<std::string> seen_;

    static constexpr std::size_t kMaxEntries = 8;
    // Most recently used first.
    std::unique_ptr<Entry> entries_[kMaxEntries];
};

}  // namespace platform::ini
