#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ui {

// Fields are 8-bit byte strings. The window shows them as UTF-8 where they are valid UTF-8,
// otherwise one character per byte (Latin-1), so every byte stays visible and no byte is lost.

QString BytesToDisplay(std::string_view bytes);

// The bytes for text the user typed: UTF-8.
std::string DisplayToBytes(const QString& text);

// The largest prefix of `bytes` of at most `capacity` bytes that does not end inside a
// UTF-8 sequence, for cutting typed text to a field.
std::string_view CutUtf8(std::string_view bytes, std::size_t capacity);

}  // namespace ui
