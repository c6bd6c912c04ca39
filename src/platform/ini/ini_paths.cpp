/*
 * Maps the file names given to the profile functions to DOS paths and those to host paths, with a
 * memory for repeated lookups. Lookup answers from known_ when it can; otherwise it resolves the
 * path, and from a name's second use on it also watches the directories passed through and stores
 * the result. Notice drops stored paths that an event may have changed, so the watch's events must
 * reach it before a remembered path is relied on.
 */
#include "platform/ini/ini_paths.h"

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/lookup_trail.h"
#include "platform/dos/prefix.h"
#include "platform/dos/system_info.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/ini_watch.h"

namespace platform::ini {
namespace {

// A drive alone is enough to make a name not bare: "C:A.INI" is left as it is and not placed in
// the Windows directory.
bool IsBare(std::string_view file) {
    return file.find_first_of(":\\/") == std::string_view::npos;
}

}  // namespace

std::string ProfileDosPath(std::string_view file) {
    if (IsBare(file)) {
        return Concat({dos::GetWindowsDirectory(), "\\", file});
    }
    return std::string(file);
}

std::string WinIniDosPath() {
    return Concat({dos::GetWindowsDirectory(), "\\WIN.INI"});
}

const std::filesystem::path* ProfileHostPaths::Lookup(std::string_view file, bool& remembered) {
    remembered = false;
    DirectoryWatch& watch = DirectoryWatch::Instance();
    const bool watched = watch.Usable();
    const auto unwatched = [&]() -> const std::filesystem::path* {
        // Not watched, or depends on the current drive and directory.
        auto host = dos::DosToHostPath(ProfileDosPath(file));
        if (!host) {
            return nullptr;
        }
        // Kept in a member so that the returned pointer outlives this call; the next unremembered
        // lookup overwrites it.
        scratch_ = std::move(*host);
        return &scratch_;
    };
    if (!watched || (!IsBare(file) && !dos::IsFullDosPath(file))) {
        return unwatched();
    }
    // The paths belong to one prefix; ResetDosState() forgets it and the next use finds the
    // one now in force.
    const auto& state = dos::detail::State();
    if (!state.prefix || state.prefix->native() != prefix_) {
        const std::string prefix = dos::PrefixPath().native();
        if (prefix != prefix_) {
            // Stored host paths lie under the old prefix and would lead to its files.
            Clear();
            prefix_ = prefix;
        }
    }
    if (const auto it = known_.find(file); it != known_.end()) {
        remembered = true;
        return &it->second.host;
    }
    // The first use of a name is only noted, so a file read once costs no watches.
    if (seenOnce_.find(file) == seenOnce_.end()) {
        if (seenOnce_.size() >= 64) {
            seenOnce_.clear();
        }
        seenOnce_.emplace(file);
        return unwatched();
    }
    const std::string dos = ProfileDosPath(file);
    std::vector<dos::LookupStep> first;
    auto host = dos::DosToHostPathTraced(dos, first);
    if (!host) {
        return nullptr;
    }
    Known known;
    bool trusted = true;
    for (const dos::LookupStep& step : first) {
        // One directory without a watch is enough to keep the path from being stored, since
        // changes there would go unnoticed.
        const int wd = watch.Watch(step.dir);
        trusted = trusted && wd >= 0;
        known.trail.push_back(Step{wd, step.name});
    }
    // Looked up again with the watches in place: a change during the first lookup would
    // otherwise go unseen.
    std::vector<dos::LookupStep> second;
    auto again = trusted ? dos::DosToHostPathTraced(dos, second) : std::nullopt;
    // Both lookups must agree on the result and on every step; the same host path reached through
    // other directories would leave the wrong ones watched.
    trusted = again && *again == *host && second.size() == first.size();
    for (std::size_t i = 0; trusted && i < first.size(); ++i) {
        trusted = second[i].dir == first[i].dir && second[i].name == first[i].name;
    }
    if (!trusted) {
        // The path is still good for this call, but is not stored; the next call tries again.
        scratch_ = std::move(*host);
        return &scratch_;
    }
    if (known_.size() >= 64) {
        known_.clear();
    }
    known.host = std::move(*host);
    return &known_.emplace(std::string(file), std::move(known)).first->second.host;
}

void ProfileHostPaths::Notice(int wd, std::string_view name) {
    if (wd < 0) {
        known_.clear();
        return;
    }
    // Case is disregarded, so an event for "win.ini" also drops a path that looked up "WIN.INI".
    // seenOnce_ stays, so a dropped name can be stored again at its next use.
    std::erase_if(known_, [&](const auto& entry) {
        for (const Step& step : entry.second.trail) {
            if (step.wd == wd && (name.empty() || dos::AsciiEqualIgnoreCase(name, step.name))) {
                return true;
            }
        }
        return false;
    });
}

void ProfileHostPaths::Clear() {
    known_.clear();
    seenOnce_.clear();
}

}  // namespace platform::ini
