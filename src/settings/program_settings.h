#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "profile/fixed_text.h"

namespace settings {

// The program's own settings, kept in one section of QUINTL.INI (SettingsPath) and read and
// written one key at a time through the private-profile functions.

// A switch is on when greater than 0.
struct ProgramSettings {
    std::int16_t XRes = 0;
    std::int16_t YRes = 0;
    std::int16_t XPos = 0;
    std::int16_t YPos = 0;
    std::int16_t ConfirmOnExit = 0;
    std::int16_t ConfirmOnSectionDelete = 0;
    std::int16_t ConfirmOnEntryDelete = 0;
    std::int16_t ConfirmOnEntrySave = 0;
    // Ask before a typed, unsaved value is dropped by another choice or at exit.
    std::int16_t ConfirmOnDiscard = 0;
    std::int16_t BackupFiles = 0;
    std::int16_t BackupExtension = 0;  // 1 BAK, 2 DOC, 3 TXT; any other value BAK
    std::int16_t FontStyle = 0;        // 0, 1 normal, 2 bold, 3 bold italic, 4 italic
};

// XPos and YPos both at this value: centre the window.
inline constexpr std::int16_t POSITION_CENTRE = -101;

inline constexpr std::string_view kSettingsSection = "INI Quintell 1.0x";

// The program-wide record and the four recent paths (slot k at index k - 1, slot 1 the most
// recent; an empty text is an empty slot).
extern ProgramSettings Settings;
extern std::array<profile::PathText, 4> RecentPaths;

// First run: the section with its seventeen keys and their first-run values.
void WriteDefaultSettings();
// Every start: RecentPaths and every field from the file; a missing key reads as its
// first-run value, a recent path too long for its slot as an empty slot.
void LoadSettings();
// RecentPaths and every field back to the file ("AutoLoad Context Help" is left as it is).
void SaveSettings();

}  // namespace settings
