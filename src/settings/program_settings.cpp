#include "settings/program_settings.h"

#include <string>

#include "platform/ini/profile.h"
#include "profile/support_paths.h"

namespace settings {

ProgramSettings Settings;
std::array<profile::PathText, 4> RecentPaths;

namespace {

const std::string kSection(kSettingsSection);

constexpr const char* kPathKeys[4] = {"Last Path 1", "Last Path 2", "Last Path 3", "Last Path 4"};

// The settings that are numbers, in the order of the file.
struct NumberKey {
    const char* key;
    std::int16_t ProgramSettings::*field;
    const char* firstRun;
};
constexpr NumberKey kNumberKeys[] = {
    {"XRes", &ProgramSettings::XRes, "0"},
    {"YRes", &ProgramSettings::YRes, "0"},
    {"XPos", &ProgramSettings::XPos, "-101"},
    {"YPos", &ProgramSettings::YPos, "-101"},
    {"Confirm Exit", &ProgramSettings::ConfirmOnExit, "1"},
    {"Confirm Section Delete", &ProgramSettings::ConfirmOnSectionDelete, "1"},
    {"Confirm Entry Delete", &ProgramSettings::ConfirmOnEntryDelete, "1"},
    {"Confirm Entry Save", &ProgramSettings::ConfirmOnEntrySave, "1"},
    {"Confirm Discard", &ProgramSettings::ConfirmOnDiscard, "1"},
    {"Backup Files", &ProgramSettings::BackupFiles, "1"},
    {"Backup Extension", &ProgramSettings::BackupExtension, "1"},
    {"Font Style", &ProgramSettings::FontStyle, "1"},
};

void Put(const char* key, const char* value) {
    // A file that cannot be written is not reported: the program goes on with what it holds.
    (void)platform::ini::WritePrivateProfileString(kSection.c_str(), key, value,
                                                   profile::SettingsPath.c_str());
}

}  // namespace

void WriteDefaultSettings() {
    for (const char* key : kPathKeys) {
        Put(key, "");
    }
    for (const NumberKey& n : kNumberKeys) {
        Put(n.key, n.firstRun);
    }
    Put("AutoLoad Context Help", "0");
}

void LoadSettings() {
    const char* file = profile::SettingsPath.c_str();
    for (std::size_t i = 0; i < RecentPaths.size(); ++i) {
        // One character more than a slot holds tells a path that does not fit, which is left
        // out: cut to the slot it would name another file.
        char buffer[profile::PathText::kCapacity + 2];
        const int length = platform::ini::GetPrivateProfileString(kSection.c_str(), kPathKeys[i],
                                                                  "", buffer, sizeof buffer, file);
        RecentPaths[i] = static_cast<std::size_t>(length) <= profile::PathText::kCapacity
                             ? std::string_view(buffer)
                             : std::string_view();
    }
    for (const NumberKey& n : kNumberKeys) {
        const int firstRun = std::stoi(n.firstRun);
        Settings.*n.field = static_cast<std::int16_t>(
            platform::ini::GetPrivateProfileInt(kSection.c_str(), n.key, firstRun, file));
    }
}

void SaveSettings() {
    for (std::size_t i = 0; i < RecentPaths.size(); ++i) {
        Put(kPathKeys[i], RecentPaths[i].c_str());
    }
    for (const NumberKey& n : kNumberKeys) {
        Put(n.key, std::to_string(Settings.*n.field).c_str());
    }
}

}  // namespace settings
