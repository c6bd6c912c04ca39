#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one test of whether a field's bytes are UTF-8, and the cuts that keep a UTF-8 text whole.
// The window shows UTF-8 as such and other bytes as Windows-1252 (ui/text_codec.h).
namespace profile {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no cut sequence.
bool IsUtf8(std::string_view bytes);

// The largest prefix of `bytes` of at most `capacity` bytes that does not end inside a
// UTF-8 sequence, for cutting typed text to a field.
std::string_view CutUtf8(std::string_view bytes, std::size_t capacity);

// `bytes` cut to at most `capacity` bytes. Text that is valid UTF-8 is cut before a whole
// character, so what is shown never ends in a broken one; other bytes are cut where they fall.
std::string CutText(std::string_view bytes, std::size_t capacity);

}  // namespace profile
