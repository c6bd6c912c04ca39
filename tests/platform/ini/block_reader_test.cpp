// The block reader gives a file's text whole in lines wherever its blocks fall: inside a CR LF,
// a UTF-8 mark or a UTF-16 code unit, just before or after a 0x1A. Each file is read from disk
// with every block size from 1 to past its length, so that a block ends at every byte.

#include "platform/ini/block_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/private_temp_dirs.h"
#include "support/utf16_file.h"

namespace {

using namespace std::string_literals;
using platform::ini::BlockReader;
using platform::ini::TextEncoding;

std::string Utf16Be(std::u16string_view units) {
    std::string out = "\xFE\xFF";
    for (char16_t u : units) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}

struct TextCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string text;  // what the reader's lines give, all of them together
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase kTextCases[] = {
    {"crlf_lines", "[a]\r\nk=v\r\n[b]\r\n", TextEncoding::kBytes, "[a]\r\nk=v\r\n[b]\r\n"},
    {"lone_cr_and_lf_and_empty_lines", "[a]\rk=v\n\r\n\r\r[b]", TextEncoding::kBytes,
     "[a]\rk=v\n\r\n\r\r[b]"},
    {"cr_last", "[a]\r", TextEncoding::kBytes, "[a]\r"},
    {"lf_cr_is_two_line_ends", "a\n\rb\n\r", TextEncoding::kBytes, "a\n\rb\n\r"},
    {"a_line_longer_than_blocks", std::string(300, 'x') + "\r\n[a]", TextEncoding::kBytes,
     std::string(300, 'x') + "\r\n[a]"},
    {"utf8_mark", "\xEF\xBB\xBF[a]\r\nk=v\r\n", TextEncoding::kUtf8Marked, "[a]\r\nk=v\r\n"},
    {"utf8_mark_alone", "\xEF\xBB\xBF", TextEncoding::kUtf8Marked, ""},
    {"part_of_a_utf8_mark_is_bytes", "\xEF\xBB", TextEncoding::kBytes, "\xEF\xBB"},
    {"utf8_mark_then_0x1a", "\xEF\xBB\xBF\x1A[a]", TextEncoding::kUtf8Marked, ""},
    {"0x1a_ends_the_text", "[a]\r\nk=v\x1A[b]\r\n", TextEncoding::kBytes, "[a]\r\nk=v"},
    {"0x1a_between_cr_and_lf", "[a]\r\x1A\n[b]", TextEncoding::kBytes, "[a]\r"},
    {"0x1a_first", "\x1A[a]\r\n", TextEncoding::kBytes, ""},
    {"0x1a_last", "[a]\r\n\x1A", TextEncoding::kBytes, "[a]\r\n"},
    {"utf16le", Utf16Le(u"[a]\r\nk=\u00E9\u20AC\r\n"), TextEncoding::kUtf16Le,
     "[a]\r\nk=\xC3\xA9\xE2\x82\xAC\r\n"},
    {"utf16be", Utf16Be(u"[a]\r\nk=\u00E9\r\n"), TextEncoding::kUtf16Be, "[a]\r\nk=\xC3\xA9\r\n"},
    {"utf16_surrogate_pair", Utf16Le(u"[\U0001F600]"), TextEncoding::kUtf16Le,
     "[\xF0\x9F\x98\x80]"},
    {"utf16_0x1a_ends_the_decoded_text", Utf16Le(u"[a]\r\n\x1A[b]"), TextEncoding::kUtf16Le,
     "[a]\r\n"},
    {"utf16_odd_last_byte_is_no_text", Utf16Le(u"[a]") + "A", TextEncoding::kUtf16Le, "[a]"},
    {"utf16_mark_alone", "\xFF\xFE", TextEncoding::kUtf16Le, ""},
    {"zero_bytes_are_text", "[a\0b]\r\n\0"s, TextEncoding::kBytes, "[a\0b]\r\n\0"s},
    {"empty", "", TextEncoding::kBytes, ""},
};

class BlockReaderTest : public ::testing::Test {
  protected:
    // A file of `bytes`, open for reading.
    int Open(const std::string& bytes) {
        const std::filesystem::path path = dir_ / "FILE.INI";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return fd_;
    }
    void TearDown() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    std::filesystem::path dir_ = MakeTestTempDir("block-reader");
    int fd_ = -1;
};

class BlockReaderTextTest : public BlockReaderTest,
                            public ::testing::WithParamInterface<TextCase> {};

TEST_P(BlockReaderTextTest, GivesTheTextInWholeLinesWhereverTheBlocksFall) {
    const TextCase& c = GetParam();
    ASSERT_FALSE(dir_.empty());
    std::size_t longestLine = 0;
    for (std::size_t at = 0; at < c.text.size();) {
        const std::size_t end = c.text.find_first_of("\r\n", at);
        const std::size_t next = end == std::string::npos ? c.text.size() : end + 1;
        longestLine = std::max(longestLine, next - at + 1);
        at = next;
    }
    const bool utf16 = c.encoding == TextEncoding::kUtf16Le || c.encoding == TextEncoding::kUtf16Be;
    for (std::size_t block = 1; block <= c.bytes.size() + 1; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        ASSERT_GE(Open(c.bytes), 0);
        BlockReader reader(fd_, block);
        EXPECT_EQ(reader.Encoding(), c.encoding);
        std::string text;
        while (reader.Next()) {
            const std::string_view lines = reader.Lines();
            // Whole lines: each ends at a line end that no later byte continues, but the last
            // line of the text.
            if (!reader.Ended() && !lines.empty()) {
                ASSERT_TRUE(lines.back() == '\r' || lines.back() == '\n') << lines;
                const std::size_t cut = text.size() + lines.size();
                ASSERT_LE(cut, c.text.size());
                ASSERT_FALSE(lines.back() == '\r' && cut < c.text.size() && c.text[cut] == '\n')
                    << "a CR LF split at " << cut;
            }
            // What is held is at most a block and the line it finishes.
            if (!utf16) {
                EXPECT_LE(lines.size(), block + longestLine);
            }
            text.append(lines);
            reader.Release(lines.size());
            EXPECT_TRUE(reader.Lines().empty());
        }
        EXPECT_TRUE(reader.Ended());
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(text, c.text);
        ::close(fd_);
        fd_ = -1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockReaderTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Lines kept, not released, stay in place while more is read: a caller may hold on to where
// a line began.
TEST_F(BlockReaderTest, LinesNotReleasedStayWhereTheyWere) {
    const std::string bytes = "[a]\r\nk=1\r\n[b]\r\nk=2\r\n";
    ASSERT_GE(Open(bytes), 0);
    BlockReader reader(fd_, 3);
    ASSERT_TRUE(reader.Next());
    while (reader.Lines().empty() && reader.Next()) {
    }
    ASSERT_EQ(reader.Lines(), "[a]\r\n");
    reader.Release(0);
    while (reader.Next()) {
    }
    EXPECT_EQ(reader.Lines(), bytes);
    reader.Release(5);
    EXPECT_EQ(reader.Lines(), bytes.substr(5));
}

// A read that fails ends the text where it stopped, and says why.
TEST_F(BlockReaderTest, AFailedReadEndsTheTextWithItsReason) {
    const std::string bytes = "[a]\r\nk=v\r\n[b";
    std::size_t at = 0;
    BlockReader reader(
        [&](char* into, std::size_t count) -> std::ptrdiff_t {
            if (at == bytes.size()) {
                errno = EIO;
                return -1;
            }
            count = std::min(count, bytes.size() - at);
            std::copy_n(bytes.data() + at, count, into);
            at += count;
            return static_cast<std::ptrdiff_t>(count);
        },
        4);
    std::string text;
    while (reader.Next()) {
        text.append(reader.Lines());
        reader.Release(reader.Lines().size());
    }
    EXPECT_EQ(text, bytes);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Error(), EIO);

    const int dir = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    BlockReader ofDirectory(dir, 4096);
    EXPECT_EQ(ofDirectory.Encoding(), TextEncoding::kBytes);
    while (ofDirectory.Next()) {
        EXPECT_TRUE(ofDirectory.Lines().empty());
    }
    EXPECT_EQ(ofDirectory.Error(), EISDIR);
    std::string whole;
    BlockReader wholeOfDirectory(dir, 4096);
    EXPECT_FALSE(wholeOfDirectory.ReadAll(0, 1 << 20, whole));
    EXPECT_EQ(wholeOfDirectory.Error(), EISDIR);
    ::close(dir);
}

struct WholeCase {
    const char* name;
    std::size_t expected;  // the size the caller expects
    std::size_t limit;
    bool ok;
    int error;
};

void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.name;
}

// The file of the whole reads: 10,000 bytes, with a mark and a 0x1A that stay.
const std::string kWhole = "\xEF\xBB\xBF[a]\r\n\x1A" + std::string(9991, 'v');

const WholeCase kWholeCases[] = {
    {"as_its_status_said", 10'000, 1 << 20, true, 0},
    {"grown_since_its_status", 100, 1 << 20, true, 0},
    {"grown_from_nothing", 0, 1 << 20, true, 0},
    {"shrunk_since_its_status", 20'000, 1 << 20, true, 0},
    {"at_the_limit", 10'000, 10'000, true, 0},
    {"past_the_limit", 10'000, 9'999, false, EFBIG},
    {"past_the_limit_and_grown", 100, 9'999, false, EFBIG},
};

class BlockReaderWholeTest : public BlockReaderTest,
                             public ::testing::WithParamInterface<WholeCase> {};

TEST_P(BlockReaderWholeTest, ReadsTheBytesAsTheyAreUpToTheLimit) {
    const WholeCase& c = GetParam();
    ASSERT_FALSE(dir_.empty());
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE("block " + std::to_string(block));
        ASSERT_GE(Open(kWhole), 0);
        BlockReader reader(fd_, block);
        std::string bytes = "kept:";
        EXPECT_EQ(reader.ReadAll(c.expected, c.limit, bytes), c.ok);
        EXPECT_EQ(reader.Error(), c.error);
        if (c.ok) {
            EXPECT_TRUE(bytes == "kept:" + kWhole) << bytes.size() << " bytes";
        } else {
            EXPECT_GT(bytes.size(), 5 + c.limit);
        }
        ::close(fd_);
        fd_ = -1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockReaderWholeTest, ::testing::ValuesIn(kWholeCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A large file read whole from its start, in two halves at once: the same bytes in their places
// however its size differs from the one its status gave, up to the same limit.
const std::string kLarge = [] {
    std::string bytes((std::size_t{9} << 19) + 13, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    return bytes;
}();

const WholeCase kLargeCases[] = {
    {"large_as_its_status_said", kLarge.size(), 64 << 20, true, 0},
    {"large_grown_since_its_status", kLarge.size() - 4099, 64 << 20, true, 0},
    {"large_shrunk_since_its_status", kLarge.size() + 4099, 64 << 20, true, 0},
    {"large_shrunk_by_half_since_its_status", 2 * kLarge.size(), 64 << 20, true, 0},
    {"large_at_the_limit", kLarge.size(), kLarge.size(), true, 0},
    {"large_past_the_limit", kLarge.size(), kLarge.size() - 1, false, EFBIG},
};

class BlockReaderLargeTest : public BlockReaderTest,
                             public ::testing::WithParamInterface<WholeCase> {};

TEST_P(BlockReaderLargeTest, ReadsTheBytesInTheirPlacesUpToTheLimit) {
    const WholeCase& c = GetParam();
    ASSERT_FALSE(dir_.empty());
    ASSERT_GE(Open(kLarge), 0);
    BlockReader reader(fd_, 4096);
    std::string bytes;
    EXPECT_EQ(reader.ReadAll(c.expected, c.limit, bytes), c.ok);
    EXPECT_EQ(reader.Error(), c.error);
    if (c.ok) {
        EXPECT_TRUE(bytes == kLarge) << bytes.size() << " bytes";
    } else {
        EXPECT_GT(bytes.size(), c.limit);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockReaderLargeTest, ::testing::ValuesIn(kLargeCases),
                         [](const auto& param) { return std::string(param.param.name); });

// After its first bytes were read for the encoding, the rest of a large file follows them.
TEST_F(BlockReaderTest, ALargeFileReadOnAfterItsEncodingIsTheRest) {
    ASSERT_FALSE(dir_.empty());
    const std::string file = "[a]\r\n" + kLarge;
    ASSERT_GE(Open(file), 0);
    BlockReader reader(fd_, 4096);
    reader.Encoding();
    std::string bytes;
    ASSERT_TRUE(reader.ReadAll(file.size(), 64 << 20, bytes));
    EXPECT_TRUE(file.ends_with(bytes)) << bytes.size() << " bytes";
    EXPECT_GT(bytes.size(), kLarge.size() - 4096);
}

}  // namespace
