/*
 * Finds which text encoding a file's opening bytes announce, from the profile engine's copy when
 * there is one and otherwise by opening the file.
 */
#include "profile/file_encoding.h"

#include <string>

#include "platform/dos/dos_fs.h"
#include "platform/ini/block_reader.h"
#include "platform/ini/profile_lists.h"

namespace profile {

platform::ini::TextEncoding FileTextEncoding(std::string_view fullPath) {
    // The engine's copy, when it holds the file, answers without reading it again.
    if (const auto held = platform::ini::ProfileFileEncoding(std::string(fullPath).c_str())) {
        return *held;
    }
    // The open mode is shared by the whole DOS layer, so it is saved and put back; otherwise later
    // opens would inherit FM_READ.
    const int mode = platform::dos::GetFileMode();
    platform::dos::SetFileMode(platform::dos::FM_READ);
    platform::dos::UntypedFile file;
    platform::ini::TextEncoding encoding = platform::ini::TextEncoding::kBytes;
    if (file.Reset(fullPath)) {
        platform::ini::BlockReader reader(
            [&file](char* into, std::size_t count) {
                return static_cast<std::ptrdiff_t>(file.BlockRead(into, count));
            },
            3);
        encoding = reader.Encoding();
        file.Close();
    }
    platform::dos::SetFileMode(mode);
    return encoding;
}

}  // namespace profile
