/*
 * Checks the conversion between stored bytes and displayed text: valid UTF-8 is decoded as such,
 * other bytes are read as Windows-1252, and the way back gives nullopt for a character that code
 * page lacks.
 */
#include "ui/text_codec.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(TextCodecTest, TextThatIsNoUtf8ShowsAsWindows1252) {
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"plain", QStringLiteral("plain")},
        {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},  // UTF-8 stays UTF-8
        {"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},
        {"\x80 \x85 \x99 \x9F",
         QString::fromUtf8("\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2 \xC5\xB8")},
        {"\x81\x8D\x8F\x90\x9D\xFF", QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d\u00ff")},
        {"\0\xE9"s, QString::fromUtf16(u"\u0000\u00e9", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::BytesToDisplay(c.bytes), c.shown) << c.bytes;
    }
}

TEST(TextCodecTest, EveryByteComesBackFromItsWindows1252Character) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    // All 256 bytes in a row are not valid UTF-8, so they take the Windows-1252 path, including
    // the five that have no printable character there, such as 0x81.
    EXPECT_EQ(ui::DisplayToWindows1252(ui::BytesToDisplay(all)), all);
    EXPECT_EQ(ui::DisplayToWindows1252(QString::fromUtf8("\xCE\xA9")), std::nullopt);  // omega
    EXPECT_EQ(ui::DisplayToWindows1252(QString::fromUtf8("\xE2\x82\xAC")), "\x80"s);
}

}  // namespace
