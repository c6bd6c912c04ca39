#include "platform/ini/ini_paths.h"

#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/prefix.h"
#include "platform/dos/system_info.h"
#include "platform/ini/ini_text.h"

namespace platform::ini {
namespace {

bool IsBare(std::string_view file) {
    return file.find_first_of(":\\/") == std::string_view::npos;
}

bool IsAbsoluteDos(std::string_view path) {
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/') &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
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
    if (!IsBare(file) && !IsAbsoluteDos(file)) {
        // Depends on the current drive and directory.
        auto host = dos::DosToHostPath(file);
        if (!host) {
            return nullptr;
        }
        scratch_ = std::move(*host);
        return &scratch_;
    }
    // The paths belong to one prefix; ResetDosState() forgets it and the next use finds the
    // one now in force.
    const auto& state = dos::detail::State();
    if (!state.prefix || state.prefix->native() != prefix_) {
        const std::string prefix = dos::PrefixPath().native();
        if (prefix != prefix_) {
            Clear();
            prefix_ = prefix;
        }
    }
    if (const auto it = known_.find(file); it != known_.end()) {
        remembered = true;
        return &it->second;
    }
    auto host = dos::DosToHostPath(ProfileDosPath(file));
    if (!host) {
        return nullptr;
    }
    if (known_.size() >= 64) {
        known_.clear();
    }
    return &known_.emplace(std::string(file), std::move(*host)).first->second;
}

void ProfileHostPaths::Drop(std::string_view file) {
    if (const auto it = known_.find(file); it != known_.end()) {
        known_.erase(it);
    }
}

void ProfileHostPaths::Clear() {
    known_.clear();
}

}  // namespace platform::ini
