/*
 * Describes the process's surroundings in DOS terms: a fixed Windows directory, the running
 * executable's path mapped from the host, and a version packed into one integer. No result is kept
 * here, so a changed QUINTELL_WINVER counts from the next GetVersion call.
 */
#include "platform/dos/system_info.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/dos/dos_path.h"
#include "platform/dos/prefix.h"

namespace platform::dos {
namespace {

constexpr unsigned kDefaultVersion = 3 | (10 << 8);

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string GetWindowsDirectory() {
    PrefixPath();  // the first use creates the prefix and with it the directory
    return "C:\\WINDOWS";
}

std::string GetModuleFileName() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    // Empty stands both for an unreadable link and for a path with no DOS form.
    return HostToDosPath(exe).value_or(std::string());
}

unsigned GetVersion() {
    const char* value = std::getenv("QUINTELL_WINVER");
    if (!value) {
        return kDefaultVersion;
    }
    const std::string_view text = value;
    const std::size_t dot = text.find('.');
    const std::string_view major = text.substr(0, dot);
    const std::string_view minor =
        dot == std::string_view::npos ? std::string_view("0") : text.substr(dot + 1);
    // The length limits also keep std::stoul from throwing. "3." fails on its empty minor, "3.1.1"
    // on the second dot.
    if (!AllDigits(major) || major.size() > 3 || !AllDigits(minor) || minor.size() > 2) {
        return kDefaultVersion;
    }
    const unsigned majorValue = static_cast<unsigned>(std::stoul(std::string(major)));
    unsigned minorValue = static_cast<unsigned>(std::stoul(std::string(minor)));
    if (minor.size() == 1) {
        minorValue *= 10;  // "3.1" is 3.10, as Windows numbers its versions
    }
    // Three digits reach 999, but the major has one byte; 256 would spill into the minor.
    if (majorValue > 255) {
        return kDefaultVersion;
    }
    return majorValue | (minorValue << 8);
}

}  // namespace platform::dos
