#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "profile/utf8_text.h"

namespace ui {

// Fields are 8-bit byte strings. The window shows them as UTF-8 where they are valid UTF-8,
// otherwise as Windows-1252, the ANSI code page of Western Windows and Wine's default. Its five
// unassigned bytes (81, 8D, 8F, 90, 9D) show as the control characters of the same number, as
// Windows converts them, so every byte has a character of its own and no byte is lost.

QString BytesToDisplay(std::string_view bytes);

// The bytes for text the user typed: UTF-8.
std::string DisplayToBytes(const QString& text);

// The Windows-1252 bytes of a text, the way back of BytesToDisplay for text that is no UTF-8;
// nothing when a character has no byte there.
std::optional<std::string> DisplayToWindows1252(const QString& text);

// The way back for an edited text: its bytes, at most `capacity`, given the bytes it was
// shown from. A value that is no UTF-8 is shown as Windows-1252; its edit keeps that encoding,
// so the characters the user did not touch keep their bytes, as long as every character still
// has a byte there and the result shows the same way again when it is read back. Otherwise
// the text is UTF-8, as typed text is.
std::string EditedBytes(const QString& text, std::string_view shown, std::size_t capacity);

// The largest prefix of `bytes` of at most `capacity` bytes that does not end inside a
// UTF-8 sequence, for cutting typed text to a field.
using profile::CutUtf8;

}  // namespace ui
