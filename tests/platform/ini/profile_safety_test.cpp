// What a write may never do to a file it cannot hold or should not reach: empty it, follow a
// link another user planted, take a failed look-up for a new file, or write other bytes than
// the same edits made one by one.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/ini/ini_document.h"
#include "platform/ini/profile.h"
#include "platform/ini/profile_batch.h"
#include "platform/ini/write_failure.h"
#include "support/profile_fixture.h"
#include "support/unprivileged.h"
#include "support/utf16_file.h"

namespace {

namespace fs = std::filesystem;
using platform::ini::ProfileEdit;
using platform::ini::ProfileStatus;
using platform::ini::WriteStep;
using namespace std::string_literals;

std::string GetValue(const char* section, const char* key, const std::string& file) {
    char buffer[256] = {};
    platform::ini::GetPrivateProfileString(section, key, "<default>", buffer, sizeof buffer,
                                           file.c_str());
    return buffer;
}

TEST_F(ProfileFileTest, AUtf16FileWhoseTextPassesTheLimitIsRefusedNotEmptied) {
    // CJK characters take 2 bytes in the file and 3 as text: a 45 MB file is 67.5 MB of text.
    std::u16string units = u"[s]\r\nk=v\r\n";
    const std::size_t fileSize = 45'000'070;
    units.append((fileSize - 2) / 2 - units.size(), u'\u4E2D');
    const std::string bytes = Utf16Le(units);
    ASSERT_GT(bytes.size(), 45'000'000u);
    ASSERT_LT(bytes.size(), platform::ini::IniDocument::kMaxSize);
    Put("BIG16.INI", bytes);
    const std::string file = Dos("BIG16.INI");

    EXPECT_EQ(platform::ini::LoadProfileFile(Host("BIG16.INI")).status, ProfileStatus::kTooLarge);
    EXPECT_EQ(GetValue("s", "k", file), "<default>");
    EXPECT_FALSE(platform::ini::WritePrivateProfileString("s", "k", "w", file.c_str()));
    EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kRead);
    EXPECT_EQ(platform::ini::LastWriteFailure().error, EFBIG);
    const ProfileEdit edit{ProfileEdit::Kind::kSet, "s", "k", "w"};
    EXPECT_EQ(platform::ini::ApplyProfileEdits(file, {&edit, 1}).status, ProfileStatus::kTooLarge);
    EXPECT_EQ(fs::file_size(Host("BIG16.INI")), bytes.size());
    EXPECT_TRUE(Disk("BIG16.INI") == bytes) << "the file changed";
}

TEST_F(ProfileFileTest, ABatchWhoseResultPassesTheLimitSaysSo) {
    std::string bytes = "[s]\r\nk=";
    bytes.append(platform::ini::IniDocument::kMaxSize - bytes.size() - 2, 'v');
    bytes += "\r\n";
    Put("FULL.INI", bytes);
    const ProfileEdit edit{ProfileEdit::Kind::kSet, "s", "more", "value"};
    const platform::ini::BatchResult r =
        platform::ini::ApplyProfileEdits(Dos("FULL.INI"), {&edit, 1});
    EXPECT_EQ(r.status, ProfileStatus::kResultTooLarge);
    EXPECT_EQ(fs::file_size(Host("FULL.INI")), bytes.size());
}

TEST_F(ProfileFileTest, OnlyAMissingFileIsANewOne) {
    // A chain longer than the system follows, and a loop: the look-up fails with ELOOP.
    Put("REAL.INI", "[s]\r\nk=old\r\n");
    fs::create_symlink("REAL.INI", Host("L0.INI"));
    for (int i = 1; i <= 42; ++i) {
        fs::create_symlink("L" + std::to_string(i - 1) + ".INI",
                           Host("L" + std::to_string(i) + ".INI"));
    }
    fs::create_symlink("LOOPB.INI", Host("LOOPA.INI"));
    fs::create_symlink("LOOPA.INI", Host("LOOPB.INI"));
    for (const char* name : {"L42.INI", "LOOPA.INI"}) {
        SCOPED_TRACE(name);
        const std::string file = Dos(name);
        for (const WriteOp op : {WriteOp::kSet, WriteOp::kDeleteKey, WriteOp::kDeleteSection}) {
            EXPECT_FALSE(RunWrite(op, "s", "k", "new", file)) << static_cast<int>(op);
            EXPECT_EQ(platform::ini::LastWriteFailure().error, ELOOP);
        }
        const ProfileEdit edit{ProfileEdit::Kind::kSet, "s", "k", "new"};
        EXPECT_EQ(platform::ini::ApplyProfileEdits(file, {&edit, 1}).status,
                  ProfileStatus::kUnreadable);
    }
    EXPECT_EQ(Disk("REAL.INI"), "[s]\r\nk=old\r\n");
    EXPECT_TRUE(fs::is_symlink(Host("L40.INI")) && fs::is_symlink(Host("L42.INI")));
    EXPECT_TRUE(fs::is_symlink(Host("LOOPA.INI")) && fs::is_symlink(Host("LOOPB.INI")));

    // A link to a missing file still makes that file: it stands behind the link.
    fs::create_symlink("TARGET.INI", Host("DANGLING.INI"));
    EXPECT_TRUE(
        platform::ini::WritePrivateProfileString("s", "k", "v", Dos("DANGLING.INI").c_str()));
    EXPECT_EQ(Disk("TARGET.INI"), "[s]\r\nk=v\r\n");
    EXPECT_TRUE(fs::is_symlink(Host("DANGLING.INI")));
}

// The directory a link is planted in: sticky and writable by everyone, as /tmp.
class SharedDirTest : public ProfileFileTest {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to plant a link owned by another user";
        }
        shared_ = Host("SHARED");
        fs::create_directory(shared_);
        ASSERT_EQ(::chmod(shared_.c_str(), 01777), 0);
    }
    // A link at `name` in the shared directory to `target`, owned by `uid`.
    void Plant(const std::string& name, const fs::path& target, uid_t uid) const {
        fs::create_symlink(target, shared_ / name);
        ASSERT_EQ(::lchown((shared_ / name).c_str(), uid, uid), 0);
    }
    fs::path shared_;
};

TEST_F(SharedDirTest, ALinkAnotherUserPlantedIsNeitherReadNorWritten) {
    constexpr uid_t kOther = 65534;
    Put("APP.INI", "[s]\r\nk=secret\r\n");
    ASSERT_EQ(::chmod(Host("APP.INI").c_str(), 0600), 0);
    Plant("NOTES2.INI", Host("APP.INI"), kOther);
    const std::string file = Dos("SHARED\\NOTES2.INI");

    EXPECT_EQ(GetValue("s", "k", file), "<default>");
    platform::ini::FlushProfileCache();
    EXPECT_EQ(GetValue("s", "k", file), "<default>") << "a second read loads the file whole";
    EXPECT_EQ(platform::ini::LoadProfileFile(shared_ / "NOTES2.INI").status,
              ProfileStatus::kLinkRefused);
    EXPECT_FALSE(platform::ini::WritePrivateProfileString("s", "k", "planted", file.c_str()));
    EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kLinkRefused);
    const ProfileEdit edit{ProfileEdit::Kind::kSet, "s", "k", "planted"};
    EXPECT_EQ(platform::ini::ApplyProfileEdits(file, {&edit, 1}).status,
              ProfileStatus::kLinkRefused);
    EXPECT_EQ(Disk("APP.INI"), "[s]\r\nk=secret\r\n");
    EXPECT_TRUE(fs::is_symlink(shared_ / "NOTES2.INI"));

    // The writer's own link there, and a link of the directory's owner, are followed.
    Plant("MINE.INI", Host("APP.INI"), ::geteuid());
    EXPECT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "mine",
                                                         Dos("SHARED\\MINE.INI").c_str()));
    EXPECT_EQ(Disk("APP.INI"), "[s]\r\nk=mine\r\n");
    // Where the directory is not shared, another user's link is followed as before.
    fs::create_symlink(Host("APP.INI"), Host("OTHERS.INI"));
    ASSERT_EQ(::lchown(Host("OTHERS.INI").c_str(), kOther, kOther), 0);
    EXPECT_EQ(GetValue("s", "k", Dos("OTHERS.INI")), "mine");
}

// The edit made alone, through the profile functions' write; false when it refused.
bool MakeOne(const ProfileEdit& e, const std::string& file) {
    const std::string section(e.section);
    const std::string key(e.key);
    const std::string value(e.value);
    switch (e.kind) {
        case ProfileEdit::Kind::kSet:
            return RunWrite(WriteOp::kSet, section.c_str(), key.c_str(), value.c_str(), file);
        case ProfileEdit::Kind::kDeleteKey:
            return RunWrite(WriteOp::kDeleteKey, section.c_str(), key.c_str(), nullptr, file);
        case ProfileEdit::Kind::kDeleteSection:
            return RunWrite(WriteOp::kDeleteSection, section.c_str(), nullptr, nullptr, file);
    }
    return false;
}

// A batch of edits against the same edits made one by one on a copy of the file.
class BatchFileTest : public ProfileFileTest {
  protected:
    // Both were made, and they left the same bytes.
    ::testing::AssertionResult GivesTheBytesOneByOne(const std::string& file,
                                                     std::span<const ProfileEdit> edits) const {
        Put("BATCH.INI", file);
        Put("SINGLE.INI", file);
        const ProfileStatus status =
            platform::ini::ApplyProfileEdits(Dos("BATCH.INI"), edits).status;
        if (status != ProfileStatus::kOk) {
            return ::testing::AssertionFailure()
                   << "the batch gave status " << static_cast<int>(status);
        }
        for (const ProfileEdit& e : edits) {
            if (!MakeOne(e, Dos("SINGLE.INI"))) {
                return ::testing::AssertionFailure() << "an edit made alone was refused";
            }
        }
        const std::string batch = Disk("BATCH.INI");
        const std::string single = Disk("SINGLE.INI");
        if (batch != single) {
            return ::testing::AssertionFailure()
                   << "the batch gave " << ::testing::PrintToString(batch)
                   << ", the edits one by one " << ::testing::PrintToString(single);
        }
        return ::testing::AssertionSuccess();
    }
};

// A batch against the same edits made one by one, on files whose text begins with a mark of
// its own.
struct BatchCase {
    const char* name;
    std::string file;
    std::vector<ProfileEdit> edits;
};

void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchBytesTest : public BatchFileTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchBytesTest, GivesTheBytesOfTheSameEditsOneByOne) {
    EXPECT_TRUE(GivesTheBytesOneByOne(GetParam().file, GetParam().edits));
}

ProfileEdit Set(const char* section, const char* key, const char* value) {
    return {ProfileEdit::Kind::kSet, section, key, value};
}

const BatchCase kBatchCases[] = {
    {"Utf8MarkThenFfFe",
     "\xEF\xBB\xBF\xFF\xFE[s]\r\nk=v\r\n",
     {Set("s", "k1", "a"), Set("s", "k2", "b")}},
    {"DoubledUtf8Mark",
     "\xEF\xBB\xBF\xEF\xBB\xBF[s]\r\nk=v\r\n",
     {Set("s", "k1", "a"), Set("s", "k2", "b")}},
    {"Utf16StartingWithFeff",
     Utf16Le(u"\uFEFF[s]\r\nk=v\r\n"),
     {Set("s", "k1", "a"), Set("t", "k2", "b"), {ProfileEdit::Kind::kDeleteKey, "s", "k", {}}}},
    {"PlainBytes",
     "[s]\r\nk=v\r\n",
     {Set("s", "k1", "a"), {ProfileEdit::Kind::kDeleteSection, "s", {}, {}}, Set("u", "x", "y")}},
    // Sets alone, made in one pass.
    {"SetsNoLineEndAtTheEndThenANewSection",
     "[s]\r\nk=v",
     {Set("n", "a", "1"), Set("s", "k2", "2"), Set("s", "k", "3"), Set("N", "b", "4")}},
    {"SetsANewKeyThenItsValueAgain",
     "[s]\nk=v\n\n\n[t]\nx=1\n",
     {Set("s", " new ", "1"), Set("S", "NEW", "2"), Set("t", "x", "3"), Set("s", "k", "v")}},
    {"SetsInAnEmptySectionWithoutLineEnd", "[a]\r\n[s]", {Set("s", "k", "1"), Set("a", "k", "")}},
    {"SetsBeforeAnEndOfFileMark",
     "[s]\rk=v\r\x1A[junk]\r\n",
     {Set("s", "k", "w"), Set("s", "k2", "x"), Set("new", "k", "y")}},
    {"SetsInTheFirstOfTwoSections",
     "[d]\r\nk=1\r\n[D]\r\nk=2\r\n",
     {Set(" d ", "k", "3"), Set("d", "j", "4"), Set("e", "k", "5")}},
    {"SetsInAnEmptyFile", "", {Set("a", "k", "1"), Set("b", "k", "2"), Set("a", "j", "3")}},
    {"SetsOnlyOfTheValuesThereAre",
     "[s]\r\nk = v \r\nj=\r\n",
     {Set("s", "k", "v"), Set("s", "j", "")}},
    {"SetsInAKeysOnlyFile", "k=v", {Set("s", "k", "1")}},
    {"SetsWithAValueAtTheVeryEnd", "[s]\r\nk=", {Set("s", "k", "1"), Set("s", "j", "2")}},
    {"SetsInAMarkedFile",
     "\xEF\xBB\xBF[s]\r\nk=v\r\n",
     {Set("s", "k", "\xC3\xA9"), Set("t", "k", "1")}},
    // Sets and deletes, made in one pass where they stay apart.
    {"DeletesBetweenACrAndAnLf",
     "[a]\rk=1\r[t]\r\nx=1\r\n\n[u]\r\n",
     {Set("a", "k", "2"), {ProfileEdit::Kind::kDeleteSection, "t", {}, {}}}},
    {"DeletesAKeyBetweenACrAndAnLf",
     "[a]\rk=1\rj=2\r\n\nl=3\r\n",
     {{ProfileEdit::Kind::kDeleteKey, "a", "j", {}}, Set("a", "l", "4")}},
    {"DeletesTheFirstSection",
     "[a]\nk=1\n[b]\r\nk=2\r\n",
     {{ProfileEdit::Kind::kDeleteSection, "a", {}, {}}, Set("b", "j", "3"), Set("c", "k", "4")}},
    {"DeletesTheLastSectionWhereANewOneGoes",
     "[a]\r\nk=1\r\n[b]\nk=2",
     {{ProfileEdit::Kind::kDeleteSection, "b", {}, {}}, Set("c", "k", "3")}},
    {"DeletesTheLastKeyOfASectionThatGetsOne",
     "[a]\r\nk=1\r\nj=2\r\n\r\n[b]\r\n",
     {Set("a", "new", "3"), {ProfileEdit::Kind::kDeleteKey, "a", "j", {}}}},
    {"DeletesAKeyOfEveryLine",
     "[a]\r\nk=1\r\nK=2\r\nj=3\r\n[b]\r\nk=4\r\n",
     {{ProfileEdit::Kind::kDeleteKey, "a", "k", {}}, Set("a", "j", "5"), Set("b", "k", "6")}},
    {"DeletesEverySectionOfAName",
     "[a]\r\nk=1\r\n[d]\r\nx=1\r\n\r\n[D]\r\ny=2\r\n;c\r\n[e]\r\n",
     {{ProfileEdit::Kind::kDeleteSection, " d ", {}, {}},
      Set("e", "k", "1"),
      {ProfileEdit::Kind::kDeleteSection, "d", {}, {}},
      Set("a", "k", "2")}},
    {"DeletesSectionsNextToEachOther",
     "[a]\r\nk=1\r\n[b]\r\nk=2\r\n[c]\r\nk=3\r\n[z]\r\n",
     {{ProfileEdit::Kind::kDeleteSection, "c", {}, {}},
      {ProfileEdit::Kind::kDeleteSection, "b", {}, {}},
      Set("a", "j", "4")}},
    {"DeletesThenSetsAgain",
     "[a]\r\nk=1\r\n[b]\r\nk=2\r\n",
     {{ProfileEdit::Kind::kDeleteKey, "b", "k", {}},
      Set("b", "k", "3"),
      {ProfileEdit::Kind::kDeleteSection, "a", {}, {}},
      Set("a", "k", "4")}},
    {"Utf16SetsAndDeletes",
     Utf16Le(u"[s]\r\nk=v\r\n[t]\r\nx=\u00e9\r\n[u]\r\ny=1\r\n"),
     {Set("s", "k", "\xC3\xA9"),
      {ProfileEdit::Kind::kDeleteSection, "t", {}, {}},
      Set("u", "z", "2"),
      Set("w", "k", "\xF0\x9F\x98\x80")}},
    {"Utf16BigEndianDeletesAKey",
     "\xFE\xFF\0[\0s\0]\0\n\0k\0=\0\x31\0\n\0j\0=\0\x32\0\n"s,
     {{ProfileEdit::Kind::kDeleteKey, "s", "k", {}}, Set("s", "j", "3")}},
};

// A batch of more pieces than one system call writes: every piece reaches the file, in order.
TEST_F(BatchFileTest, ABatchOfManySetsIsWrittenWhole) {
    const std::string file = "[s]\r\nk=v\r\n[t]\r\n";
    std::vector<std::string> sections;
    std::vector<std::string> keys;
    std::vector<std::string> values;
    for (int i = 0; i < 700; ++i) {
        sections.push_back(i % 3 == 0 ? "s" : "n" + std::to_string(i % 7));
        keys.push_back("key" + std::to_string(i));
        values.push_back(std::to_string(i));
    }
    std::vector<ProfileEdit> edits;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        edits.push_back({ProfileEdit::Kind::kSet, sections[i], keys[i], values[i]});
    }
    EXPECT_TRUE(GivesTheBytesOneByOne(file, edits));
}

// A file of several parts of a write, with pieces larger than a part and a changed value
// where two parts meet: every byte reaches the file, in order.
TEST_F(ProfileFileTest, ALargeFileIsWrittenWholeFromItsPieces) {
    std::string head = "[a]\r\n";
    while (head.size() < (std::size_t{2} << 20) - 3) {
        head += "k" + std::to_string(head.size()) + "=" + std::string(40, 'v') + "\r\n";
    }
    const std::string tail = "\r\n" + std::string((std::size_t{5} << 20) + 7, 'x') + "\r\n[b]\r\n";
    Put("LARGE.INI", head + "k=old" + tail);
    const std::vector<ProfileEdit> edits{{ProfileEdit::Kind::kSet, "a", "k", "new value"},
                                         {ProfileEdit::Kind::kSet, "b", "j", "1"}};
    ASSERT_EQ(platform::ini::ApplyProfileEdits(Dos("LARGE.INI"), edits).status, ProfileStatus::kOk);
    EXPECT_TRUE(Disk("LARGE.INI") == head + "k=new value" + tail + "j=1\r\n") << "other bytes";
}

// Random files of a few sections and sets of a few names: the one pass of a batch of sets
// against the same sets one by one.
TEST_F(BatchFileTest, ABatchOfSetsGivesTheBytesOfTheSetsOneByOne) {
    std::mt19937 random(27);
    const std::vector<std::string> pieces{
        "[s]", "[S ]", "[t]", "k=1", " K = 2 ", "j=", ";c", "", "x=y", "[", "\x1A"};
    const std::vector<std::string> eols{"\r\n", "\n", "\r", ""};
    const std::vector<std::string> names{"s", "t", "u", " s"};
    const std::vector<std::string> keys{"k", "j", "new", " K"};
    const std::vector<std::string> values{"0", "1", "2"};
    for (int round = 0; round < 150; ++round) {
        std::string file;
        for (unsigned n = random() % 7; n > 0; --n) {
            file += pieces[random() % pieces.size()] + eols[random() % eols.size()];
        }
        std::vector<ProfileEdit> edits;
        for (unsigned n = 1 + random() % 5; n > 0; --n) {
            edits.push_back({ProfileEdit::Kind::kSet, names[random() % names.size()],
                             keys[random() % keys.size()], values[random() % values.size()]});
        }
        ASSERT_TRUE(GivesTheBytesOneByOne(file, edits)) << "round " << round << ": " << file;
    }
}

// Random files and batches of sets and deletes of a few names, in byte files, marked UTF-8
// files and UTF-16 files: the batch (one pass where its edits stay apart) against the same
// edits one by one. A value no UTF-16 file can spell refuses both alike.
TEST_F(ProfileFileTest, ABatchOfSetsAndDeletesGivesTheBytesOfTheEditsOneByOne) {
    std::mt19937 random(2027);
    const std::vector<std::string> pieces{"[s]", "[S ]", "[t]", "[u]", "k=1", " K = 2 ",
                                          "j=",  ";c",   "",    "x=y", "[",   "\x1A"};
    const std::vector<std::string> eols{"\r\n", "\n", "\r", ""};
    const std::vector<std::string> names{"s", "t", "u", " s", "v"};
    const std::vector<std::string> keys{"k", "j", "new", " K", "x"};
    const std::vector<std::string> values{"0", "1", "\xC3\xA9", "\xFF"};
    const std::vector<std::string> marks{"", "", "\xEF\xBB\xBF", "utf-16"};
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (unsigned n = random() % 9; n > 0; --n) {
            text += pieces[random() % pieces.size()] + eols[random() % eols.size()];
        }
        const std::string& mark = marks[random() % marks.size()];
        std::string file = mark + text;
        if (mark == "utf-16") {
            std::u16string units;
            for (const char ch : text) {
                units += static_cast<char16_t>(static_cast<unsigned char>(ch));
            }
            file = Utf16Le(units);
        }
        std::vector<ProfileEdit> edits;
        for (unsigned n = 1 + random() % 6; n > 0; --n) {
            const unsigned kind = random() % 4;
            const std::string& section = names[random() % names.size()];
            const std::string& key = keys[random() % keys.size()];
            if (kind == 0) {
                edits.push_back({ProfileEdit::Kind::kDeleteKey, section, key, {}});
            } else if (kind == 1 && random() % 2 == 0) {
                edits.push_back({ProfileEdit::Kind::kDeleteSection, section, {}, {}});
            } else {
                edits.push_back(
                    {ProfileEdit::Kind::kSet, section, key, values[random() % values.size()]});
            }
        }
        Put("BATCH.INI", file);
        Put("SINGLE.INI", file);
        const platform::ini::BatchResult r =
            platform::ini::ApplyProfileEdits(Dos("BATCH.INI"), edits);
        bool allWritten = true;
        for (const ProfileEdit& e : edits) {
            allWritten = allWritten && MakeOne(e, Dos("SINGLE.INI"));
        }
        if (r.status == ProfileStatus::kRefused) {
            ++refused;
            EXPECT_FALSE(allWritten)
                << "round " << round << ": a batch refused what one by one writes";
            EXPECT_EQ(Disk("BATCH.INI"), file) << "round " << round;
            continue;
        }
        ASSERT_EQ(r.status, ProfileStatus::kOk) << "round " << round;
        ASSERT_TRUE(allWritten) << "round " << round;
        ASSERT_EQ(Disk("BATCH.INI"), Disk("SINGLE.INI")) << "round " << round << ": " << file;
    }
    EXPECT_GT(refused, 0) << "no batch met a value a UTF-16 file cannot spell";
}

// Random files of long sections, whose key lines a batch walks only as far as it needs and
// past a few sorts by their names, with names that come twice and in other case: the batch
// against the same edits one by one.
TEST_F(BatchFileTest, ABatchInLongSectionsGivesTheBytesOfTheEditsOneByOne) {
    std::mt19937 random(4711);
    const auto name = [&random] {
        std::string n = "k" + std::to_string(random() % 30);
        if (random() % 5 == 0) {
            n[0] = 'K';
        }
        return n;
    };
    for (int round = 0; round < 100; ++round) {
        std::string file;
        for (const char* header : {"[s]", "[t]", "[u]"}) {
            file += std::string(header) + "\r\n";
            for (unsigned n = random() % 60; n > 0; --n) {
                file += random() % 9 == 0 ? ";c\r\n" : name() + "=" + std::to_string(n) + "\r\n";
            }
        }
        std::vector<std::string> texts;  // the edits name their text
        texts.reserve(3 * 12);
        std::vector<ProfileEdit> edits;
        for (unsigned n = 1 + random() % 12; n > 0; --n) {
            const std::string& section = texts.emplace_back(std::string(1, "stu"[random() % 3]));
            const std::string& key = texts.emplace_back(name());
            const std::string& value = texts.emplace_back(std::to_string(random() % 100));
            if (random() % 4 == 0) {
                edits.push_back({ProfileEdit::Kind::kDeleteKey, section, key, {}});
            } else {
                edits.push_back({ProfileEdit::Kind::kSet, section, key, value});
            }
        }
        ASSERT_TRUE(GivesTheBytesOneByOne(file, edits)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchBytesTest, ::testing::ValuesIn(kBatchCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ProfileFileTest, AFileWhosePathIsNearPathMaxIsWritten) {
    // Directories down to a path of 4,080 characters and a short name: the temporary file's
    // full path would pass PATH_MAX, the file's own does not.
    const std::size_t want = 4086;
    std::string path = Host("DEEP").string();
    while (path.size() + 201 < want - 6) {
        path += "/" + std::string(200, 'd');
    }
    path += "/" + std::string(want - 6 - path.size() - 1, 'e');
    fs::create_directories(path);
    const std::string file = path + "/a.ini";
    ASSERT_EQ(file.size(), want);
    prefix_.WriteFile(file, "[s]\r\nk=old\r\n");
    const std::string dos = "Z:" + [&] {
        std::string d = file;
        for (char& ch : d) {
            ch = ch == '/' ? '\\' : ch;
        }
        return d;
    }();
    EXPECT_EQ(GetValue("s", "k", dos), "old");
    EXPECT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "new", dos.c_str()))
        << platform::ini::WriteStepName(platform::ini::LastWriteFailure().step) << " "
        << platform::ini::LastWriteFailure().error;
    EXPECT_EQ(prefix_.ReadFile(file).value_or("<missing>"), "[s]\r\nk=new\r\n");
}

}  // namespace
