// Files and names at the edges: huge files, the longest names, a file-size limit, zero bytes in
// names.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ini/ini_document.h"
#include "profile/section_scanner.h"
#include "support/profile_fixture.h"
#include "support/unprivileged.h"

namespace {

using namespace std::string_literals;

// The bytes the calling process has read so far through read calls ("rchar" of /proc/self/io).
std::uint64_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value) {
        if (field == "rchar:") {
            return value;
        }
    }
    return UINT64_MAX;
}

// Sparse files: their size costs no disk, but a reader that takes the size at its word would
// need that much memory, and one that checks the size only after reading reads it all.
TEST_F(ProfileFileTest, AFileAboveTheLimitIsNeitherReadNorWritten) {
    for (const std::uint64_t size : {std::uint64_t{6} << 30, std::uint64_t{3} << 30,
                                     std::uint64_t{platform::ini::IniDocument::kMaxSize} + 1}) {
        SCOPED_TRACE(size);
        Put("HUGE.INI", "[s]\r\nk=1\r\n");
        ASSERT_EQ(::truncate(Host("HUGE.INI").c_str(), static_cast<off_t>(size)), 0);
        const std::string file = Dos("HUGE.INI");
        platform::ini::FlushProfileCache();
        const int readMuch = RunInChild([&] {
            const std::uint64_t before = BytesRead();
            char buffer[256];
            platform::ini::GetPrivateProfileString("s", "k", "def", buffer, sizeof buffer,
                                                   file.c_str());
            platform::ini::GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer,
                                                   file.c_str());
            platform::ini::WritePrivateProfileString("s", "k", "2", file.c_str());
            return BytesRead() - before < (std::uint64_t{1} << 20) ? 0 : 1;
        });
        EXPECT_EQ(readMuch, 0) << "the reads and the write read the file";
        EXPECT_EQ(Get("s", "k", "def", 256, file).text, "def");
        EXPECT_EQ(Get("s", nullptr, "", 256, file).result, 0);
        EXPECT_EQ(platform::ini::GetPrivateProfileInt("s", "k", 7, file.c_str()), 7);
        EXPECT_FALSE(platform::ini::WritePrivateProfileString("s", "k", "2", file.c_str()));
        EXPECT_FALSE(platform::ini::WritePrivateProfileString("s", nullptr, nullptr, file.c_str()));
        EXPECT_EQ(std::filesystem::file_size(Host("HUGE.INI")), size);
        EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"HUGE.INI"});
        std::filesystem::remove(Host("HUGE.INI"));
    }
}

TEST_F(ProfileFileTest, AWriteThatWouldPassTheLimitIsRefused) {
    const std::string value(60000, 'v');
    const std::string line = "k=" + value + "\r\n";
    std::string text = "[s]\r\n";
    text.reserve(platform::ini::IniDocument::kMaxSize);
    while (text.size() + line.size() < platform::ini::IniDocument::kMaxSize - 1000) {
        text += line;
    }
    Put("FULL.INI", text);
    const std::string file = Dos("FULL.INI");
    EXPECT_FALSE(
        platform::ini::WritePrivateProfileString("s", "more", value.c_str(), file.c_str()));
    EXPECT_EQ(Disk("FULL.INI"), text);
    EXPECT_TRUE(platform::ini::WritePrivateProfileString("s", "small", "1", file.c_str()));
    EXPECT_EQ(Get("s", "small", "", 256, file).text, "1");
}

// A file of exactly the limit is read and written.
TEST_F(ProfileFileTest, AFileOfExactlyTheLimitIsReadAndWritten) {
    const std::string line = "filler=" + std::string(1000, 'f') + "\r\n";
    const std::string last = "k=1\r\n";
    std::string text = "[s]\r\n";
    text.reserve(platform::ini::IniDocument::kMaxSize);
    while (text.size() + line.size() + last.size() + 3 <= platform::ini::IniDocument::kMaxSize) {
        text += line;
    }
    // A comment line fills the rest.
    text += std::string(platform::ini::IniDocument::kMaxSize - text.size() - last.size() - 2, ';');
    text += "\r\n" + last;
    ASSERT_EQ(text.size(), platform::ini::IniDocument::kMaxSize);
    Put("EXACT.INI", text);
    const std::string file = Dos("EXACT.INI");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "2", file.c_str()));
    EXPECT_EQ(std::filesystem::file_size(Host("EXACT.INI")), platform::ini::IniDocument::kMaxSize);
    platform::ini::FlushProfileCache();
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "2");
}

TEST_F(ProfileFileTest, FilesWithTheLongestNamesAreWritten) {
    for (const std::size_t length : {242u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'L') + ".INI";
        const std::string file = Dos(name);
        ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "new", file.c_str()));
        ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "changed", file.c_str()));
        EXPECT_EQ(Disk(name), "[s]\r\nk=changed\r\n");
        platform::ini::FlushProfileCache();
        EXPECT_EQ(Get("s", "k", "", 256, file).text, "changed");
        EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{name});
        std::filesystem::remove(Host(name));
    }
}

// A full disk as the tests make one: a file-size limit, under which the kernel sends SIGXFSZ.
TEST_F(ProfileFileTest, UnderAFileSizeLimitAWriteFailsInsteadOfKillingTheProcess) {
    const std::string before = "[s]\r\nk=1\r\n";
    Put("LIMIT.INI", before);
    const std::string file = Dos("LIMIT.INI");
    const std::string big(20000, 'y');
    const int code = RunInChild([&] {
        platform::ini::IgnoreFileSizeSignal();
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return platform::ini::WritePrivateProfileString("s", "k", big.c_str(), file.c_str()) ? 1
                                                                                             : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Disk("LIMIT.INI"), before);
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"LIMIT.INI"});
}

// Names with a zero byte cannot be asked for: they are not listed, and every write keeps their
// lines as they are.
TEST_F(ProfileFileTest, NamesWithAZeroByteAreNotListedAndKept) {
    const std::string before = "[s]\r\nk\0x=1\r\nj=2\r\n[t\0u]\r\nin=3\r\n[v]\r\nw=4\r\n"s;
    Put("NUL.INI", before);
    const std::string file = Dos("NUL.INI");
    EXPECT_EQ(Get("s", nullptr, "", 256, file).raw, "j\0\0"s);
    EXPECT_EQ(Get("s", "k", "none", 256, file).text, "none");
    EXPECT_EQ(profile::AllSectionHeaders(file), (std::vector<std::string>{"[s]", "[v]"}));
    EXPECT_EQ(profile::CountSections(file), 2);
    EXPECT_EQ(profile::GetSection(file, 2), "[v]");
    EXPECT_EQ(Get("t", nullptr, "", 256, file).result, 0);
    // The keys under the unlisted header belong to no listed section.
    EXPECT_EQ(Get("s", "in", "none", 256, file).text, "none");

    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "5", file.c_str()));
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("v", "w", "6", file.c_str()));
    EXPECT_EQ(Disk("NUL.INI"), "[s]\r\nk\0x=1\r\nj=2\r\nk=5\r\n[t\0u]\r\nin=3\r\n[v]\r\nw=6\r\n"s);
    EXPECT_EQ(Get("s", nullptr, "", 256, file).raw, "j\0k\0\0"s);
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(Disk("NUL.INI"), "[t\0u]\r\nin=3\r\n[v]\r\nw=6\r\n"s);
}

}  // namespace
