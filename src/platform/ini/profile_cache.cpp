#include "platform/ini/profile_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

#include "platform/ini/atomic_write.h"
#include "platform/ini/block_reader.h"
#include "platform/ini/ini_watch.h"

namespace platform::ini {
namespace {

// Longer than the coarsest clock tick the kernel stamps files with.
constexpr long long kRacyNanoseconds = 50'000'000;

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

long long Now() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return Nanoseconds(t);
}

// A stamp from the moment of reading, or just before it, may be given again to a change made
// after the reading; a stamp well in the future (a clock set wrong) cannot be confused that way.
bool IsRacy(long long stamp, long long readStart) {
    const long long d = stamp - readStart;
    return d >= -kRacyNanoseconds && d <= 1'000'000'000LL;
}

// Notes `key` in `seen`; false when it was there already. The set is bounded: forgetting a
// file costs no more than one more read that is not held.
bool Remember(std::unordered_set<std::string>& seen, const std::string& key) {
    if (seen.size() >= 256 && seen.find(key) == seen.end()) {
        seen.clear();
    }
    return seen.insert(key).second;
}

}  // namespace

bool ProfileCache::Signature::operator==(const Signature& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
}

ProfileCache& ProfileCache::Instance() {
    static ProfileCache cache;
    return cache;
}

ProfileCache::Entry* ProfileCache::Find(const std::string& host) {
    for (std::size_t i = 0; i < kMaxEntries && entries_[i]; ++i) {
        if (entries_[i]->host == host) {
            for (std::size_t j = i; j > 0; --j) {
                std::swap(entries_[j], entries_[j - 1]);
            }
            return entries_[0].get();
        }
    }
    return nullptr;
}

ProfileCache::Entry& ProfileCache::Insert(const std::string& host) {
    if (Entry* e = Find(host)) {
        return *e;
    }
    for (std::size_t j = kMaxEntries - 1; j > 0; --j) {
        entries_[j] = std::move(entries_[j - 1]);
    }
    entries_[0] = std::make_unique<Entry>();
    entries_[0]->host = host;
    return *entries_[0];
}

void ProfileCache::Forget(const std::filesystem::path& host) {
    const std::string& key = host.native();
    for (std::size_t i = 0; i < kMaxEntries && entries_[i]; ++i) {
        if (entries_[i]->host == key) {
            for (std::size_t j = i; j + 1 < kMaxEntries; ++j) {
                entries_[j] = std::move(entries_[j + 1]);
            }
            entries_[kMaxEntries - 1].reset();
            return;
        }
    }
}

void ProfileCache::Notice(int wd) {
    for (auto& e : entries_) {
        if (e && (wd < 0 || e->wd == wd || e->fileWd == wd)) {
            e->trusted = false;
        }
    }
}

void ProfileCache::Clear() {
    for (auto& e : entries_) {
        e.reset();
    }
    seen_.clear();
}

bool ProfileCache::FirstLook(const std::filesystem::path& host) {
    return Find(host.native()) == nullptr && Remember(seen_, host.native());
}

std::size_t ProfileCache::MemoryBytes() const {
    std::size_t total = 0;
    for (const auto& e : entries_) {
        if (e && e->doc) {
            total += sizeof(Entry) + e->host.capacity() + e->doc->MemoryBytes();
        }
    }
    return total;
}

std::shared_ptr<const IniDocument> ProfileCache::Load(const std::filesystem::path& host,
                                                      bool checkDisk) {
    const std::string& key = host.native();
    DirectoryWatch& watch = DirectoryWatch::Instance();
    if (watch.Usable()) {
        if (Entry* e = Find(key); !checkDisk && e != nullptr && e->trusted && e->doc) {
            return e->doc;
        }
    }

    // The watches go up before the file is looked at, so that no change after the look goes
    // unnoticed: the directory's for its names, the file's own for a change through another
    // of its names. A symbolic link could be turned to another file without an event here.
    // A file looked at for the first time gets none: one read and no more is what many
    // programs make, and a watch on a large directory costs more than reading a large file.
    // Its next load looks at the disk again and puts them up.
    struct stat st {};
    int wd = -1;
    int fileWd = -1;
    const bool seenBefore = !Remember(seen_, key) || Find(key) != nullptr;
    if (seenBefore && ::lstat(key.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        wd = watch.Watch(host.parent_path());
        fileWd = wd >= 0 ? watch.WatchFile(host) : -1;
        if (fileWd < 0) {
            wd = -1;
        }
    }
    const auto fail = [&](int error) -> std::shared_ptr<const IniDocument> {
        Forget(host);
        errno = error;
        return nullptr;
    };
    if (const int refused = RefusedLink(host); refused != 0) {
        return fail(refused);
    }
    if (::stat(key.c_str(), &st) != 0) {
        return fail(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    const Signature now{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    Entry* cached = Find(key);
    if (cached != nullptr && cached->doc && cached->sig == now && !cached->racy) {
        cached->wd = wd;
        cached->fileWd = fileWd;
        cached->trusted = wd >= 0;
        return cached->doc;
    }

    // Read until the file stands still while it is read.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const long long readStart = Now();
        const int fd = ::open(key.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return fail(errno);
        }
        struct stat before {};
        struct stat after {};
        std::string bytes;
        BlockReader reader(fd, 4096);
        // The size is checked on the open file before anything is read: a huge (or sparse)
        // file is refused without costing its size in memory.
        int error = 0;
        // NOLINTNEXTLINE(bugprone-branch-clone): a stat that fails before or after the read alike
        if (::fstat(fd, &before) != 0) {
            error = errno;
        } else if (!S_ISREG(before.st_mode)) {
            error = S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
        } else if (static_cast<std::uint64_t>(before.st_size) > IniDocument::kMaxSize) {
            error = EFBIG;
        } else if (!reader.ReadAll(static_cast<std::size_t>(before.st_size), IniDocument::kMaxSize,
                                   bytes)) {
            error = reader.Error();  // EFBIG past the limit
        } else if (::fstat(fd, &after) != 0) {
            error = errno;
        }
        ::close(fd);
        if (error != 0) {
            return fail(error);
        }
        if (before.st_size == 0 && !bytes.empty() && after.st_size == 0) {
            return fail(EINVAL);  // made up as it is read (/proc, /sys): no file to change
        }
        const Signature sig{after.st_dev, after.st_ino, after.st_size, after.st_mtim,
                            after.st_ctim};
        const Signature first{before.st_dev, before.st_ino, before.st_size, before.st_mtim,
                              before.st_ctim};
        if (!(sig == first) || static_cast<off_t>(bytes.size()) != after.st_size) {
            continue;
        }
        std::shared_ptr<const IniDocument> doc;
        if (cached = Find(key); cached != nullptr && cached->doc && cached->doc->HoldsFile(bytes)) {
            doc = cached->doc;
        } else {
            doc = std::make_shared<const IniDocument>(std::move(bytes));
            if (doc->TooLarge()) {
                return fail(EFBIG);  // a UTF-16 file whose text passes the limit
            }
        }
        Entry& e = Insert(key);
        e.sig = sig;
        e.racy = IsRacy(std::max(Nanoseconds(sig.mtime), Nanoseconds(sig.ctime)), readStart);
        e.doc = std::move(doc);
        e.wd = wd;
        e.fileWd = fileWd;
        e.trusted = wd >= 0;
        return e.doc;
    }
    return fail(EAGAIN);
}

void ProfileCache::Store(const std::filesystem::path& host, std::string bytes) {
    const std::string& key = host.native();
    struct stat st {};
    if (::stat(key.c_str(), &st) != 0) {
        Forget(host);
        return;
    }
    Entry& e = Insert(key);
    e.sig = Signature{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    e.racy = true;  // stamped just now: the next call compares the contents once more
    e.trusted = false;
    e.doc = std::make_shared<const IniDocument>(std::move(bytes));
}

}  // namespace platform::ini
