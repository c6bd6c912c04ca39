#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ini/ini_encoding.h"

// One .INI file parsed for the profile functions: the file's text, and an index of its sections
// and key lines by position. The index never copies text, so a file costs little more than its
// own size in memory. Loading finds only the section headers; the key lines of a section are
// indexed the first time they are asked for, so that reading one value of a large file costs
// little more than reading the file.
namespace platform::ini {

class IniDocument {
  public:
    // The largest file the engine reads or writes: far above any real .INI file, small enough
    // that a file, its index and a changed copy fit in memory together. It applies to the
    // bytes and to the text they decode to (a UTF-16 file's text may be larger than the file).
    static constexpr std::size_t kMaxSize = std::size_t{64} << 20;

    // A file's bytes as they are on disk: the encoding is told by their first bytes, and a
    // UTF-16 file's text is decoded (see ini_encoding.h).
    explicit IniDocument(std::string fileBytes);
    // Text already decoded, in the given encoding.
    IniDocument(std::string text, FileEncoding encoding);
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    struct Key {
        std::uint32_t lineStart;
        std::uint32_t lineEnd;  // before the line end
    };

    struct Section {
        std::uint32_t headerStart;
        std::uint32_t nameStart;  // the name between the brackets, without blanks around it
        std::uint32_t nameEnd;
        std::uint32_t hash;  // of the name, without regard to ASCII case
    };

    // The lines of a section, from its header up to the next header.
    struct Body {
        std::vector<Key> keys;
        // Just after the last non-blank line of the section (its line end included); where a
        // new key goes. tailHasLineEnd is false when that line is the last of the text and has
        // no line end.
        std::uint32_t tailEnd = 0;
        bool tailHasLineEnd = true;
    };

    // The text the positions refer to: a byte file's bytes, the text after a UTF-8 mark, or a
    // UTF-16 file's text as UTF-8.
    const std::string& Bytes() const { return bytes_; }
    const FileEncoding& Encoding() const { return encoding_; }
    // Whether the bytes or their text passed kMaxSize. Such a document holds nothing and
    // stands for no file: the cache refuses it, and no write may start from it.
    bool TooLarge() const { return tooLarge_; }
    // Whether `fileBytes` are the file this document was read from.
    bool HoldsFile(std::string_view fileBytes) const;
    // Where the contents end: the first 0x1A, or the end of the bytes.
    std::size_t LogicalEnd() const { return logicalEnd_; }
    // The file's first line end, CR LF when it has none: what a new line gets where the line
    // before it has no line end of its own to give.
    std::string_view LineEnd() const { return lineEnd_; }

    const std::vector<Section>& Sections() const { return sections_; }
    // Indexed on the first call; the reference stays valid as long as the document.
    const Body& BodyOf(const Section& s) const;
    // Calls `key` for each key line of the section in file order, as BodyOf lists them, without
    // keeping an index: for one walk over every section, which through BodyOf would keep the
    // index of all of them.
    void ForEachKey(const Section& s, const std::function<void(const Key&)>& key) const;

    // The key lines of a section one at a time, in file order, as BodyOf lists them: for a
    // look that can stop at the line it needs. Valid as long as the document.
    class KeyLineWalk {
      public:
        KeyLineWalk(const IniDocument& doc, const Section& s);
        // The next key line; false after the last, when TailEnd and TailHasLineEnd are those of
        // the section's Body.
        bool Next(Key& key);
        std::uint32_t TailEnd() const { return tailEnd_; }
        bool TailHasLineEnd() const { return tailHasLineEnd_; }

      private:
        std::string_view text_;
        std::size_t lineStart_;
        std::size_t stop_;
        std::uint32_t tailEnd_;
        bool tailHasLineEnd_;
    };

    std::string_view SectionName(const Section& s) const;
    // The header as the section lists show it: from its first "[" to its last "]".
    std::string_view HeaderText(const Section& s) const;
    // Whether every header line starts with its "[" and holds its name right between its
    // brackets, with no zero byte: then each HeaderText is the bytes from headerStart to just
    // past nameEnd, "[" name "]", and a list of the headers is made without reading them again.
    bool PlainHeaders() const { return plainHeaders_; }
    std::string_view KeyName(const Key& k) const;
    // The value as it stands, without blanks around it.
    std::string_view KeyValue(const Key& k) const;
    // Where the value's text stands in the bytes (an empty value: where it would go).
    std::size_t ValueStart(const Key& k) const;
    std::size_t ValueEnd(const Key& k) const;

    // The first section of that name (blanks around `name` and ASCII case do not count).
    const Section* FindSection(std::string_view name) const;
    // The hash a section of that name holds (Section::hash); `name` without blanks around it.
    static std::uint32_t HashOfName(std::string_view name);
    // The first key line of that name within the section.
    const Key* FindKey(const Section& s, std::string_view name) const;

    // Bytes held in memory for this document.
    std::size_t MemoryBytes() const;

  private:
    void Index();
    // The headers of `part`, which starts `offset` bytes into the text, added to `into`;
    // `plain` stays true while every header added is plain (PlainHeaders).
    void IndexHeaders(std::string_view part, std::size_t offset, std::vector<Section>& into,
                      bool& plain) const;
    void BuildLookup() const;
    Body IndexBody(std::size_t section) const;
    template <typename OnKey>
    void WalkBody(std::size_t section, Body& body, OnKey&& onKey) const;

    std::string bytes_;
    FileEncoding encoding_;
    bool tooLarge_ = false;
    std::size_t logicalEnd_ = 0;
    std::string_view lineEnd_ = "\r\n";
    std::vector<Section> sections_;
    bool plainHeaders_ = true;
    // Open addressing over the section names: section index + 1, 0 for a free slot. Built
    // at the first look-up past the few a walk along the sections answers, so that a load,
    // and an open that shows one section, do without it.
    mutable std::vector<std::uint32_t> lookup_;
    mutable std::once_flag lookupOnce_;
    mutable std::atomic<bool> lookupBuilt_{false};
    mutable std::atomic<unsigned> walkedFinds_{0};
    mutable std::mutex bodiesMutex_;
    mutable std::unordered_map<std::uint32_t, Body> bodies_;
};

}  // namespace platform::ini
