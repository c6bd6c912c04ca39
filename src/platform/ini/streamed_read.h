#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A value read without holding the file: the file is read block by block until the section
// asked for has ended, and only that section is indexed. For the first read of a file, which
// for a program that reads one value and ends is also the last; later reads load the file
// whole into the cache (ProfileCache), where every further read costs no reading at all.
namespace platform::ini {

struct StreamedValue {
    bool found = false;  // the section and the key are there
    std::string value;   // as IniDocument::KeyValue gives it
};

// The value of `key` in `section` of the byte file at `host`, with the rules of IniDocument
// (first section and first key of the name, blanks around names and ASCII case not counting,
// the text ending at the first 0x1A, a UTF-8 mark skipped). nullopt when this road cannot
// answer and the caller must load the file whole: the file cannot be opened or is no
// regular file, is reached through a link FollowLinks refuses, exceeds IniDocument::kMaxSize, is a
// UTF-16 file, or changed while it was read. `maxBlock` is the most read at once (at least 1); the
// tests make it small, so that lines and sections fall across the blocks.
inline constexpr std::size_t kStreamBlock = std::size_t{256} * 1024;
std::optional<StreamedValue> ReadValueStreamed(const std::filesystem::path& host,
                                               std::string_view section, std::string_view key,
                                               std::size_t maxBlock = kStreamBlock);

}  // namespace platform::ini
