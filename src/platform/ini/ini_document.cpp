#include "platform/ini/ini_document.h"

#include <cstring>

#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace platform::ini {
namespace {

std::uint64_t NameHash(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(dos::AsciiLower(c));
        h *= 1099511628211ull;
    }
    return h;
}

std::size_t EqualsPos(std::string_view line) {
    const void* eq = std::memchr(line.data(), '=', line.size());
    return eq == nullptr ? std::string_view::npos
                         : static_cast<std::size_t>(static_cast<const char*>(eq) - line.data());
}

}  // namespace

IniDocument::IniDocument(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() > kMaxSize) {
        bytes_.clear();
    }
    Index();
    BuildLookup();
}

void IniDocument::Index() {
    const std::string_view text = LogicalText(bytes_);
    logicalEnd_ = text.size();
    LineWalker walker(text);
    LineWalker::Line line;
    bool lineEndSeen = false;
    Section* current = nullptr;
    while (walker.Next(line)) {
        if (!lineEndSeen && line.next > line.end) {
            lineEndSeen = true;
            if (text[line.end] == '\n') {
                lineEnd_ = "\n";
            } else if (line.next - line.end == 2) {
                lineEnd_ = "\r\n";
            } else {
                lineEnd_ = "\r";
            }
        }
        const std::string_view content = text.substr(line.start, line.end - line.start);
        std::size_t p = 0;
        while (p < content.size() && IsBlank(content[p])) {
            ++p;
        }
        if (p == content.size()) {
            continue;  // blank
        }
        const auto markTail = [&] {
            if (current != nullptr) {
                current->tailEnd = static_cast<std::uint32_t>(line.next);
                current->tailHasLineEnd = line.next > line.end;
            }
        };
        if (content[p] == ';') {
            markTail();
            continue;
        }
        if (content[p] == '[') {
            if (const auto span = platform::ini::FindSectionHeader(content)) {
                const std::string_view inner =
                    content.substr(span->first + 1, span->last - span->first - 1);
                const std::string_view name = TrimBlanks(inner);
                Section s{};
                s.headerStart = static_cast<std::uint32_t>(line.start);
                s.nameStart = static_cast<std::uint32_t>(name.data() - bytes_.data());
                s.nameEnd = static_cast<std::uint32_t>(s.nameStart + name.size());
                s.firstKey = static_cast<std::uint32_t>(keys_.size());
                s.keyCount = 0;
                sections_.push_back(s);
                current = &sections_.back();
                markTail();
                continue;
            }
        }
        markTail();
        if (current == nullptr) {
            continue;
        }
        const std::size_t eq = EqualsPos(content);
        if (eq == std::string_view::npos || TrimBlanks(content.substr(0, eq)).empty()) {
            continue;
        }
        keys_.push_back(
            Key{static_cast<std::uint32_t>(line.start), static_cast<std::uint32_t>(line.end)});
        ++current->keyCount;
    }
    keys_.shrink_to_fit();
    sections_.shrink_to_fit();
}

void IniDocument::BuildLookup() {
    std::size_t slots = 8;
    while (slots < sections_.size() * 2) {
        slots *= 2;
    }
    lookup_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const std::string_view name = SectionName(sections_[i]);
        std::size_t slot = NameHash(name) & mask;
        bool duplicate = false;
        while (lookup_[slot] != 0) {
            if (dos::AsciiEqualIgnoreCase(SectionName(sections_[lookup_[slot] - 1]), name)) {
                duplicate = true;  // the first of two equal names wins
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (!duplicate) {
            lookup_[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }
}

std::string_view IniDocument::SectionName(const Section& s) const {
    return std::string_view(bytes_).substr(s.nameStart, s.nameEnd - s.nameStart);
}

std::string_view IniDocument::KeyName(const Key& k) const {
    const std::string_view line =
        std::string_view(bytes_).substr(k.lineStart, k.lineEnd - k.lineStart);
    return TrimBlanks(line.substr(0, EqualsPos(line)));
}

std::size_t IniDocument::ValueStart(const Key& k) const {
    const std::string_view line =
        std::string_view(bytes_).substr(k.lineStart, k.lineEnd - k.lineStart);
    std::size_t p = EqualsPos(line) + 1;
    while (p < line.size() && IsBlank(line[p])) {
        ++p;
    }
    return k.lineStart + p;
}

std::size_t IniDocument::ValueEnd(const Key& k) const {
    return ValueStart(k) + KeyValue(k).size();
}

std::string_view IniDocument::KeyValue(const Key& k) const {
    const std::string_view line =
        std::string_view(bytes_).substr(k.lineStart, k.lineEnd - k.lineStart);
    return TrimBlanks(line.substr(EqualsPos(line) + 1));
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    name = TrimBlanks(name);
    const std::size_t mask = lookup_.size() - 1;
    std::size_t slot = NameHash(name) & mask;
    while (lookup_[slot] != 0) {
        const Section& s = sections_[lookup_[slot] - 1];
        if (dos::AsciiEqualIgnoreCase(SectionName(s), name)) {
            return &s;
        }
        slot = (slot + 1) & mask;
    }
    return nullptr;
}

const IniDocument::Key* IniDocument::FindKey(const Section& s, std::string_view name) const {
    name = TrimBlanks(name);
    const Key* keys = KeysOf(s);
    for (std::uint32_t i = 0; i < s.keyCount; ++i) {
        if (dos::AsciiEqualIgnoreCase(KeyName(keys[i]), name)) {
            return &keys[i];
        }
    }
    return nullptr;
}

std::size_t IniDocument::MemoryBytes() const {
    return sizeof(*this) + bytes_.capacity() + keys_.capacity() * sizeof(Key) +
           sections_.capacity() * sizeof(Section) + lookup_.capacity() * sizeof(std::uint32_t);
}

}  // namespace platform::ini
