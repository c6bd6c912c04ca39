// Built as C++23 (src/CMakeLists.txt) for std::string::resize_and_overwrite; its interface is
// plain C++20, and the string's layout is the same in both.
#include "platform/ini/uninitialised_fill.h"

#include <algorithm>

namespace platform::ini {

void AppendFilled(std::string& text, std::size_t count, const FillBytes& fill) {
    const std::size_t start = text.size();
#if defined(__cpp_lib_string_resize_and_overwrite)
    text.resize_and_overwrite(start + count, [&](char* data, std::size_t) {
        return start + std::min(fill(data + start, count), count);
    });
#else
    text.resize(start + count);
    text.resize(start + std::min(fill(text.data() + start, count), count));
#endif
}

}  // namespace platform::ini
