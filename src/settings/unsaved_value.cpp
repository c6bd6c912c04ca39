/*
 * Carries one typed value across a restart in a section of the settings file. Keeping it clears
 * the section, then writes four keys; taking it reads them back and deletes the section before
 * checking that they name an entry.
 */
#include "settings/unsaved_value.h"

#include <vector>

#include "platform/ini/line_limit.h"
#include "platform/ini/profile.h"
#include "profile/support_paths.h"

namespace settings {

namespace {

const std::string kSection(kUnsavedSection);

// A missing key reads as empty text, the default passed here.
std::string Read(const char* key) {
    std::vector<char> buffer(platform::ini::kMaxLineLength + 2);
    const int length = platform::ini::GetPrivateProfileString(
        kSection.c_str(), key, "", buffer.data(), static_cast<int>(buffer.size()),
        profile::SettingsPath.c_str());
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

bool KeepUnsavedValue(const UnsavedValue& unsaved) {
    const char* file = profile::SettingsPath.c_str();
    // Between quotes, so that blanks at the value's ends read back.
    const std::string quoted = "\"" + unsaved.value + "\"";
    (void)platform::ini::WritePrivateProfileString(kSection.c_str(), nullptr, nullptr, file);
    // The chain stops at the first failed write, so false can leave the leading keys behind.
    return platform::ini::WritePrivateProfileString(kSection.c_str(), "File", unsaved.file.c_str(),
                                                    file) &&
           platform::ini::WritePrivateProfileString(kSection.c_str(), "Section",
                                                    unsaved.section.c_str(), file) &&
           platform::ini::WritePrivateProfileString(kSection.c_str(), "Key", unsaved.key.c_str(),
                                                    file) &&
           platform::ini::WritePrivateProfileString(kSection.c_str(), "Value", quoted.c_str(),
                                                    file);
}

std::optional<UnsavedValue> TakeUnsavedValue() {
    UnsavedValue unsaved{Read("File"), Read("Section"), Read("Key"), Read("Value")};
    // Nothing kept: return without writing to the file. A remnant with either of these two goes
    // on, to be deleted below.
    if (unsaved.file.empty() && unsaved.key.empty()) {
        return std::nullopt;
    }
    (void)platform::ini::WritePrivateProfileString(kSection.c_str(), nullptr, nullptr,
                                                   profile::SettingsPath.c_str());
    std::string& value = unsaved.value;
    // For example, the five characters `" a "` become the three of ` a `. The size test keeps a
    // lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    // An empty value is let through, since an entry may have been blanked.
    if (unsaved.file.empty() || unsaved.section.empty() || unsaved.key.empty()) {
        return std::nullopt;  // a hand-edited remnant names no entry
    }
    return unsaved;
}

}  // namespace settings
