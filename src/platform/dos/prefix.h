#pragma once

#include <filesystem>

// The prefix: the one host directory that holds all DOS-side state, laid out as Wine lays
// out its prefixes so that an existing Wine prefix can be used as it is:
//   dosdevices/c:  -> ../drive_c   one symbolic link per drive letter
//   dosdevices/z:  -> /            the whole host file system
//   drive_c/WINDOWS                the Windows directory, in whatever case exists
namespace platform::dos {

// $QUINTELL_PREFIX when set and not empty, otherwise $XDG_DATA_HOME/ini-quintell, otherwise
// $HOME/.local/share/ini-quintell. A prefix without a dosdevices directory is created on first
// use (drive_c, its Windows directory, c: and z:); an existing one is never changed. Cached
// until ResetDosState().
std::filesystem::path PrefixPath();

// Whether a missing prefix is made on first use (the default). Off, for a process that only
// reads, nothing is made: a prefix without dosdevices then reads as the first-run layout
// would, drive C: its drive_c when that exists and drive Z: the whole host file system. Set
// before the first use of the prefix; ResetDosState() turns it on again.
void SetPrefixCreation(bool create);

// Forgets everything the DOS layer keeps: the prefix, the current drive, each drive's current
// directory and the default open mode. Tests call it when they switch prefixes.
void ResetDosState();

}  // namespace platform::dos
