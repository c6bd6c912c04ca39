// A first read streams the file: its answers must be the whole document's, whatever the line
// ends, the 0x1A, the mark, duplicates, and wherever the blocks of the read fall.

#include "platform/ini/streamed_read.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ini/ini_document.h"
#include "support/profile_fixture.h"

namespace {

using namespace std::string_literals;

// `what` only labels a failing case in the trace. `bytes` is a std::string and not a C string, so
// a text can carry zero bytes.
struct Text {
    const char* what;
    std::string bytes;
};

// The entry with the zero byte needs its `s` suffix: built from a plain literal, the string would
// end at "[a" and the case would test nothing.
const Text kTexts[] = {
    {"CR LF", "[a]\r\nk=1\r\n[b]\r\nk=2\r\nj = 3 \r\n"},
    {"LF, no end on the last line", "x=0\n[a]\nk=1\n\n[b]\nk=2"},
    {"CR only", "[a]\rk=1\r[b]\rk=2\r"},
    {"mixed", "[a]\r\nk=1\n[b]\rk=2\r\n\n[c]\nk=3\r"},
    {"duplicates: the first section and key", "[A]\r\nk=1\r\nK=2\r\n[ a ]\r\nk=3\r\nz=4\r\n"},
    {"blanks and case", "  [ Sect One ]  \r\n  Key One  =  v  1  \r\n"},
    {"0x1A ends the text", "[a]\r\nk=1\r\n\x1A[b]\r\nk=2\r\n"},
    {"0x1A on a line of its own", "[a]\r\nk=1\r\n\x1A\r\n[b]\r\nk=2\r\n"},
    {"0x1A inside a section", "[a]\r\nk=1\x1Aj=2\r\n"},
    {"UTF-8 mark", "\xEF\xBB\xBF[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
    {"headers that are no headers", "[a]\r\n;[b]\r\nk=1\r\nx [b]\r\n [b] \r\nk=2\r\n[]\r\nk=3\r\n"},
    {"a header with a zero byte", "[a\0b]\r\nk=1\r\n[a]\r\nk=2\r\n"s},
    {"keys before any header, comments, no =", "k=0\r\n[a]\r\n;k=9\r\nnothing\r\n=x\r\nk=1\r\n"},
    {"a long line", "[a]\r\nk=" + std::string(20000, 'v') + "\r\n[b]\r\nk=2\r\n"},
    {"an empty file", ""},
};

// Each name is tried against each text, so most pairs look for something that is not there. "A"
// and " sect one" ask in another case and with a blank in front, and the empty name is asked for
// beside the "[]" line.
const char* const kSections[] = {"a", "b", "c", "A", " sect one", "x", ""};
const char* const kKeys[] = {"k", "K", "j", "z", "key one", "x", "missing"};

// The answer of the whole document, as the cached read gives it.
platform::ini::StreamedValue Whole(const std::string& bytes, std::string_view section,
                                   std::string_view key) {
    // The document gets its own copy of the bytes, and the braces keep the line from being read as
    // a function declaration.
    const platform::ini::IniDocument doc{std::string(bytes)};
    const auto* s = doc.FindSection(section);
    // The key is looked for in the one section that FindSection gave. With "[A]" and a later "[ a
    // ]" in a text, a key held only by the later one counts as missing if the first was found.
    const auto* k = s != nullptr ? doc.FindKey(*s, key) : nullptr;
    // The value is copied into a string because `doc` ends with this function.
    return k != nullptr ? platform::ini::StreamedValue{true, std::string(doc.KeyValue(*k))}
                        : platform::ini::StreamedValue{};
}

TEST_F(ProfileFileTest, AStreamedReadAnswersAsTheWholeDocument) {
    for (const Text& t : kTexts) {
        Put("TEST.INI", t.bytes);
        // Size 1 puts a block boundary between every two bytes, so each CR LF and the three-byte
        // mark are split. With 3 the mark fills a block exactly, and with 64 the line of 20000
        // characters runs over more than 300 blocks.
        for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{7},
                                        std::size_t{64}, platform::ini::kStreamBlock}) {
            for (const char* section : kSections) {
                for (const char* key : kKeys) {
                    SCOPED_TRACE(std::string(t.what) + " [" + section + "] " + key + " block " +
                                 std::to_string(block));
                    const auto streamed =
                        platform::ini::ReadValueStreamed(Host("TEST.INI"), section, key, block);
                    // An empty optional means that the stream gave up, which none of these texts
                    // may cause. The assertion also guards the dereferences below.
                    ASSERT_TRUE(streamed.has_value());
                    const auto whole = Whole(t.bytes, section, key);
                    // Compared apart from the value, since a key with an empty value and a missing
                    // key both give an empty string.
                    EXPECT_EQ(streamed->found, whole.found);
                    EXPECT_EQ(streamed->value, whole.value);
                }
            }
        }
    }
}

// A section across the read's own blocks, far into a large file.
TEST_F(ProfileFileTest, AStreamedReadFindsASectionAcrossBlocks) {
    std::string bytes;
    // A round adds about 109 bytes, so the filler is many short sections and no single long one.
    for (int i = 0; bytes.size() < 3 * platform::ini::kStreamBlock; ++i) {
        bytes += "[s" + std::to_string(i) + "]\r\nkey=" + std::string(97, 'x') + "\r\n";
    }
    // rfind gives the last line end that starts at or before `at`, and + 2 steps over it to the
    // start of a line. The insertion therefore begins no later than the last byte of the first
    // block and never cuts a line in two.
    const std::size_t at = platform::ini::kStreamBlock - 3;  // the header across the first block
    bytes.insert(bytes.rfind("\r\n", at) + 2, "[wanted]\r\n" + std::string(40, ' ') + "k=here\r\n");
    Put("BIG.INI", bytes);
    // No block size is passed here, so the default one is used, and both names are asked for in
    // the other case.
    const auto streamed = platform::ini::ReadValueStreamed(Host("BIG.INI"), "WANTED", "K");
    ASSERT_TRUE(streamed.has_value());
    EXPECT_TRUE(streamed->found);
    EXPECT_EQ(streamed->value, "here");
    // The ordinary profile read must agree; "d" would show that it had fallen back to the default.
    EXPECT_EQ(Get("wanted", "k", "d", 256, Dos("BIG.INI")).text, "here");
}

// Where the stream cannot answer, the caller loads the file whole.
TEST_F(ProfileFileTest, AStreamedReadGivesUpWhereTheWholeLoadMustAnswer) {
    // The text is "[a]", "k=1" in UTF-16 with its mark. The literal is split before the 1 because
    // "\01" would be read as one octal escape, and the suffix keeps the zero bytes.
    Put("WIDE.INI",
        "\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0"
        "1\0\r\0\n\0"s);
    EXPECT_FALSE(platform::ini::ReadValueStreamed(Host("WIDE.INI"), "a", "k").has_value());
    EXPECT_EQ(Get("a", "k", "d", 256, Dos("WIDE.INI")).text, "1");
    EXPECT_FALSE(platform::ini::ReadValueStreamed(Host("NONE.INI"), "a", "k").has_value());
    EXPECT_FALSE(platform::ini::ReadValueStreamed(Host(""), "a", "k").has_value());
    Put("HUGE.INI", "[a]\r\nk=1\r\n");
    // Lengthening the file by truncate takes it one byte past the limit without writing that much.
    // The key stands in its first bytes, yet the size alone must make the stream give up.
    ASSERT_EQ(::truncate(Host("HUGE.INI").c_str(),
                         static_cast<off_t>(platform::ini::IniDocument::kMaxSize + 1)),
              0);
    EXPECT_FALSE(platform::ini::ReadValueStreamed(Host("HUGE.INI"), "a", "k").has_value());
}

}  // namespace
