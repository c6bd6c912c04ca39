#include "profile/file_encoding.h"

#include <string>

#include "platform/dos/dos_fs.h"
#include "platform/ini/profile_lists.h"

namespace profile {

platform::ini::TextEncoding FileTextEncoding(std::string_view fullPath) {
    // The engine's copy, when it holds the file, answers without reading it again.
    if (const auto held = platform::ini::ProfileFileEncoding(std::string(fullPath).c_str())) {
        return *held;
    }
    const int mode = platform::dos::GetFileMode();
    platform::dos::SetFileMode(platform::dos::FM_READ);
    platform::dos::UntypedFile file;
    char head[3] = {};
    std::size_t n = 0;
    if (file.Reset(fullPath)) {
        // A short read may stop before three bytes; read on until the end.
        while (n < sizeof head) {
            const std::size_t got = file.BlockRead(head + n, sizeof head - n);
            if (got == 0) {
                break;
            }
            n += got;
        }
        file.Close();
    }
    platform::dos::SetFileMode(mode);
    return platform::ini::DetectEncoding(std::string_view(head, n));
}

}  // namespace profile
