/*
 * Copies a regular file over a target: the source is opened and checked first, then the target's
 * directory is locked, leftovers are cleared, and ReplaceFileAtomically calls back into the block
 * copier to fill the new file. The source descriptor, once open, is held through all of this and
 * closed on each way out. A failure before the replacement is recorded here with its step and
 * error number.
 */
#include "platform/ini/backup_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/ini/atomic_write.h"
#include "platform/ini/directory_lock.h"
#include "platform/ini/write_failure.h"

namespace platform::ini {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBlock = std::size_t{64} * 1024;

// Earlier versions staged a copy as ".NAME.new-XXXXXX" beside it (NAME cut to 128 bytes) and
// left it when they were killed; under the lock, no copy of this engine writes one.
void RemoveEarlierStagedCopies(const fs::path& target) {
    const std::string staged = "." + target.filename().string().substr(0, 128) + ".new-";
    std::error_code ec;
    // A directory that cannot be read just ends the loop. A failed check or removal does not:
    // increment sets `ec` anew before the condition reads it.
    for (fs::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), ec),
         end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "app.ini" the prefix ".app.ini.new-" has 13 characters, so only names of 19 ending
        // in six letters or digits match. is_regular_file follows links, hence the second test,
        // which leaves a link alone.
        if (name.size() == staged.size() + 6 && name.starts_with(staged) &&
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                   staged.size()) == std::string::npos &&
            it->is_regular_file(ec) && !it->is_symlink(ec)) {
            fs::remove(it->path(), ec);
        }
    }
}

bool CopyAll(int from, int to) {
    std::array<char, kCopyBlock> buffer{};
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;  // a read error is no end of the file: the copy would be cut short
        }
        if (got == 0) {
            return true;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t n =
                ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A write may take fewer bytes than asked, so the loop goes on from `done`; one that
            // takes none counts as failure, or the loop might never end.
            if (n <= 0) {
                return false;
            }
            done += n;
        }
    }
}

}  // namespace

bool CopyFileSafely(const fs::path& source, const fs::path& target) {
    detail::ClearWriteFailure();
    if (!target.has_filename()) {
        detail::RecordWriteFailure(WriteStep::kCheck, EISDIR);
        return false;
    }
    // O_NONBLOCK keeps the open from waiting for a writer when the source is a FIFO, which the
    // S_ISREG test then turns away.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) {
        detail::RecordWriteFailure(WriteStep::kRead, errno);
        return false;
    }
    struct stat model {};
    bool ok = ::fstat(in, &model) == 0;
    if (!ok || !S_ISREG(model.st_mode)) {
        // fstat sets no errno when it succeeds, so a source that is not a regular file gets
        // EINVAL.
        detail::RecordWriteFailure(WriteStep::kRead, ok ? EINVAL : errno);
        ::close(in);
        return false;
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    auto lock = DirectoryLock::Acquire(dir);
    if (!lock) {
        const int error = errno;
        detail::RecordWriteFailure(error == EWOULDBLOCK                  ? WriteStep::kLock
                                   : error == ENOENT || error == ENOTDIR ? WriteStep::kPath
                                                                         : WriteStep::kCheck,
                                   error);
        ::close(in);
        return false;
    }
    lock->TidyAndMark();
    RemoveEarlierStagedCopies(target);
    // The callback reads from `in`, so it is closed only after this call.
    ok = ReplaceFileAtomically(
        target, [in](int out) { return CopyAll(in, out); }, model);
    ::close(in);
    return ok;
}

}  // namespace platform::ini
