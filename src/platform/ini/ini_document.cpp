#include "platform/ini/ini_document.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>

#include "platform/ini/huge_pages.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/quiet_thread.h"
#include "platform/ini/section_header.h"

namespace platform::ini {
namespace {

// From this size on a text's headers are found in two parts at once.
constexpr std::size_t kTwoPartsFrom = std::size_t{4} << 20;

// Look-ups answered by a walk along the sections before the lookup is built: a walk costs
// about a seventh of building it.
constexpr unsigned kWalkedFinds = 4;

// Eight bytes of a name at a time, ASCII capitals made small without a test of each byte: a
// byte of 'A' to 'Z' gets its 0x20 bit.
std::uint64_t LowerWord(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t low7 = w & ~kHigh;
    const std::uint64_t fromA = low7 + (0x80 - 'A') * kOnes;      // high bit: byte >= 'A'
    const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit: byte > 'Z'
    const std::uint64_t capitals = (fromA ^ pastZ) & ~w & kHigh;
    return w | capitals >> 2;
}

template <typename Word>
std::uint64_t Load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The last `n` (1 to 7) bytes of a name as one word, each in the place a whole word's load
// gives it, from loads of fixed sizes only: a load of a word stored piecewise just before waits.
// The places are a little-endian machine's; elsewhere the word is still made of the name's bytes
// alone, so equal names still hash alike, only less evenly spread.
std::uint64_t TailWord(const char* p, std::size_t n, std::size_t before) {
    if (before >= 8 - n) {
        return Load<std::uint64_t>(p + n - 8) >> (8 * (8 - n));  // bytes before it are the name's
    }
    if (n >= 4) {
        return Load<std::uint32_t>(p) | Load<std::uint32_t>(p + n - 4) << (8 * (n - 4));
    }
    const auto byte = [p](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

std::uint32_t NameHash(std::string_view name) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ name.size();
    const auto mix = [&h](std::uint64_t w) {
        h = (h ^ LowerWord(w)) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    };
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        mix(Load<std::uint64_t>(name.data() + at));
    }
    if (at < name.size()) {
        mix(TailWord(name.data() + at, name.size() - at, at));
    }
    h ^= h >> 29;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// The first '=' of the line. Key names are short: a loop over the first bytes finds most
// without the cost of a call, memchr the rest.
std::size_t EqualsPos(std::string_view line) {
    constexpr std::size_t kLooked = 24;
    const std::size_t looked = std::min(line.size(), kLooked);
    for (std::size_t i = 0; i < looked; ++i) {
        if (line[i] == '=') {
            return i;
        }
    }
    if (looked == line.size()) {
        return std::string_view::npos;
    }
    const void* eq = std::memchr(line.data() + looked, '=', line.size() - looked);
    return eq == nullptr ? std::string_view::npos
                         : static_cast<std::size_t>(static_cast<const char*>(eq) - line.data());
}

// The start of the first line that starts at or after `pos`: just past the next CR or LF (the
// LF of a CR LF then starts an empty part of that line end, which no header can be). The end
// of the text where none follows.
std::size_t LineStartFrom(std::string_view text, std::size_t pos) {
    const std::size_t end = LineEndAt(text, pos);
    return end < text.size() ? end + 1 : text.size();
}

}  // namespace

IniDocument::IniDocument(std::string fileBytes) {
    tooLarge_ = fileBytes.size() > kMaxSize;
    if (tooLarge_) {
        fileBytes.clear();
    }
    DecodedFile decoded = DecodeFile(std::move(fileBytes));
    bytes_ = std::move(decoded.text);
    encoding_ = std::move(decoded.encoding);
    if (bytes_.size() > kMaxSize) {
        tooLarge_ = true;  // a UTF-16 file that grew past the limit when decoded
        bytes_.clear();
    }
    Index();
}

IniDocument::IniDocument(std::string text, FileEncoding encoding)
    : bytes_(std::move(text)), encoding_(std::move(encoding)) {
    if (bytes_.size() > kMaxSize) {
        tooLarge_ = true;
        bytes_.clear();
    }
    Index();
}

bool IniDocument::HoldsFile(std::string_view fileBytes) const {
    if (encoding_.kind == TextEncoding::kBytes) {
        return DetectEncoding(fileBytes) == TextEncoding::kBytes && fileBytes == bytes_;
    }
    const auto encoded = EncodeFile(encoding_, bytes_);
    return encoded && *encoded == fileBytes;
}

void IniDocument::Index() {
    const std::string_view bytes(bytes_);
    // A large text is indexed in two parts at once, the later by a thread of its own: the
    // headers of each part are found as in one walk, since whether a line is a header depends
    // on that line alone, and the later part starts at a line's start. A 0x1A in the earlier
    // part ends the text there, and the later part's headers are let go.
    const std::size_t split =
        bytes.size() >= kTwoPartsFrom ? LineStartFrom(bytes, bytes.size() / 2) : bytes.size();
    std::vector<Section> later;
    bool laterPlain = true;
    std::size_t laterEnd = split;
    const auto indexLater = [&] {
        const std::string_view part = LogicalText(bytes.substr(split));
        laterEnd = split + part.size();
        IndexHeaders(part, split, later, laterPlain);
    };
    // Declared after what it writes, so that it is waited for before they go.
    std::future<void> helper;
    if (split < bytes.size()) {
        helper = StartQuietly(indexLater);
    }
    const std::string_view earlier = LogicalText(bytes.substr(0, split));
    IndexHeaders(earlier, 0, sections_, plainHeaders_);
    if (split < bytes.size()) {
        if (helper.valid()) {
            helper.get();
        } else {
            indexLater();  // no thread could be started
        }
    }
    logicalEnd_ = earlier.size();
    if (earlier.size() == split && split < bytes.size()) {
        logicalEnd_ = laterEnd;
        sections_.insert(sections_.end(), later.begin(), later.end());
        plainHeaders_ = plainHeaders_ && laterPlain;
    }
    const std::string_view text = bytes.substr(0, logicalEnd_);
    const std::size_t firstEnd = LineEndAt(text, 0);
    if (firstEnd < text.size()) {
        lineEnd_ = text[firstEnd] == '\n'                                       ? "\n"
                   : (firstEnd + 1 < text.size() && text[firstEnd + 1] == '\n') ? "\r\n"
                                                                                : "\r";
    }
}

void IniDocument::IndexHeaders(std::string_view part, std::size_t offset,
                               std::vector<Section>& into, bool& plain) const {
    // One walk, into room for a section every 64 bytes: room never touched costs no memory,
    // and only a text of shorter sections grows the index as it goes. The whole text's room
    // is made at once, so that the later part's sections are added without growing it.
    into.reserve((offset == 0 ? bytes_.size() : part.size()) / 64 + 8);
    AdviseHugePages(into.data(), into.capacity() * sizeof(Section));
    // Key lines are left for BodyOf.
    ForEachHeaderLine(part, [&](std::size_t start, std::string_view line, HeaderSpan span) {
        const std::string_view name =
            TrimBlanks(line.substr(span.first + 1, span.last - span.first - 1));
        Section s{};
        s.headerStart = static_cast<std::uint32_t>(offset + start);
        s.nameStart = static_cast<std::uint32_t>(name.data() - bytes_.data());
        s.nameEnd = static_cast<std::uint32_t>(s.nameStart + name.size());
        s.hash = NameHash(name);
        into.push_back(s);
        // The name starts right after a "[" that starts the line, and ends at the last "]".
        plain = plain && span.addressable && name.data() == line.data() + 1 &&
                name.data() + name.size() == line.data() + span.last;
        return true;
    });
}

IniDocument::KeyLineWalk::KeyLineWalk(const IniDocument& doc, const Section& s)
    : text_(doc.bytes_.data(), doc.logicalEnd_) {
    const auto index = static_cast<std::size_t>(&s - doc.sections_.data());
    const std::size_t headerEnd = LineEndAt(text_, s.nameEnd);
    stop_ = index + 1 < doc.sections_.size() ? doc.sections_[index + 1].headerStart : text_.size();
    tailEnd_ = static_cast<std::uint32_t>(NextLineStart(text_, headerEnd));
    tailHasLineEnd_ = headerEnd < text_.size();
    lineStart_ = tailEnd_;
}

bool IniDocument::KeyLineWalk::Next(Key& key) {
    while (lineStart_ < stop_) {
        const std::size_t lineStart = lineStart_;
        const std::size_t end = LineEndAt(text_, lineStart);
        const std::size_t next = NextLineStart(text_, end);
        lineStart_ = next;
        const std::string_view content = text_.substr(lineStart, end - lineStart);
        const std::string_view trimmed = TrimBlanks(content);
        if (trimmed.empty()) {
            continue;
        }
        tailEnd_ = static_cast<std::uint32_t>(next);
        tailHasLineEnd_ = end < text_.size();
        const std::size_t eq = trimmed.front() == ';' ? std::string_view::npos : EqualsPos(content);
        if (eq != std::string_view::npos && !TrimBlanks(content.substr(0, eq)).empty()) {
            key = Key{static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(end)};
            return true;
        }
    }
    return false;
}

template <typename OnKey>
void IniDocument::WalkBody(std::size_t index, Body& body, OnKey&& onKey) const {
    KeyLineWalk walk(*this, sections_[index]);
    for (Key k{}; walk.Next(k);) {
        onKey(k);
    }
    body.tailEnd = walk.TailEnd();
    body.tailHasLineEnd = walk.TailHasLineEnd();
}

IniDocument::Body IniDocument::IndexBody(std::size_t index) const {
    // The lines gathered in a list kept for the next section, then copied at their count: one
    // allocation a section rather than one per doubling, and no room held that is not used.
    constexpr std::size_t kKeptKeys = 4096;
    thread_local std::vector<Key> gathered;
    gathered.clear();
    Body body;
    WalkBody(index, body, [&](const Key& k) { gathered.push_back(k); });
    body.keys.assign(gathered.begin(), gathered.end());
    if (gathered.capacity() > kKeptKeys) {
        std::vector<Key>().swap(gathered);  // a large section's room is not kept
    }
    return body;
}

void IniDocument::ForEachKey(const Section& s, const std::function<void(const Key&)>& key) const {
    const auto index = static_cast<std::size_t>(&s - sections_.data());
    Body tail;
    WalkBody(index, tail, key);
}

const IniDocument::Body& IniDocument::BodyOf(const Section& s) const {
    const auto index = static_cast<std::uint32_t>(&s - sections_.data());
    std::lock_guard<std::mutex> guard(bodiesMutex_);
    const auto it = bodies_.find(index);
    if (it != bodies_.end()) {
        return it->second;
    }
    return bodies_.emplace(index, IndexBody(index)).first->second;
}

void IniDocument::BuildLookup() const {
    std::size_t slots = 8;
    while (slots < sections_.size() * 2) {
        slots *= 2;
    }
    lookup_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        std::size_t slot = s.hash & mask;
        bool duplicate = false;
        while (lookup_[slot] != 0) {
            const Section& other = sections_[lookup_[slot] - 1];
            if (other.hash == s.hash &&
                dos::AsciiEqualIgnoreCase(SectionName(other), SectionName(s))) {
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

// Only spaces stand before the "[" and only blanks between the name and the last "]", so the
// header is found again from the name without another look along its line.
std::string_view IniDocument::HeaderText(const Section& s) const {
    std::size_t first = s.headerStart;
    while (bytes_[first] == ' ') {
        ++first;
    }
    std::size_t last = s.nameEnd;
    while (IsBlank(bytes_[last])) {
        ++last;
    }
    return std::string_view(bytes_).substr(first, last - first + 1);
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

std::uint32_t IniDocument::HashOfName(std::string_view name) {
    return NameHash(name);
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    name = TrimBlanks(name);
    const std::uint32_t hash = NameHash(name);
    if (!lookupBuilt_.load(std::memory_order_acquire)) {
        if (walkedFinds_.fetch_add(1, std::memory_order_relaxed) < kWalkedFinds) {
            for (const Section& s : sections_) {
                if (s.hash == hash && dos::AsciiEqualIgnoreCase(SectionName(s), name)) {
                    return &s;
                }
            }
            return nullptr;
        }
        std::call_once(lookupOnce_, [this] {
            BuildLookup();
            lookupBuilt_.store(true, std::memory_order_release);
        });
    }
    const std::size_t mask = lookup_.size() - 1;
    std::size_t slot = hash & mask;
    while (lookup_[slot] != 0) {
        const Section& s = sections_[lookup_[slot] - 1];
        if (s.hash == hash && dos::AsciiEqualIgnoreCase(SectionName(s), name)) {
            return &s;
        }
        slot = (slot + 1) & mask;
    }
    return nullptr;
}

const IniDocument::Key* IniDocument::FindKey(const Section& s, std::string_view name) const {
    name = TrimBlanks(name);
    for (const Key& k : BodyOf(s).keys) {
        if (dos::AsciiEqualIgnoreCase(KeyName(k), name)) {
            return &k;
        }
    }
    return nullptr;
}

std::size_t IniDocument::MemoryBytes() const {
    std::size_t total = sizeof(*this) + bytes_.capacity() + encoding_.trailer.capacity() +
                        sections_.capacity() * sizeof(Section);
    if (lookupBuilt_.load(std::memory_order_acquire)) {
        total += lookup_.capacity() * sizeof(std::uint32_t);
    }
    std::lock_guard<std::mutex> guard(bodiesMutex_);
    for (const auto& [index, body] : bodies_) {
        total +=
            sizeof(index) + sizeof(body) + 2 * sizeof(void*) + body.keys.capacity() * sizeof(Key);
    }
    return total;
}

}  // namespace platform::ini
