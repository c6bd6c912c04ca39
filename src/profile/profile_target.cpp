#include "profile/profile_target.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/ini/ini_text.h"
#include "platform/ini/line_limit.h"
#include "platform/ini/profile.h"
#include "profile/file_utils.h"

namespace profile {
namespace {

ProfileBroadcaster* g_broadcaster = nullptr;

// After a change to WIN.INI: the change notice, and the font notice when asked for and the
// change was made in [fonts]. The section is named as the profile functions name it, so blanks
// around the name do not count.
void Broadcast(std::string_view section, bool fontsToo) {
    if (g_broadcaster == nullptr) {
        return;
    }
    g_broadcaster->WinIniChanged(section);
    if (fontsToo &&
        platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(section), "fonts")) {
        g_broadcaster->FontChanged();
    }
}

// The profile function's result with the reason of a failure, taken before anything else can
// write.
WriteResult Result(bool ok) {
    return ok ? WriteResult{} : WriteResult{false, platform::ini::LastWriteFailure()};
}

// One write by the ProfileTarget rule (a null key or value as the profile functions take it),
// then the notices when WIN.INI was changed.
WriteResult WriteAndTell(std::string_view fullPath, std::string_view section,
                         std::optional<std::string_view> key, std::optional<std::string_view> value,
                         bool fontsToo) {
    const bool winIni = UsesWinIniFunctions(fullPath);
    const std::string path(fullPath);
    const std::string name(section);
    const std::string keyText(key.value_or(""));
    const std::string valueText(value.value_or(""));
    const char* k = key ? keyText.c_str() : nullptr;
    const char* v = value ? valueText.c_str() : nullptr;
    const bool ok =
        winIni ? platform::ini::WriteProfileString(name.c_str(), k, v)
               : platform::ini::WritePrivateProfileString(name.c_str(), k, v, path.c_str());
    const WriteResult result = Result(ok);
    if (ok && winIni) {
        Broadcast(section, fontsToo);
    }
    return result;
}

}  // namespace

ProfileBroadcaster::~ProfileBroadcaster() = default;

void SetProfileBroadcaster(ProfileBroadcaster* broadcaster) {
    g_broadcaster = broadcaster;
}

void ValueSavedUnchanged(std::string_view fullPath, std::string_view section) {
    if (UsesWinIniFunctions(fullPath)) {
        Broadcast(section, true);
    }
}

bool UsesWinIniFunctions(std::string_view fullPath) {
    return IsWinIni(fullPath);
}

std::string ReadValue(std::string_view fullPath, std::string_view section, std::string_view key) {
    const std::string path(fullPath);
    const std::string s(section);
    const std::string k(key);
    // Room for one byte past the limit and the terminating zero.
    std::string buffer(platform::ini::kMaxLineLength + 2, '\0');
    const int size = static_cast<int>(buffer.size());
    const int length =
        UsesWinIniFunctions(fullPath)
            ? platform::ini::GetProfileString(s.c_str(), k.c_str(), "", buffer.data(), size)
            : platform::ini::GetPrivateProfileString(s.c_str(), k.c_str(), "", buffer.data(), size,
                                                     path.c_str());
    buffer.resize(static_cast<std::size_t>(std::max(length, 0)));
    return buffer;
}

WriteResult SaveValueTo(std::string_view fullPath, std::string_view section, std::string_view key,
                        std::string_view value) {
    return WriteAndTell(fullPath, section, key, value, true);
}

WriteResult DeleteKeyFrom(std::string_view fullPath, std::string_view section,
                          std::string_view key) {
    return WriteAndTell(fullPath, section, key, std::nullopt, true);
}

WriteResult DeleteSectionFrom(std::string_view fullPath, std::string_view section) {
    return WriteAndTell(fullPath, section, std::nullopt, std::nullopt, true);
}

WriteResult AddKeyTo(std::string_view fullPath, std::string_view section, std::string_view key,
                     std::string_view value) {
    return WriteAndTell(fullPath, section, key, value, false);
}

WriteResult AddSectionTo(std::string_view fullPath, std::string_view section) {
    const bool winIni = UsesWinIniFunctions(fullPath);
    const std::string name(section);
    const std::string path(fullPath);
    // The placeholder key is written and deleted in one change, so a failure cannot leave it.
    const bool ok = winIni ? platform::ini::WriteProfileStringThenDelete(
                                 name.c_str(), kPlaceholderKey.data(), "0")
                           : platform::ini::WritePrivateProfileStringThenDelete(
                                 name.c_str(), kPlaceholderKey.data(), "0", path.c_str());
    const WriteResult result = Result(ok);
    if (ok && winIni) {
        Broadcast(section, false);
    }
    return result;
}

}  // namespace profile
