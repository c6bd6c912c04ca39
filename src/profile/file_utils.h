#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small operations on file names and files used before a file is read or written. None keeps
// state or reports anything; callers decide what a false or zero result means. Paths are DOS
// paths; case rules act on ASCII letters only.
namespace profile {

// True when `fullPath` is WinIniPath, ignoring case.
bool IsWinIni(std::string_view fullPath);
// True when the file can be found and opened for the existence test: false for the empty
// string, wildcards, directories, devices, pipes and files that cannot be opened.
bool FileExists(std::string_view path);
// The file exists and has the read-only attribute.
bool IsReadOnly(std::string_view path);
// The file exists, has none of read-only, hidden and system, and has the archive attribute.
bool IsEditable(std::string_view path);
// The drive as the drive list shows it: "[-c-]" for C:\WINDOWS and for the empty string.
std::string DriveLabel(std::string_view path);
// Upper-cased, with everything between the first directory and the last one replaced by
// "\..." when the path holds four or more backslashes.
std::string ShortenPath(std::string_view path);
// Directory part + name + "." + extension, the path's own extension dropped. Empty when the
// result would not fit a path field (kMaxPathLength): a cut name could be another file.
std::string MakeBackupPath(std::string_view fullPath, std::string_view extension);
// The upper-case drive letter of an existing file, else '\0'.
char DriveLetter(std::string_view path);
// The size of the file in whole KB; 0 for a file that is missing or cannot be measured.
std::int32_t FileSizeKB(std::string_view path);
// The free space of drive "A" to "Z" (lower case names the same drive) in whole KB; 0 for a
// drive that does not exist and for any other character.
std::int32_t FreeSpaceKB(char driveLetter);
// The free space in whole KB of the file system that holds the directory of `path`, where a
// backup beside the file goes; 0 when that directory cannot be entered.
std::int32_t FreeSpaceKBAt(std::string_view path);
// Copies the whole source to the destination (platform::ini::CopyFileSafely). True only when
// all of it was copied; on failure the destination stays as it was. False for an empty path, a
// missing source, a read-only destination or a destination directory that does not exist. A
// symbolic link at the destination is replaced by the copy, never written through. The
// destination is never more readable than the source: a new one gets the source's permission
// bits (less the user's mask), an existing one keeps only the bits both have, and it takes the
// source's owner and group where the process may set them (no group permissions where it
// cannot).
bool CopyFile(std::string_view source, std::string_view destination);

}  // namespace profile
