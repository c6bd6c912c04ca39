#include "profile/profile_target.h"

#include "platform/ini_text.h"
#include "platform/profile.h"
#include "profile/file_utils.h"

namespace profile {
namespace {

ProfileBroadcaster* g_broadcaster = nullptr;

struct Texts {
    std::string path;
    std::string section;
    std::string key;
    std::string value;
};

bool Write(bool winIni, const Texts& t, const char* key, const char* value) {
    if (winIni) {
        return platform::WriteProfileString(t.section.c_str(), key, value);
    }
    return platform::WritePrivateProfileString(t.section.c_str(), key, value, t.path.c_str());
}

// After a change to WIN.INI: the change notice, and the font notice when asked for and the
// change was made in [fonts]. The section is named as the profile functions name it, so blanks
// around the name do not count.
void Broadcast(std::string_view section, bool fontsToo) {
    if (g_broadcaster == nullptr) {
        return;
    }
    g_broadcaster->WinIniChanged(section);
    if (fontsToo && platform::AsciiEqualIgnoreCase(platform::TrimBlanks(section), "fonts")) {
        g_broadcaster->FontChanged();
    }
}

}  // namespace

ProfileBroadcaster::~ProfileBroadcaster() = default;

void SetProfileBroadcaster(ProfileBroadcaster* broadcaster) {
    g_broadcaster = broadcaster;
}

bool UsesWinIniFunctions(std::string_view fullPath) {
    return IsWinIni(fullPath);
}

std::string ReadValue(std::string_view fullPath, std::string_view section, std::string_view key) {
    const std::string path(fullPath);
    const std::string s(section);
    const std::string k(key);
    char buffer[256];
    if (UsesWinIniFunctions(fullPath)) {
        platform::GetProfileString(s.c_str(), k.c_str(), "", buffer, sizeof buffer);
    } else {
        platform::GetPrivateProfileString(s.c_str(), k.c_str(), "", buffer, sizeof buffer,
                                          path.c_str());
    }
    return buffer;
}

bool SaveValueTo(std::string_view fullPath, std::string_view section, std::string_view key,
                 std::string_view value) {
    const bool winIni = UsesWinIniFunctions(fullPath);
    const Texts t{std::string(fullPath), std::string(section), std::string(key),
                  std::string(value)};
    const bool ok = Write(winIni, t, t.key.c_str(), t.value.c_str());
    if (ok && winIni) {
        Broadcast(section, true);
    }
    return ok;
}

bool DeleteKeyFrom(std::string_view fullPath, std::string_view section, std::string_view key) {
    const bool winIni = UsesWinIniFunctions(fullPath);
    const Texts t{std::string(fullPath), std::string(section), std::string(key), {}};
    const bool ok = Write(winIni, t, t.key.c_str(), nullptr);
    if (ok && winIni) {
        Broadcast(section, true);
    }
    return ok;
}

bool DeleteSectionFrom(std::string_view fullPath, std::string_view section) {
    const bool winIni = UsesWinIniFunctions(fullPath);
    const Texts t{std::string(fullPath), std::string(section), {}, {}};
    const bool ok = Write(winIni, t, nullptr, nullptr);
    if (ok && winIni) {
        Broadcast(section, true);
    }
    return ok;
}

bool AddKeyTo(std::string_view fullPath, std::string_view section, std::string_view key,
              std::string_view value) {
    const bool winIni = UsesWinIniFunctions(fullPath);
    const Texts t{std::string(fullPath), std::string(section), std::string(key),
                  std::string(value)};
    const bool ok = Write(winIni, t, t.key.c_str(), t.value.c_str());
    if (ok && winIni) {
        Broadcast(section, false);
    }
    return ok;
}

bool AddSectionTo(std::string_view fullPath, std::string_view section) {
    const bool winIni = UsesWinIniFunctions(fullPath);
    const std::string name(section);
    const std::string path(fullPath);
    // The placeholder key is written and deleted in one change, so a failure cannot leave it.
    const bool ok =
        winIni ? platform::WriteProfileStringThenDelete(name.c_str(), kPlaceholderKey.data(), "0")
               : platform::WritePrivateProfileStringThenDelete(name.c_str(), kPlaceholderKey.data(),
                                                               "0", path.c_str());
    if (ok && winIni) {
        Broadcast(section, false);
    }
    return ok;
}

}  // namespace profile
