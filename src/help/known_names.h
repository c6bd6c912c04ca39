#pragma once

#include <array>
#include <span>
#include <string_view>

// The .INI files and sections the reference help file knows. A name's number in its table
// (counted from 1) is its help context: 100 + file number, or a section table's base + the
// section number.
namespace help {

using NameTable = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 14> KnownFiles = {
    "CLOCK.INI",    "CONTROL.INI",  "DOSAPP.INI", "MPLAYER.INI", "PROGMAN.INI",
    "SOL.INI",      "SYSTEM.INI",   "WIN.INI",    "WINFILE.INI", "BOOT.INI",
    "MSMAIL32.INI", "SCHDPL32.INI", "VIEWER.INI", "VOLUME.INI",
};

inline constexpr std::array<std::string_view, 9> ControlSections = {
    "Color Schemes", "Current",      "Custom Colors",
    "Drivers.Desc",  "Installed",    "MMCPL",
    "Patterns",      "Related.Desc", "UserInstallable.Drivers",
};

inline constexpr std::array<std::string_view, 8> SystemSections = {
    "386Enh", "Boot", "Boot.Description", "Drivers", "Keyboard", "Mci", "NonWindowsApp", "Standard",
};

inline constexpr std::array<std::string_view, 21> WinSections = {
    "Colors",       "Compatibility",   "Desktop",      "Devices",        "Embedding", "Extensions",
    "Fonts",        "FontSubstitutes", "Intl",         "MCI Extensions", "MCIAVI",    "Ports",
    "PrinterPorts", "Sounds",          "TrueType",     "Windows",        "CardFile",  "MSCharMap",
    "Paintbrush",   "Terminal",        "Windows Help",
};

// File numbers of the three files that have section tables.
inline constexpr int kControlIniNumber = 2;
inline constexpr int kSystemIniNumber = 7;
inline constexpr int kWinIniNumber = 8;

inline constexpr int kFileContextBase = 100;
inline constexpr int kControlContextBase = 200;
inline constexpr int kSystemContextBase = 300;
inline constexpr int kWinContextBase = 400;

// The number of a file name (name and extension, any case) in KnownFiles, or 0.
int KnownFileIndex(std::string_view fileName);

// The number of a section name in a table, or 0. One trailing "]" and one leading "[" are
// ignored, so a list entry with its brackets finds its section too.
int KnownSectionIndex(NameTable table, std::string_view section);

// The section table of a known file and its context base, for files 2, 7 and 8; an empty
// table and base 0 for every other number.
struct SectionTable {
    NameTable names;
    int contextBase = 0;
};
SectionTable SectionTableOf(int fileNumber);

}  // namespace help
