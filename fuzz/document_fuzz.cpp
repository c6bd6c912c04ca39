// libFuzzer target for the document, its edits and the encodings, in memory: no file, no
// lock, so that a minute reaches far deeper into the parser than the file-system target does.
// The input is a file's bytes; its last up to 64 bytes choose an edit (op, then section, key
// and value split at 0x1F), and the blocks and short reads of a block reader. Checked: decoding
// and encoding again gives every byte back; the block reader gives the decoded text in whole
// lines wherever its blocks fall; every
// section and key the index lists is found again by its name, and each header's text is the
// one the header test finds on its line; an edit of writable names and
// value reads back in the new document, a deletion leaves nothing of that name, and an edit
// that changes nothing was asked for what already stands.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/ascii_case.h"
#include "platform/ini/block_reader.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace {

namespace ini = platform::ini;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "document_fuzz: %s\n", what);
        std::abort();
    }
}

// The value the document gives for section and key, or nullopt when it has no such key.
std::optional<std::string> ValueOf(const ini::IniDocument& doc, std::string_view section,
                                   std::string_view key) {
    const auto* s = doc.FindSection(section);
    const auto* k = s != nullptr ? doc.FindKey(*s, key) : nullptr;
    return k != nullptr ? std::optional<std::string>(doc.KeyValue(*k)) : std::nullopt;
}

// Each header's text as the index gives it is the one the header test finds on its line.
void CheckHeaders(const ini::IniDocument& doc) {
    const std::string_view text = std::string_view(doc.Bytes()).substr(0, doc.LogicalEnd());
    for (const auto& s : doc.Sections()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", s.headerStart), text.size());
        const std::string_view line = text.substr(s.headerStart, end - s.headerStart);
        const auto span = ini::FindSectionHeader(line);
        Check(span.has_value(), "a section's line is no header");
        Check(doc.HeaderText(s) == line.substr(span->first, span->last - span->first + 1),
              "a header's text differs from its line's");
    }
}

void CheckIndex(const ini::IniDocument& doc) {
    CheckHeaders(doc);
    int asked = 0;
    for (const auto& s : doc.Sections()) {
        if (++asked > 64) {
            break;
        }
        const std::string_view name = doc.SectionName(s);
        const auto* first = doc.FindSection(name);
        Check(first != nullptr, "a listed section is not found by its name");
        Check(platform::dos::AsciiEqualIgnoreCase(doc.SectionName(*first), name),
              "a section's name finds another name");
        Check(first->headerStart <= s.headerStart, "a later section is found before the first");
        for (const auto& k : doc.BodyOf(s).keys) {
            Check(k.lineStart <= k.lineEnd && k.lineEnd <= doc.Bytes().size(),
                  "a key line lies outside the text");
            Check(doc.ValueStart(k) <= doc.ValueEnd(k) && doc.ValueEnd(k) <= doc.Bytes().size(),
                  "a value lies outside the text");
            if (first == &s) {
                Check(doc.FindKey(s, doc.KeyName(k)) != nullptr,
                      "a listed key is not found by its name");
            }
        }
    }
}

// The file read by a block reader whose block size and short reads the command chooses: the
// same text as the whole decode, and no line cut (a CR LF included) before the text ends.
void CheckBlockReader(const std::string& file, const ini::DecodedFile& decoded,
                      std::string_view command) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(command[i]); };
    const std::size_t block = command.empty() ? 1 : 1 + byteAt(0) % 97;
    std::size_t at = 0;
    std::size_t turn = 0;
    ini::BlockReader reader(
        [&](char* into, std::size_t count) -> std::ptrdiff_t {
            std::size_t n = std::min(count, file.size() - at);
            if (command.size() > 1) {
                n = std::min<std::size_t>(n, 1 + byteAt(1 + turn++ % (command.size() - 1)));
            }
            std::memcpy(into, file.data() + at, n);
            at += n;
            return static_cast<std::ptrdiff_t>(n);
        },
        block);
    Check(reader.Encoding() == decoded.encoding.kind, "the block reader tells another encoding");
    const std::string_view whole = ini::LogicalText(decoded.text);
    std::size_t read = 0;
    while (reader.Next()) {
        const std::string_view lines = reader.Lines();
        Check(whole.substr(read, lines.size()) == lines, "the block reader's lines differ");
        read += lines.size();
        if (!reader.Ended() && !lines.empty()) {
            Check(lines.back() == '\r' || lines.back() == '\n', "a line cut by a block");
            Check(lines.back() != '\r' || read == whole.size() || whole[read] != '\n',
                  "a CR LF cut by a block");
        }
        reader.Release(lines.size());
    }
    Check(read == whole.size() && !reader.Failed(), "the block reader's text ends early");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t tail = std::min<std::size_t>(size, 64);
    const std::string file(reinterpret_cast<const char*>(data), size - tail);
    std::string_view command(reinterpret_cast<const char*>(data) + size - tail, tail);

    const ini::DecodedFile decoded = ini::DecodeFile(file);
    const auto encoded = ini::EncodeFile(decoded.encoding, decoded.text);
    Check(encoded.has_value() && *encoded == file, "decoding and encoding again changed bytes");
    CheckBlockReader(file, decoded, command);

    const ini::IniDocument doc{file};
    Check(doc.HoldsFile(file), "the document does not hold its own file");
    CheckIndex(doc);

    const int op = command.empty() ? 0 : static_cast<unsigned char>(command[0]) % 3;
    if (!command.empty()) {
        command.remove_prefix(1);
    }
    std::string parts[3];
    for (std::string& part : parts) {
        const std::size_t cut = command.find('\x1F');
        part = std::string(command.substr(0, cut));
        command = cut == std::string_view::npos ? std::string_view() : command.substr(cut + 1);
        part.resize(std::strlen(part.c_str()));  // names reach the engine zero-terminated
    }
    const std::string& section = parts[0];
    const std::string& key = parts[1];
    const std::string& value = parts[2];
    if (!ini::IsWritableSectionName(section) || !ini::IsWritableKeyName(key) ||
        !ini::IsWritableValue(value)) {
        return 0;
    }
    std::optional<std::string> changed;
    if (op == 0) {
        changed = ini::SetValue(doc, section, key, value);
    } else if (op == 1) {
        changed = ini::DeleteKey(doc, section, key);
    } else {
        changed = ini::DeleteSection(doc, section);
    }
    if (!changed) {
        if (op == 0) {
            Check(ValueOf(doc, section, key) == value, "an unchanged file lacks the value set");
        } else if (op == 1) {
            Check(!ValueOf(doc, section, key), "an unchanged file keeps the key deleted");
        } else {
            Check(doc.FindSection(section) == nullptr,
                  "an unchanged file keeps the section deleted");
        }
        return 0;
    }
    if (changed->size() >= ini::IniDocument::kMaxSize) {
        return 0;
    }
    const ini::IniDocument after{std::move(*changed), doc.Encoding()};
    CheckIndex(after);
    if (op == 0) {
        Check(ValueOf(after, section, key) == value, "a value set does not read back");
    } else if (op == 1) {
        Check(!ValueOf(after, section, key), "a deleted key is still there");
    } else {
        Check(after.FindSection(section) == nullptr, "a deleted section is still there");
    }
    return 0;
}
