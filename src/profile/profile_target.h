#pragma once

#include <string>
#include <string_view>

#include "platform/ini/write_failure.h"

// Which profile functions address a file: WIN.INI of the Windows directory (IsWinIni) goes
// through the WIN.INI functions without a file name, every other file through the private
// functions with its full path. The writes of the editing commands live here, together with
// the broadcasts that follow a change to WIN.INI.
namespace profile {

// Tells the other programs that WIN.INI changed. The GUI provides it; without one, nothing is
// broadcast.
class ProfileBroadcaster {
  public:
    virtual ~ProfileBroadcaster();
    // WM_WININICHANGE, sent (not posted) to all top-level windows with parameters 0 and 0.
    // `section` is the section the change was made in.
    virtual void WinIniChanged(std::string_view section) = 0;
    // WM_FONTCHANGE in the same way; follows WinIniChanged after a change to [fonts].
    virtual void FontChanged() = 0;
};

void SetProfileBroadcaster(ProfileBroadcaster* broadcaster);

// True when `fullPath` is addressed through the WIN.INI functions.
bool UsesWinIniFunctions(std::string_view fullPath);

// A value read as LoadValue reads it, empty when missing: whole up to the line limit; a longer
// one comes back cut at kMaxLineLength + 1 bytes, so that the caller can tell it passed.
std::string ReadValue(std::string_view fullPath, std::string_view section, std::string_view key);

// What an editing write gave: true when it succeeded; otherwise false with the step and errno
// that failed it, so that the window can tell why.
struct WriteResult {
    bool ok = true;
    platform::ini::WriteFailure failure;  // step kNone when ok
    explicit operator bool() const { return ok; }
};

// The writes of the editing commands. Each returns what the profile function returned (with
// the reason of a failure), and broadcasts only when the target is WIN.INI and the write
// succeeded.
// Save value: WM_WININICHANGE, then WM_FONTCHANGE when the section is "fonts" (blanks around
// the name aside, as the profile functions compare it).
WriteResult SaveValueTo(std::string_view fullPath, std::string_view section, std::string_view key,
                        std::string_view value);
// A save that wrote nothing, its value being the one read: for WIN.INI the notices of a saved
// value all the same, so that the other programs hear of every save alike.
void ValueSavedUnchanged(std::string_view fullPath, std::string_view section);
// Delete key, delete section: broadcast like a saved value.
WriteResult DeleteKeyFrom(std::string_view fullPath, std::string_view section,
                          std::string_view key);
WriteResult DeleteSectionFrom(std::string_view fullPath, std::string_view section);
// New key: WM_WININICHANGE only.
WriteResult AddKeyTo(std::string_view fullPath, std::string_view section, std::string_view key,
                     std::string_view value);
// New section: a placeholder key written and deleted again, which leaves the header alone;
// one WM_WININICHANGE after both.
WriteResult AddSectionTo(std::string_view fullPath, std::string_view section);

// The key the new-section write uses and removes again.
inline constexpr std::string_view kPlaceholderKey = "null key null key";

}  // namespace profile
