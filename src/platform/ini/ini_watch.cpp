#include "platform/ini/ini_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_set>

namespace platform::ini {
namespace {

std::atomic<bool> g_changed{false};
struct sigaction g_previous {};
int g_fd = -1;
// The mount table, whose poll tells of a mount or unmount since the last poll; and whether one
// told so and Collect has not yet passed it on. Used by the watching thread alone.
int g_mounts = -1;
bool g_mountsChanged = false;
bool g_tried = false;
thread_local bool t_owner = false;
std::unordered_set<int> g_watches;
std::unordered_set<int> g_fileWatches;

// inotify hears only of changes made through this machine's kernel. On network and user-space
// file systems another machine or the server may change a file unseen, so their directories are
// never watched and every call there checks the file on disk.
bool SeesEveryChange(const std::string& dir) {
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x65735546UL:  // FUSE
        case 0x01021997UL:  // 9P
        case 0x00C36400UL:  // Ceph
        case 0x5346414FUL:  // AFS
        case 0x47504653UL:  // GPFS
        case 0x013111A8UL:  // IBRIX
        case 0x0BD00BD0UL:  // Lustre
            return false;
        default:
            return true;
    }
}

constexpr std::size_t kMaxWatches = 64;
constexpr std::uint32_t kMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF |
                                IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFileMask =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;

// Gives up every watch of `watches`; each gives an IN_IGNORED event, so nothing they vouched
// for stays trusted.
template <typename Watches, typename Wd>
void RemoveAll(Watches& watches, Wd wdOf) {
    for (const auto& w : watches) {
        ::inotify_rm_watch(g_fd, wdOf(w));
    }
    watches.clear();
}

void OnSigio(int sig, siginfo_t* info, void* context) {
    g_changed.store(true, std::memory_order_relaxed);
    // A handler the program had before keeps getting its signals.
    if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
        if (g_previous.sa_sigaction != nullptr) {
            g_previous.sa_sigaction(sig, info, context);
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN &&
               g_previous.sa_handler != nullptr) {
        g_previous.sa_handler(sig);
    }
}

// A child shares the parent's queue: it must neither read it nor rely on it.
void InChild() {
    if (g_fd >= 0) {
        ::close(g_fd);
    }
    if (g_mounts >= 0) {
        ::close(g_mounts);
    }
    g_fd = -1;
    g_mounts = -1;
    g_watches.clear();
    g_fileWatches.clear();
    t_owner = false;
}

// The notes arrive only while the handler is ours and the thread takes SIGIO.
bool StillNotified() {
    struct sigaction current {};
    sigset_t blocked;
    return ::sigaction(SIGIO, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
           current.sa_sigaction == OnSigio &&
           ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 &&
           sigismember(&blocked, SIGIO) == 0;
}

}  // namespace

DirectoryWatch& DirectoryWatch::Instance() {
    static DirectoryWatch watch;
    return watch;
}

bool DirectoryWatch::Usable() const {
    if (!t_owner || g_fd < 0) {
        return false;
    }
    // Now and then, make sure the program has not taken the signal over or blocked it.
    thread_local unsigned calls = 0;
    if ((++calls & 0xFF) == 0 && !StillNotified()) {
        t_owner = false;
        return false;
    }
    return true;
}

bool DirectoryWatch::Changed() const {
    if (!g_mountsChanged && g_mounts >= 0) {
        pollfd table{g_mounts, POLLPRI, 0};
        g_mountsChanged = ::poll(&table, 1, 0) > 0 && (table.revents & (POLLPRI | POLLERR)) != 0;
    }
    return g_mountsChanged || g_changed.load(std::memory_order_relaxed);
}

bool DirectoryWatch::Enable() {
    return SetUp();
}

bool DirectoryWatch::SetUp() {
    if (g_tried) {
        return g_fd >= 0;
    }
    g_tried = true;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const int mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (mounts < 0) {
        ::close(fd);
        return false;
    }
    struct sigaction action {};
    action.sa_sigaction = OnSigio;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    f_owner_ex owner{F_OWNER_TID, static_cast<pid_t>(::syscall(SYS_gettid))};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::sigaction(SIGIO, &action, &g_previous) != 0) {
        ::close(fd);
        ::close(mounts);
        return false;
    }
    if (flags < 0 || ::fcntl(fd, F_SETOWN_EX, &owner) != 0 ||
        ::fcntl(fd, F_SETFL, flags | O_ASYNC) != 0) {
        ::sigaction(SIGIO, &g_previous, nullptr);
        ::close(fd);
        ::close(mounts);
        return false;
    }
    ::pthread_atfork(nullptr, nullptr, InChild);
    g_fd = fd;
    g_mounts = mounts;
    t_owner = StillNotified();
    return true;
}

void DirectoryWatch::Collect(const std::function<void(int, std::string_view)>& changed) {
    g_changed.store(false, std::memory_order_relaxed);
    if (g_fd < 0 || g_mountsChanged) {
        g_mountsChanged = false;
        changed(-1, {});  // a mount may have put another file at any path
    }
    if (g_fd < 0) {
        return;
    }
    alignas(inotify_event) char buffer[16384];
    bool any = false;
    while (true) {
        const ssize_t n = ::read(g_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        any = true;
        for (ssize_t pos = 0; pos + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + pos, sizeof event);
            pos += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                changed(-1, {});
                continue;
            }
            // The name of the entry concerned, for an event about an entry of a directory.
            std::string_view name;
            if (event.len > 0) {
                const char* text = buffer + pos - event.len;
                name = std::string_view(text, ::strnlen(text, event.len));
            }
            changed(event.wd, name);
            if ((event.mask & IN_IGNORED) != 0) {
                g_watches.erase(event.wd);
                g_fileWatches.erase(event.wd);
            }
        }
    }
    if (!any) {
        changed(-1, {});  // a note without events: assume anything changed
    }
}

int DirectoryWatch::Watch(const std::filesystem::path& dir) {
    if (g_fd < 0 || !t_owner) {
        return -1;
    }
    // Asked of the kernel every time: the path may lead to another directory by now (one on
    // the way renamed), and the same directory gives the same descriptor again.
    const std::string& key = dir.native();
    if (!SeesEveryChange(key)) {
        return -1;
    }
    if (g_watches.size() >= kMaxWatches) {
        RemoveAll(g_watches, [](int wd) { return wd; });
    }
    const int wd = ::inotify_add_watch(g_fd, key.c_str(), kMask);
    if (wd < 0) {
        return -1;
    }
    g_watches.insert(wd);
    return wd;
}

int DirectoryWatch::WatchFile(const std::filesystem::path& file) {
    if (g_fd < 0 || !t_owner) {
        return -1;
    }
    if (g_fileWatches.size() >= kMaxWatches) {
        RemoveAll(g_fileWatches, [](int wd) { return wd; });
    }
    // The same file asked for again gives its watch again.
    const int wd = ::inotify_add_watch(g_fd, file.c_str(), kFileMask);
    if (wd < 0) {
        return -1;
    }
    g_fileWatches.insert(wd);
    return wd;
}

}  // namespace platform::ini
