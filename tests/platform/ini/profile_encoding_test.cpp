// UTF-16 files with a byte order mark, and UTF-8 files with a mark: read and written through
// the profile functions, names and values as UTF-8, every byte outside a change kept.
#include <optional>
#include <ostream>
#include <string>

#include "platform/ini/ini_encoding.h"
#include "support/case_name.h"
#include "support/profile_fixture.h"

namespace {

using namespace std::string_literals;

// The bytes of UTF-16 text, code unit by code unit (lone surrogates included), after a mark.
std::string Le(std::u16string_view units) {
    // The low byte goes first: U+00E9 becomes E9 00. Working on units rather than characters lets
    // an unpaired surrogate through, which a real converter could refuse or replace.
    std::string out = "\xFF\xFE";
    for (char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}
// The same with the high byte first: U+00E9 becomes 00 E9.
std::string Be(std::u16string_view units) {
    std::string out = "\xFE\xFF";
    for (char16_t u : units) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}

// Has to be defined above the tables that use it, since objects of one source file are initialized
// in the order they are written.
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// `file` and `expected` are std::string because both may hold zero bytes, which a plain C string
// would end at.
struct ReadCase {
    const char* what;
    std::string file;
    const char* section;
    const char* key;  // nullptr: the key names
    std::string expected;
};

// The s suffix keeps the zero bytes of a literal. "\xC3\x9C" stands apart from "ber" because b and
// e are hex digits and would be taken into the escape. In the odd byte case the lone 0x41 must not
// turn the value into "vA", and the unpaired unit D800 comes out as ED A0 80, the three-byte
// pattern for its number.
const ReadCase kReadCases[] = {
    {"UTF-16LE, CR LF", Le(u"[boot]\r\nshell=Explorer.exe\r\n"), "boot", "shell", "Explorer.exe"},
    {"UTF-16LE as bytes", "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s, "s", "k", "v"},
    {"UTF-16BE, LF", Be(u"[a]\nx=1\n[b]\ny=2\n"), "B", "y", "2"},
    {"accented names and values come as UTF-8", Le(u"[\u00dcber]\r\nCl\u00e9=caf\u00e9\r\n"),
     "\xC3\x9C"
     "ber",
     "Cl\xC3\xA9", "caf\xC3\xA9"},
    {"a character beyond the BMP", Le(u"[s]\r\nk=\U0001F600!\r\n"), "s", "k", "\xF0\x9F\x98\x80!"},
    {"the key names", Le(u"[s]\r\nfirst=1\r\nzw\u00f6lf=2\r\n"), "s", nullptr,
     "first\0zw\xC3\xB6lf\0\0"s},
    {"an odd last byte is no character", Le(u"[s]\r\nk=v") + "\x41", "s", "k", "v"},
    {"a lone surrogate reads as its three bytes", Le(u"[s]\r\nk=a\xD800z\r\n"), "s", "k",
     "a\xED\xA0\x80z"},
    {"a mark and nothing else", "\xFF\xFE"s, "s", "k", "default"},
    {"UTF-8: the mark does not hide the first section", kUtf8Mark + "[first]\r\nk=1\r\n", "first",
     "k", "1"},
    {"no mark: FF FE further on is bytes", "[s]\r\nk=\xFF\xFE\r\n"s, "s", "k", "\xFF\xFE"},
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test beside the fixture's own.
class EncodingReadTest : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(EncodingReadTest, ReadsAsText) {
    const ReadCase& c = GetParam();
    Put("TEST.INI", c.file);
    // "default" is what a key that isn't found reads as, so a section hidden by its mark or a
    // wrong decoding shows up as that word.
    const Read r = Get(c.section, c.key, "default", 256, Dos("TEST.INI"));
    // The key names come as one list, each ended by a zero byte and the list by one more, so this
    // case needs the raw bytes: "first", 0, "zw\xC3\xB6lf", 0, 0.
    if (c.key == nullptr) {
        EXPECT_EQ(r.raw, c.expected) << c.what;
    } else {
        EXPECT_EQ(r.text, c.expected) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodingReadTest, ::testing::ValuesIn(kReadCases), NameFromWhat());

using Op = WriteOp;

// `key` and `value` are null where the operation has no use for them. The kNewSection case passes
// "null key" and "0", and its expected file shows that neither is written.
struct WriteCase {
    const char* what;
    std::string before;
    Op op;
    const char* section;
    const char* key;
    const char* value;
    std::optional<std::string> after;  // nullopt: refused, the file as it was
};

// Some cases turn on position: the new "y=2" goes right after "x=1", ahead of the blank line, and
// a last line without an end gets CR LF before the new section. The value growing from "1" to "22"
// leaves the odd byte 7F last. One half, ED A0 80, is written as D800, but ED A0 80 ED B0 80 would
// become the pair D800 DC00, which is U+10000 and in UTF-8 F0 90 80 80, so it would not read back
// as given.
const WriteCase kWriteCases[] = {
    {"UTF-16LE: only the value's bytes change", Le(u"[s]\r\nk = old \r\nj=\u00e9\r\n"), Op::kSet,
     "s", "k", "new", Le(u"[s]\r\nk = new \r\nj=\u00e9\r\n")},
    {"UTF-16LE: a value written as UTF-8", Le(u"[s]\r\nk=1\r\n"), Op::kSet, "s", "k",
     "\xC3\xA9\xF0\x9F\x98\x80", Le(u"[s]\r\nk=\u00e9\U0001F600\r\n")},
    {"UTF-16BE: a new key takes the file's LF", Be(u"[a]\nx=1\n\n[b]\n"), Op::kSet, "a", "y", "2",
     Be(u"[a]\nx=1\ny=2\n\n[b]\n")},
    {"UTF-16LE: a new section at the end", Le(u"[a]\r\nx=1"), Op::kSet, "b", "y", "2",
     Le(u"[a]\r\nx=1\r\n[b]\r\ny=2\r\n")},
    {"UTF-16LE: a key deleted", Le(u"[a]\r\nx=1\r\ny=2\r\n"), Op::kDeleteKey, "a", "x", nullptr,
     Le(u"[a]\r\ny=2\r\n")},
    {"UTF-16BE: a section deleted", Be(u"[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"), Op::kDeleteSection,
     "b", nullptr, nullptr, Be(u"[a]\r\nx=1\r\n\r\n")},
    {"UTF-16LE: an empty section made", Le(u"[a]\r\n"), Op::kNewSection, "b", "null key", "0",
     Le(u"[a]\r\n[b]\r\n")},
    {"an odd last byte stays at the end", Le(u"[s]\r\nk=1\r\n") + "\x7F", Op::kSet, "s", "k", "22",
     Le(u"[s]\r\nk=22\r\n") + "\x7F"},
    {"a lone surrogate elsewhere stays", Le(u"[s]\r\na=\xDC00\r\nk=1\r\n"), Op::kSet, "s", "k", "2",
     Le(u"[s]\r\na=\xDC00\r\nk=2\r\n")},
    {"a lone surrogate read is written back", Le(u"[s]\r\nk=1\r\n"), Op::kSet, "s", "k",
     "\xED\xA0\x80", Le(u"[s]\r\nk=\xD800\r\n")},
    {"a mark and nothing else gets its first section", "\xFE\xFF"s, Op::kSet, "s", "k", "v",
     Be(u"[s]\r\nk=v\r\n")},
    {"bytes that are no UTF-8 are refused", Le(u"[s]\r\nk=1\r\n"), Op::kSet, "s", "k", "caf\xE9",
     std::nullopt},
    {"a pair spelt as two halves is refused", Le(u"[s]\r\nk=1\r\n"), Op::kSet, "s", "k",
     "\xED\xA0\x80\xED\xB0\x80", std::nullopt},
    {"UTF-8: the mark stays", kUtf8Mark + "[s]\r\nk=1\r\n", Op::kSet, "s", "k", "2",
     kUtf8Mark + "[s]\r\nk=2\r\n"},
    {"UTF-8: the first section found behind the mark", kUtf8Mark + "[s]\r\nk=1\r\n",
     Op::kDeleteSection, "s", nullptr, nullptr, kUtf8Mark},
    {"UTF-8: a mark and nothing else", kUtf8Mark, Op::kSet, "s", "k", "v",
     kUtf8Mark + "[s]\r\nk=v\r\n"},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.what;
}

class EncodingWriteTest : public ProfileFileTest,
                          public ::testing::WithParamInterface<WriteCase> {};

TEST_P(EncodingWriteTest, ChangesOnlyItsLinesInTheFilesEncoding) {
    const WriteCase& c = GetParam();
    Put("TEST.INI", c.before);
    const std::string file = Dos("TEST.INI");
    const bool ok = RunWrite(c.op, c.section, c.key, c.value, file);
    EXPECT_EQ(ok, c.after.has_value()) << c.what;
    // For a refused write the expected bytes are those put there before, so a failure that still
    // touched the file is caught.
    EXPECT_EQ(Disk("TEST.INI"), c.after.value_or(c.before)) << c.what;
    // The other operations leave no value to read, and the deletions have a null `value`, which
    // must not reach the comparison below.
    if (c.after && c.op == Op::kSet) {
        platform::ini::FlushProfileCache();  // read back from the disk, not from memory
        EXPECT_EQ(Get(c.section, c.key, "", 256, file).text, c.value) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodingWriteTest, ::testing::ValuesIn(kWriteCases),
                         NameFromWhat());

// Decoding and encoding again gives every byte back, whatever the file holds.
TEST(FileEncodingTest, DecodingAndEncodingAgainKeepsEveryByte) {
    // The third entry holds one proper pair with unpaired surrogates on both sides, so pairing has
    // to start at the second D800. Others end in half a unit, hold zero units and a 0x1A, or
    // follow the UTF-8 mark with a C3 that has no continuation byte. In "\xFF\xFF\xFE" the mark's
    // bytes come one byte late and so are no mark.
    const std::string files[] = {
        Le(u"[s]\r\nk=v\r\n"),
        Be(u"[s]\nk=\u00e9\U0001F600\n"),
        Le(u"\xD800\xD800\xDC00\xDC00\xDBFF"),
        Be(u"x\xDFFF") + "\x01",
        "\xFF\xFE"s,
        "\xFF\xFE\x41"s,
        "\xFE\xFF\x00\x00\x00\x1A"s,
        kUtf8Mark + "\xC3\x28 not UTF-8",
        kUtf8Mark,
        "\xFF\xFF\xFE no mark"s,
        ""s,
    };
    for (const std::string& file : files) {
        const platform::ini::DecodedFile d = platform::ini::DecodeFile(file);
        // Encoding is given nothing but `encoding` and `text`, so these two must between them
        // carry the mark and any odd last byte.
        EXPECT_EQ(platform::ini::EncodeFile(d.encoding, d.text), file);
    }
}

}  // namespace
