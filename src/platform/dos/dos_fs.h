#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file layer of the DOS side: current drive and directories, attributes, the existence
// test, sizes, free space, untyped and text files, the directory listings and the drive test.
// Every path argument is a DOS path (see platform/dos_path.h). Nothing here throws.
namespace platform::dos {

// --- Current drive and directory --------------------------------------------------------
// State of this layer, not of the process: the process's working directory never changes.
// The start is drive C: in its root.

char GetCurrentDrive();  // 'A' to 'Z'
// Makes an existing drive current, ready or not (as DOS did); false for a drive that does
// not exist. The drive's current directory stays.
bool SetCurrentDrive(char letter);
// The current directory of drive `drive` (0 the current drive, 1 A ... 26 Z) as a full DOS
// path: "C:\" for a root, "C:\WINDOWS" otherwise, components in their host spelling. Empty
// for a drive that does not exist.
std::string GetCurrentDir(int drive = 0);
// Makes a directory current: relative, "..", "\" for the root, or drive-qualified ("D:\X",
// "D:"), which also makes that drive current. Fails, changing nothing, when the path does not
// lead to a directory that can be read and entered (a drive that is not ready included) or
// when its full DOS path is longer than kMaxPathLength.
bool ChangeDir(std::string_view path);

// --- Attributes ----------------------------------------------------------------------------
inline constexpr unsigned FA_READONLY = 0x01;   // no write bit at all, or the user may not write
inline constexpr unsigned FA_HIDDEN = 0x02;     // the name begins with "."
inline constexpr unsigned FA_SYSTEM = 0x04;     // not a regular file or directory
inline constexpr unsigned FA_DIRECTORY = 0x10;  // a directory
inline constexpr unsigned FA_ARCHIVE = 0x20;    // every regular file

// The attribute bits of what the path names, symbolic links followed; nullopt when it cannot
// be found or examined (a dangling link included).
std::optional<unsigned> GetFileAttributes(std::string_view path);

// --- Existence test ------------------------------------------------------------------------
inline constexpr unsigned OF_EXIST = 0x4000;
// Only the existence test is offered: with OF_EXIST, opens the file for reading and closes it
// again; 0 on success, -1 on failure. Fails for the empty string, wildcards, directories,
// anything that is not a regular file (never opened, so a FIFO cannot block) and a file that
// cannot be opened. Any other style gives -1.
int OpenFile(std::string_view path, unsigned style);

// --- Free space ----------------------------------------------------------------------------
// Bytes the file system offers the user on drive `drive` (0 the current drive, 1 A ... 26 Z),
// capped at 2^31 - 1 so it never wraps negative; -1 for a drive that does not exist or is not
// ready.
std::int32_t DiskFree(int drive);
// The same for the file system that holds the directory of `path` (a file there need not
// exist), which is where a file beside it goes: a directory deep in a drive may lie on another
// file system than the drive's root. -1 when that directory cannot be entered.
std::int32_t DiskFreeAt(std::string_view path);

// --- Drive test ----------------------------------------------------------------------------
// True when the drive exists and its root is a directory that can be read and entered.
bool DriveReady(char letter);

// --- Untyped files ---------------------------------------------------------------------------
// The default open mode for an existing file opened by UntypedFile::Reset.
inline constexpr int FM_READ = 0;
inline constexpr int FM_WRITE = 1;
inline constexpr int FM_READWRITE = 2;  // the start value
int GetFileMode();
void SetFileMode(int mode);

// A file read and written in blocks of bytes (record size 1). Closed by Close() or on
// destruction.
class UntypedFile {
  public:
    UntypedFile() = default;
    ~UntypedFile();
    UntypedFile(const UntypedFile&) = delete;
    UntypedFile& operator=(const UntypedFile&) = delete;

    // Opens an existing regular file in the default open mode. A read-only file cannot be
    // opened for writing. Never opens anything that is not a regular file.
    bool Reset(std::string_view path);
    // Prepares to create the file or replace its contents. The blocks written go to a new file
    // beside it, which takes the file's place, with the file's permissions, only on Commit():
    // until then, and for ever after Close() without Commit(), the file stays as it was. Fails
    // for a read-only file, something that is not a regular file, or a directory that does not
    // exist or cannot be written.
    //
    // With `accessOf`, the path of an existing file, the new contents are never more open than
    // that file: a new file gets its permission bits (less what the user's mask takes, as for
    // any new file), an existing one keeps only the bits both have and is narrowed at once,
    // before anything is written; the owner and group become that file's where the process may
    // set them, and where the group stays another one it gets no permissions. Fails, changing
    // nothing, when that file cannot be examined.
    bool Rewrite(std::string_view path, std::string_view accessOf = {});

    // The count of bytes actually moved; 0 at the end of the file or on failure.
    std::size_t BlockRead(void* buffer, std::size_t count);
    std::size_t BlockWrite(const void* buffer, std::size_t count);
    // Whether a read or write since the file was opened met an error, which tells a failed
    // read from the end of the file.
    bool Failed() const { return failed_; }
    // The size in bytes; nullopt when no file is open or it cannot be measured.
    std::optional<std::int64_t> FileSize() const;

    // After Rewrite: flushes the new contents to disk and puts them in the file's place.
    bool Commit();
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    bool failed_ = false;
    std::string stagedPath_;  // host path of the new contents until Commit
    std::string targetPath_;  // host path they replace
    unsigned targetMode_ = 0;
    std::optional<struct stat> accessOf_;  // the file the new contents are no more open than
};

// --- Directory listings --------------------------------------------------------------------
// What the three drop-down lists are filled with, sorted without regard to ASCII case. Entries
// whose names cannot be written as a DOS component (IsDosComponentName) are left out. Among
// entries that differ only by case, only the one the lookup reaches by the upper-case spelling
// is listed, since the program addresses every entry by that spelling. Paths are held whole up
// to kMaxPathLength (PATH_MAX), so only an entry whose full DOS path would pass even that is
// left out: the host could not name it, and no field could hold its name.

// Every drive as "[-c-]", ready or not.
std::vector<std::string> ListDrives();
// The subdirectories of a directory (default: the current one) as "[NAME]", "[..]" first
// except in a root. Names beginning with "." are listed: Linux keeps configuration there.
std::vector<std::string> ListDirectories(std::string_view dir = {});
// The *.INI files (extension matched without regard to case) of a directory (default: the
// current one) that are regular files and not hidden, as their names.
std::vector<std::string> ListIniFiles(std::string_view dir = {});

}  // namespace platform::dos
