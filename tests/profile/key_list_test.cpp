#include "profile/key_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "support/case_name.h"
#include "support/profile_fixture.h"

namespace {

// A section whose key names with their zero bytes take `count` bytes (the count the profile
// functions give for the list), with names of at most 20 characters.
std::string SectionWithListOf(std::size_t count) {
    std::string text = "[big]\r\n";
    std::size_t left = count;
    for (int n = 0; left > 0; ++n) {
        std::size_t take = std::min<std::size_t>(left, 21);
        if (left - take == 1) {
            take -= 1;  // leave no single byte, which no name could fill
        }
        std::string name = std::string("k").append(std::to_string(n));
        name.resize(take - 1, 'x');
        text += name + "=1\r\n";
        left -= take;
    }
    return text;
}

std::vector<std::string> LoopNames(const std::string& file, const std::string& section) {
    std::vector<std::string> names;
    if (!profile::SectionHasKeys(file, section)) {
        return names;
    }
    profile::LoadKeyList(file, section);
    for (int n = 1;; ++n) {
        const std::string name = profile::GetKey(file, section, n);
        if (name.empty()) {
            break;
        }
        names.push_back(name);
    }
    profile::FreeKeyList();
    return names;
}

struct SizeCase {
    std::size_t count;
    std::uint32_t bufferSize;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.count << " keys, a buffer of " << c.bufferSize;
}

class KeyListSizeTest : public ProfileFileTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(KeyListSizeTest, GrowsInStepsOf256UntilTheCountDiffersFromSizeMinus2) {
    const std::string text = SectionWithListOf(GetParam().count);
    Put("K.INI", text);
    const std::string file = Dos("K.INI");
    char probe[8192];
    ASSERT_EQ(platform::ini::GetPrivateProfileString("big", nullptr, "", probe, sizeof probe,
                                                     file.c_str()),
              static_cast<int>(GetParam().count));
    profile::LoadKeyList(file, "big");
    EXPECT_EQ(profile::KeyBufferSize(), GetParam().bufferSize);
    EXPECT_TRUE(profile::KeyBufferPresent());
    profile::FreeKeyList();
    EXPECT_FALSE(profile::KeyBufferPresent());
    EXPECT_EQ(profile::KeyBufferSize(), GetParam().bufferSize);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeyListSizeTest,
                         ::testing::Values(SizeCase{1000, 1024}, SizeCase{1022, 1280},
                                           SizeCase{1021, 1024}, SizeCase{3000, 3072},
                                           SizeCase{3070, 3328}),
                         [](const ::testing::TestParamInfo<SizeCase>& c) {
                             return std::to_string(c.param.count) + "Keys";
                         });

TEST_F(ProfileFileTest, KeysComeInFileOrderAndEndWithTheEmptyName) {
    Put("K.INI", "[s]\r\na=1\r\nbb=2\r\n;x=1\r\nccc=3\r\n[t]\r\nd=4\r\n");
    const std::string file = Dos("K.INI");
    EXPECT_TRUE(profile::SectionHasKeys(file, "S"));
    profile::LoadKeyList(file, "s");
    EXPECT_EQ(profile::KeyBufferSize(), 1024u);
    EXPECT_EQ(profile::GetKey(file, "s", 1), "a");
    EXPECT_EQ(profile::GetKey(file, "s", 2), "bb");
    EXPECT_EQ(profile::GetKey(file, "s", 3), "ccc");
    EXPECT_EQ(profile::GetKey(file, "s", 4), "");
    EXPECT_EQ(profile::GetKey(file, "s", 40), "");
    profile::FreeKeyList();
    EXPECT_EQ(profile::GetKey(file, "s", 1), "") << "no buffer, no names";
}

// GetKey hands out names of a list read once while the file stands as it was; a change between
// two calls, of a file stamped long ago or just now, of the same size or not, is seen.
TEST_F(ProfileFileTest, KeysFollowAChangeOfTheFileBetweenCalls) {
    const std::string file = Dos("K.INI");
    const timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "stamped long ago" : "stamped just now");
        Put("K.INI", "[s]\r\na=1\r\nb=2\r\nc=3\r\n");
        if (old) {
            ASSERT_EQ(::utimensat(AT_FDCWD, Host("K.INI").c_str(), longAgo, 0), 0);
        }
        profile::LoadKeyList(file, "s");
        EXPECT_EQ(profile::GetKey(file, "s", 1), "a");
        EXPECT_EQ(profile::GetKey(file, "s", 2), "b");
        Put("K.INI", "[s]\r\nx=1\r\ny=2\r\nz=3\r\n");
        EXPECT_EQ(profile::GetKey(file, "s", 2), "y");
        EXPECT_EQ(profile::GetKey(file, "s", 1), "x");
        Put("K.INI", "[s]\r\nlonger=1\r\n");
        EXPECT_EQ(profile::GetKey(file, "s", 1), "longer");
        EXPECT_EQ(profile::GetKey(file, "s", 2), "");
        EXPECT_EQ(profile::GetKey(file, "t", 1), "") << "another section is read, not the held one";
        profile::FreeKeyList();
    }
}

// A change well after the read, of the same size and with the modification time put back, is
// told by the file's change time alone.
TEST_F(ProfileFileTest, KeysFollowAChangeLongAfterTheRead) {
    const std::string file = Dos("K.INI");
    const timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    Put("K.INI", "[s]\r\na=1\r\nb=2\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, Host("K.INI").c_str(), longAgo, 0), 0);
    profile::LoadKeyList(file, "s");
    EXPECT_EQ(profile::GetKey(file, "s", 1), "a");
    // Past the time within which a change is not trusted to change the stamps.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Put("K.INI", "[s]\r\nx=1\r\ny=2\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, Host("K.INI").c_str(), longAgo, 0), 0);
    EXPECT_EQ(profile::GetKey(file, "s", 2), "y");
    profile::FreeKeyList();
}

TEST_F(ProfileFileTest, NoKeysForAMissingOrKeylessSectionOrFile) {
    Put("K.INI", "[empty]\r\n; none\r\n[s]\r\nk=1\r\n");
    EXPECT_FALSE(profile::SectionHasKeys(Dos("K.INI"), "empty"));
    EXPECT_FALSE(profile::SectionHasKeys(Dos("K.INI"), "missing"));
    EXPECT_FALSE(profile::SectionHasKeys(Dos("NONE.INI"), "s"));
    profile::LoadKeyList(Dos("NONE.INI"), "s");
    EXPECT_EQ(profile::KeyBufferSize(), 1024u);
    EXPECT_EQ(profile::GetKey(Dos("NONE.INI"), "s", 1), "");
    profile::FreeKeyList();
    EXPECT_TRUE(profile::AllKeyNames(Dos("K.INI"), "empty").empty());
    EXPECT_TRUE(profile::AllKeyNames(Dos("NONE.INI"), "s").empty());
}

TEST_F(ProfileFileTest, KeyListWinIniForm) {
    Put("WIN.INI", "[fonts]\r\nArial=arial.fon\r\nCourier=cour.fon\r\n");
    EXPECT_TRUE(profile::SectionHasKeys("fonts"));
    profile::LoadKeyList("fonts");
    EXPECT_EQ(profile::GetKey("fonts", 2), "Courier");
    profile::FreeKeyList();
    EXPECT_EQ(profile::AllKeyNames("fonts"), (std::vector<std::string>{"Arial", "Courier"}));
}

TEST_F(ProfileFileTest, ALongListIsSizedAsTheStepsWouldSizeIt) {
    std::string text = "[long]\r\n";
    for (int k = 0; k < 300000; ++k) {
        text.append("k").append(std::to_string(k)).append("=1\r\n");
    }
    Put("L.INI", text);
    const std::string file = Dos("L.INI");
    std::vector<char> all(text.size());
    const int count = platform::ini::GetPrivateProfileString(
        "long", nullptr, "", all.data(), static_cast<int>(all.size()), file.c_str());
    profile::LoadKeyList(file, "long");
    const std::uint32_t size = profile::KeyBufferSize();
    profile::FreeKeyList();
    // The first step of 256 that holds the list and whose count is not size - 2.
    EXPECT_EQ((size - 1024) % 256, 0u);
    EXPECT_GE(size, static_cast<std::uint32_t>(count) + 1);
    EXPECT_LT(size - 256, static_cast<std::uint32_t>(count) + 2);
    EXPECT_NE(static_cast<std::uint32_t>(count), size - 2);
}

// Random sections, some with long names and lists of several kilobytes.
std::string RandomSections(std::mt19937& random) {
    std::uniform_int_distribution<int> keys(0, 400);
    std::uniform_int_distribution<int> length(1, 40);
    std::string text;
    for (int s = 0; s < 3; ++s) {
        text.append("[s").append(std::to_string(s)).append("]\r\n");
        for (int k = keys(random); k > 0; --k) {
            text += std::string(static_cast<std::size_t>(length(random)),
                                static_cast<char>('a' + k % 26));
            text += random() % 10 == 0 ? "\r\n" : " = v\r\n";
            if (random() % 30 == 0) {
                text += ";comment=1\r\n";
            }
        }
    }
    return text;
}

TEST_F(ProfileFileTest, OnePassKeyNamesGiveWhatTheLoopGives) {
    std::mt19937 random(3);
    const std::string file = Dos("R.INI");
    for (int round = 0; round < 20; ++round) {
        Put("R.INI", RandomSections(random));
        for (const char* section : {"s0", "s1", "s2", "s3"}) {
            ASSERT_EQ(profile::AllKeyNames(file, section), LoopNames(file, section))
                << "round " << round << " section " << section;
        }
    }
}

}  // namespace

namespace {

// A UTF-16 file's key names, as UTF-8, can take half again as many bytes as the file: each
// character of U+0800 and above takes two bytes there and three here.
TEST_F(ProfileFileTest, KeyNamesOfAUtf16FileLongerThanTheFileAreAllListed) {
    std::u16string text = u"[\u540d\u524d]\r\n";
    std::vector<std::string> expected;
    for (int k = 0; k < 300; ++k) {
        const std::u16string digits(u"0123456789");
        std::u16string name(40, u'\u8a2d');
        name += digits[static_cast<std::size_t>(k / 100)];
        name += digits[static_cast<std::size_t>(k / 10 % 10)];
        name += digits[static_cast<std::size_t>(k % 10)];
        text += name + u"=\r\n";
        std::string utf8;
        for (int i = 0; i < 40; ++i) {
            utf8 += "\xE8\xA8\xAD";
        }
        utf8 += std::to_string(k / 100) + std::to_string(k / 10 % 10) + std::to_string(k % 10);
        expected.push_back(utf8);
    }
    std::string file = "\xFF\xFE";
    for (char16_t u : text) {
        file += static_cast<char>(u & 0xFF);
        file += static_cast<char>(u >> 8);
    }
    Put("WIDE.INI", file);
    const std::string path = Dos("WIDE.INI");
    const std::string section = "\xE5\x90\x8D\xE5\x89\x8D";

    EXPECT_EQ(profile::AllKeyNames(path, section), expected);
    profile::LoadKeyList(path, section);
    std::vector<std::string> walked;
    for (int n = 1; !profile::GetKey(path, section, n).empty(); ++n) {
        walked.push_back(profile::GetKey(path, section, n));
    }
    profile::FreeKeyList();
    EXPECT_EQ(walked, expected);
}

}  // namespace
