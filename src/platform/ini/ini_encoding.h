#pragma once

#include <optional>
#include <string>
#include <string_view>

// The encodings an .INI file can have, told by its first bytes as Windows' Unicode profile
// functions tell them: a UTF-16 byte order mark (FF FE little-endian, FE FF big-endian) makes
// a UTF-16 file, whose text the profile functions hand out as UTF-8; a UTF-8 mark (EF BB BF)
// is skipped on reading and kept on writing; any other file is bytes, read and written as
// they are.
//
// The text of a UTF-16 file is UTF-8 with one widening: a lone surrogate becomes the three
// bytes of its code point (as WTF-8 writes it), so that decoding and encoding again gives every
// byte back. An odd last byte of a UTF-16 file belongs to no character; it is kept after the
// text.
namespace platform::ini {

enum class TextEncoding { kBytes, kUtf8Marked, kUtf16Le, kUtf16Be };

struct FileEncoding {
    TextEncoding kind = TextEncoding::kBytes;
    std::string trailer;  // the odd last byte of a UTF-16 file, if any
    bool IsUtf16() const {
        return kind == TextEncoding::kUtf16Le || kind == TextEncoding::kUtf16Be;
    }
};

// The encoding the file's first bytes announce.
TextEncoding DetectEncoding(std::string_view fileBytes);

struct DecodedFile {
    FileEncoding encoding;
    std::string text;  // without the mark
};

// Splits a file into its encoding and its text. Byte files give their bytes unchanged.
DecodedFile DecodeFile(std::string fileBytes);

// The file's bytes for `text` in `encoding`: mark, text, trailer. Nothing when the text cannot
// be written in a UTF-16 file (bytes that are no UTF-8, or a surrogate pair spelt as two
// halves, which would not read back as written).
std::optional<std::string> EncodeFile(const FileEncoding& encoding, std::string_view text);

}  // namespace platform::ini
