// A file's encoding, told by its first bytes, when the engine holds no copy of it: a short
// file, or one shorter than a mark, is bytes.

#include "profile/file_encoding.h"

#include <ostream>
#include <string>

#include "support/profile_fixture.h"

namespace {

using namespace std::string_literals;
using platform::ini::TextEncoding;

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct EncodingCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

// The UTF-16 entry needs its `s` suffix, or the string would end at the first zero byte. Two of
// the three bytes of the UTF-8 mark are no mark.
const EncodingCase kEncodingCases[] = {
    {"plain", "[a]\r\nk=v\r\n", TextEncoding::kBytes},
    {"empty", "", TextEncoding::kBytes},
    {"utf8_mark", "\xEF\xBB\xBF[a]", TextEncoding::kUtf8Marked},
    {"utf8_mark_alone", "\xEF\xBB\xBF", TextEncoding::kUtf8Marked},
    {"part_of_a_utf8_mark", "\xEF\xBB", TextEncoding::kBytes},
    {"utf16le", "\xFF\xFE[\0]\0"s, TextEncoding::kUtf16Le},
    {"utf16be_mark_alone", "\xFE\xFF", TextEncoding::kUtf16Be},
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FileEncodingTest : public ProfileFileTest,
                         public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(FileEncodingTest, IsToldByTheFirstBytes) {
    const EncodingCase& c = GetParam();
    Put("E.INI", c.bytes);
    EXPECT_EQ(profile::FileTextEncoding(Dos("E.INI")), c.encoding);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileEncodingTest, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A missing file gets the same answer as an empty one, so a caller cannot tell the two apart by
// it.
TEST_F(ProfileFileTest, AMissingFileIsBytes) {
    EXPECT_EQ(profile::FileTextEncoding(Dos("NONE.INI")), TextEncoding::kBytes);
}

}  // namespace
