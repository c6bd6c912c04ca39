/*
 * Splits and joins DOS path strings without touching the disk.
 */
#include "editor/dos_paths.h"

#include "platform/dos/dos_path.h"

namespace editor {

std::string DirectoryForChange(std::string_view fullPath) {
    std::string dir = platform::dos::SplitDosPath(fullPath).dir;
    // "C:\" must keep its backslash: "C:" alone would mean the drive's current directory.
    if (dir.size() > 3 && dir.back() == '\\') {
        dir.pop_back();
    }
    return dir;
}

std::string JoinDosPath(std::string_view dir, std::string_view name) {
    std::string path(dir);
    // An empty directory also gets the backslash, so "" and "A.INI" give "\A.INI".
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    path += name;
    return path;
}

std::string DirectoryPattern(std::string_view fullPath) {
    return JoinDosPath(platform::dos::SplitDosPath(fullPath).dir, "*.INI");
}

std::string FileNameOf(std::string_view fullPath) {
    const platform::dos::DosPathParts parts = platform::dos::SplitDosPath(fullPath);
    // Nothing is put between the two parts, so the extension has to bring its own dot.
    return parts.name + parts.ext;
}

}  // namespace editor
