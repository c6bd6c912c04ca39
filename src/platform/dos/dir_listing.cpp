#include <algorithm>
#include <map>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_lookup.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/host_access.h"

namespace fs = std::filesystem;

namespace platform::dos {
namespace {

struct Directory {
    fs::path host;
    std::string dos;  // its full DOS path
    bool isRoot = false;
    std::vector<std::string> names;  // the entries the program can reach, see Reachable

    // An entry whose full path no field holds could only be opened under a cut name.
    bool Fits(const std::string& name) const {
        return dos.size() + (isRoot ? 0 : 1) + name.size() <= kMaxPathLength;
    }
};

// The program asks for every entry by its upper-case spelling, and the lookup answers that
// with the exact match, else the first in byte order; so of entries that differ only by case
// just that one can ever be opened, and only it is listed. Names that no DOS path can carry
// are left out.
std::vector<std::string> Reachable(const std::vector<std::string>& names) {
    std::map<std::string, std::string> winners;  // upper-case spelling -> entry
    for (const std::string& name : names) {
        const std::string key = AsciiUpperCopy(name);
        auto [it, inserted] = winners.try_emplace(key, name);
        if (!inserted && it->second != key && (name == key || name < it->second)) {
            it->second = name;
        }
    }
    std::vector<std::string> out;
    for (auto& [key, name] : winners) {
        if (IsDosComponentName(name)) {
            out.push_back(std::move(name));
        }
    }
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return AsciiLessIgnoreCase(a, b); });
    return out;
}

std::optional<Directory> OpenListing(std::string_view dir) {
    const std::string full = dir.empty() ? GetCurrentDir() : std::string(dir);
    const auto parsed = detail::ParseDosPath(full);
    if (!parsed) {
        return std::nullopt;
    }
    const auto host = DosToHostPath(full);
    if (!host) {
        return std::nullopt;
    }
    auto names = detail::ReadEntryNames(*host);
    if (!names) {
        return std::nullopt;
    }
    return Directory{*host, detail::JoinDosPath(parsed->drive, parsed->components),
                     parsed->components.empty(), Reachable(*names)};
}

bool EndsWithIni(std::string_view name) {
    return name.size() > 4 && AsciiEqualIgnoreCase(name.substr(name.size() - 4), ".INI");
}

}  // namespace

std::vector<std::string> ListDrives() {
    std::vector<std::string> out;
    for (const char letter : DriveLetters()) {
        out.push_back(std::string{'[', '-', AsciiLower(letter), '-', ']'});
    }
    return out;
}

std::vector<std::string> ListDirectories(std::string_view dir) {
    std::vector<std::string> out;
    const auto listing = OpenListing(dir);
    if (!listing) {
        return out;
    }
    if (!listing->isRoot) {
        out.emplace_back("[..]");
    }
    for (const std::string& name : listing->names) {
        const auto st = detail::StatFollow(listing->host / name);
        if (st && S_ISDIR(st->st_mode) && listing->Fits(name)) {
            out.push_back("[" + name + "]");
        }
    }
    return out;
}

std::vector<std::string> ListIniFiles(std::string_view dir) {
    std::vector<std::string> out;
    const auto listing = OpenListing(dir);
    if (!listing) {
        return out;
    }
    for (const std::string& name : listing->names) {
        if (name[0] == '.' || !EndsWithIni(name) || !listing->Fits(name)) {
            continue;  // hidden, or another pattern
        }
        const auto st = detail::StatFollow(listing->host / name);
        if (st && S_ISREG(st->st_mode)) {
            out.push_back(name);
        }
    }
    return out;
}

}  // namespace platform::dos
