// Large rooms for the engine's buffers: all of the room asked for is there and may be written,
// a large one starts at a huge page's boundary so that all of it can get huge pages, and the
// advice on a range that starts or ends inside a page leaves the bytes around it alone.
#include "platform/ini/huge_pages.h"

#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct RoomCase {
    const char* name;
    std::size_t bytes;
};

void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.name;
}

class LargeRoomTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(LargeRoomTest, HoldsAllItWasAskedForAndALargeOneStartsOnAHugePage) {
    const RoomCase& c = GetParam();
    const auto room = platform::ini::MakeLargeArray<std::uint64_t>(c.bytes / 8);
    ASSERT_NE(room.get(), nullptr);
    const std::size_t count = c.bytes / 8;
    for (std::size_t i = 0; i < count; ++i) {
        room[i] = i * 3;
    }
    for (std::size_t i = 0; i < count; i += 4093) {
        ASSERT_EQ(room[i], i * 3) << i;
    }
    if (c.bytes >= platform::ini::kHugePagesFrom) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room.get()) % (std::size_t{2} << 20), 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LargeRoomTest,
    ::testing::Values(RoomCase{"Empty", 0}, RoomCase{"Small", 4096},
                      RoomCase{"JustBelowHugePages", platform::ini::kHugePagesFrom - 8},
                      RoomCase{"HugePagesExactly", platform::ini::kHugePagesFrom},
                      RoomCase{"PastAWholeHugePage", (std::size_t{9} << 20) + 24}),
    [](const ::testing::TestParamInfo<RoomCase>& c) { return std::string(c.param.name); });

TEST(AdviseHugePagesTest, LeavesTheBytesOfARangeThatStartsAndEndsInsidePages) {
    std::vector<char> buffer(platform::ini::kHugePagesFrom + 3 * 4096);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<char>(i * 7);
    }
    platform::ini::AdviseHugePages(buffer.data() + 5, buffer.size() - 11);
    platform::ini::AdviseHugePages(buffer.data() + 1, 100);  // too small: nothing asked
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], static_cast<char>(i * 7)) << i;
    }
}

TEST(LargeRoomTest, TooLargeACountIsRefused) {
    EXPECT_THROW(platform::ini::MakeLargeArray<std::uint64_t>(static_cast<std::size_t>(-1) / 4),
                 std::bad_alloc);
}

}  // namespace
