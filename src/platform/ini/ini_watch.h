#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

// Notice of changes in the directories of the files the profile functions keep in memory,
// at the cost of one poll on the way of a read: the kernel's inotify queue raises SIGIO at the
// thread that set it up, whose handler only notes that something happened. The reader takes the
// queued events in when the note is set and checks the files of the directories concerned on
// disk again. inotify does not hear of mounts: a mount or unmount on the way to a file (a bind
// mount over its directory) changes where its path leads without an event, so every check also
// polls the process's mount table (/proc/self/mountinfo), and a change there counts as a change
// of everything.
//
// The watch is off until a program turns it on (EnableChangeWatch, profile.h): a program that
// reads a file once gains nothing from it and keeps SIGIO to itself. Only the thread that
// turned it on relies on it; every other thread, and a child process
// after fork, checks the file on disk on every call. The thread must not block SIGIO, and the
// program must leave the handler in place (one it had before is called on); both are checked
// at set-up and every 256 calls after, and the watch is given up when either no longer holds. Where
// the system offers no such queue, nothing is watched and every call checks the file.
namespace platform::ini {

class DirectoryWatch {
  public:
    static DirectoryWatch& Instance();

    // Sets the watch up for the calling thread: the inotify queue, the SIGIO handler and the
    // mount table to poll. False when the system offers no queue, the handler cannot be
    // installed or the mount table cannot be read; nothing is watched then. A second call changes
    // nothing and gives the first one's result.
    bool Enable();

    // Whether the calling thread may rely on the watch.
    bool Usable() const;
    // Whether events have come in or the mount table changed since the last Collect (one poll,
    // no other system call).
    bool Changed() const;
    // Takes in the queued events and calls `changed(wd, name)` for each: the watch it concerns
    // and the name of the directory's entry it is about (empty for the watched directory or file
    // itself), or `changed(-1, "")` when it cannot tell which (the queue overflowed, the events
    // went elsewhere, the mount table changed).
    void Collect(const std::function<void(int, std::string_view)>& changed);
    // Watches `dir`; the watch descriptor, or -1 when it cannot be watched (the watch is off
    // included).
    int Watch(const std::filesystem::path& dir);
    // Watches the regular file `file` itself, which a change through another of its names
    // reaches, where the directory hears only of its own names. For a file in a directory
    // Watch took on; asked again on every look at the file, since the name may stand for
    // another file by then. -1 when it cannot be watched.
    int WatchFile(const std::filesystem::path& file);

  private:
    DirectoryWatch() = default;
    bool SetUp();
};

}  // namespace platform::ini
