#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One .INI file parsed for the profile functions: the file's bytes as they are, and an index
// of its sections and key lines by position. The index never copies text, so a file costs
// little more than its own size in memory.
namespace platform::ini {

class IniDocument {
  public:
    // The largest file the engine reads or writes: far above any real .INI file, small enough
    // that a file, its index and a changed copy fit in memory together. Larger bytes are
    // not indexed (they give an empty document).
    static constexpr std::size_t kMaxSize = std::size_t{64} << 20;

    explicit IniDocument(std::string bytes);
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
        std::uint32_t firstKey;
        std::uint32_t keyCount;
        // Just after the last non-blank line of the section (its line end included); where a
        // new key goes. tailHasLineEnd is false when that line is the last of the text and has
        // no line end.
        std::uint32_t tailEnd;
        bool tailHasLineEnd;
    };

    const std::string& Bytes() const { return bytes_; }
    // Where the contents end: the first 0x1A, or the end of the bytes.
    std::size_t LogicalEnd() const { return logicalEnd_; }
    // The file's first line end, CR LF when it has none: what a new line gets where the line
    // before it has no line end of its own to give.
    std::string_view LineEnd() const { return lineEnd_; }

    const std::vector<Section>& Sections() const { return sections_; }
    const Key* KeysOf(const Section& s) const { return keys_.data() + s.firstKey; }

    std::string_view SectionName(const Section& s) const;
    std::string_view KeyName(const Key& k) const;
    // The value as it stands, without blanks around it.
    std::string_view KeyValue(const Key& k) const;
    // Where the value's text stands in the bytes (an empty value: where it would go).
    std::size_t ValueStart(const Key& k) const;
    std::size_t ValueEnd(const Key& k) const;

    // The first section of that name (blanks around `name` and ASCII case do not count).
    const Section* FindSection(std::string_view name) const;
    // The first key line of that name within the section.
    const Key* FindKey(const Section& s, std::string_view name) const;

    // Bytes held in memory for this document.
    std::size_t MemoryBytes() const;

  private:
    void Index();
    void BuildLookup();

    std::string bytes_;
    std::size_t logicalEnd_ = 0;
    std::string_view lineEnd_ = "\r\n";
    std::vector<Key> keys_;
    std::vector<Section> sections_;
    // Open addressing over the section names: section index + 1, 0 for a free slot.
    std::vector<std::uint32_t> lookup_;
};

}  // namespace platform::ini
