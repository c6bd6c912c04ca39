/*
 * Runs a test's callback in a forked child, with root's rights dropped on request, and brings its
 * result back as the exit status. It can also move the calling process into a mount namespace of
 * its own and set file modes to suit such a child.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

int Run(const std::function<int()>& body, bool dropPrivileges) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        // The user is changed last: once setuid has given root up, the process may no longer
        // change its groups.
        if (dropPrivileges && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(125);
        }
        ::_exit(body() & 0xff);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    // An exit status has eight bits, so a body result of 256 arrives as 0 and -1 as 255.
    return WEXITSTATUS(status);
}

bool EnterOwnUserNamespace() {
    // Read before unshare, since until the maps are written the new namespace shows the overflow
    // ids instead.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER) != 0) {
        return false;
    }
    const auto put = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        return static_cast<bool>(out << text << std::flush);
    };
    // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
    // this order matters.
    return put("/proc/self/setgroups", "deny") &&
           put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace

bool EnterOwnMountNamespace() {
    return (::geteuid() == 0 || EnterOwnUserNamespace()) && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

int RunUnprivileged(const std::function<int()>& body) {
    return Run(body, true);
}

int RunInChild(const std::function<int()>& body) {
    return Run(body, false);
}

bool ChmodForAnotherUser(const std::filesystem::path& path, mode_t mode) {
    mode_t effective = mode & 0777;
    if (::geteuid() != 0) {
        const mode_t owner = (mode >> 6) & 07;
        const mode_t others = mode & 07;
        effective = (others << 6) | (owner << 3) | others;
    }
    return ::chmod(path.c_str(), effective | (mode & 07000)) == 0;
}
