/*
 * Checks the button bitmaps and icons in the program's Qt resources, mostly pixel by pixel. A
 * symbol n from 1 to 12 has its normal, pressed and focused face at 1000, 2000 and 3000 plus n,
 * while 900 is the one disabled face. Bitmap() loads a face by number and converts it to RGB32, so
 * the tests compare plain colours and not palette indexes.
 */
#include <set>

#include <QFile>
#include <QImage>

#include "ui_test_support.h"

namespace {

using ResourcesTest = UiTest;

std::vector<int> AllBitmaps() {
    std::vector<int> numbers = {900};
    for (int base : {1000, 2000, 3000}) {
        for (int n = 1; n <= 12; ++n) {
            numbers.push_back(base + n);
        }
    }
    // 37 numbers in all: 900 and three runs of twelve, 1001 to 1012, 2001 to 2012 and 3001 to
    // 3012.
    return numbers;
}

QImage Bitmap(int number) {
    return QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(number))
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(ResourcesTest, EveryBitmapIsA25By19SixteenColourBitmap) {
    for (int number : AllBitmaps()) {
        // The raw file is read as well as the image, because Bitmap() converts to 32 bits and so
        // hides the depth the file is stored in.
        QFile file(QStringLiteral(":/bitmaps/%1.bmp").arg(number));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << number;
        const QByteArray bytes = file.readAll();
        // Fatal on purpose: a shorter file would make the read of byte 28 below run past the end.
        ASSERT_GT(bytes.size(), 30) << number;
        EXPECT_EQ(bytes.left(2), "BM") << number;
        // In a BMP the bit count stands 14 bytes into the info header, which follows a file header
        // of 14 bytes, hence offset 28. Four bits per pixel give the sixteen colours.
        EXPECT_EQ(static_cast<int>(bytes[28]), 4) << number << ": bits per pixel";
        const QImage image = Bitmap(number);
        EXPECT_EQ(image.size(), QSize(25, 19)) << number;
    }
}

TEST_F(ResourcesTest, FacesAreRaisedSunkenOrFramedAsTheirStateSays) {
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const QImage normal = Bitmap(1000 + n);
        const QImage pressed = Bitmap(2000 + n);
        const QImage focused = Bitmap(3000 + n);
        // Normal: two-pixel white highlight top and left, dark grey shadow bottom and right.
        for (int d : {0, 1}) {
            // Each edge is sampled near its middle, away from the corners where highlight and
            // shadow meet. With d = 1 the shadow is looked for in row 17 and column 23.
            EXPECT_EQ(normal.pixelColor(12, d), kWhite);
            EXPECT_EQ(normal.pixelColor(d, 9), kWhite);
            EXPECT_EQ(normal.pixelColor(12, 18 - d), kDarkGrey);
            EXPECT_EQ(normal.pixelColor(24 - d, 9), kDarkGrey);
        }
        // Pressed and focused sit in a black border.
        for (const QImage* image : {&pressed, &focused}) {
            EXPECT_EQ(image->pixelColor(0, 0), kBlack);
            EXPECT_EQ(image->pixelColor(24, 18), kBlack);
            EXPECT_EQ(image->pixelColor(12, 0), kBlack);
            EXPECT_EQ(image->pixelColor(0, 9), kBlack);
        }
        EXPECT_EQ(pressed.pixelColor(12, 1), kDarkGrey) << "sunken";
        EXPECT_EQ(focused.pixelColor(12, 1), kWhite) << "raised";
        // The symbol: the same in normal and focused, one pixel right and down when pressed.
        for (int y = 4; y < 15; ++y) {
            for (int x = 5; x < 20; ++x) {
                // Fatal, so that one shifted symbol gives one message and not up to 165, one for
                // each pixel of the 15 by 11 area. The shifted read reaches (20, 15) at most,
                // still inside the 25 by 19 face.
                ASSERT_EQ(normal.pixelColor(x, y), focused.pixelColor(x, y)) << x << "," << y;
                ASSERT_EQ(normal.pixelColor(x, y), pressed.pixelColor(x + 1, y + 1))
                    << x << "," << y;
            }
        }
    }
}

TEST_F(ResourcesTest, SymbolsCarryTheirColours) {
    struct Case {
        int n;
        QColor colour;
    };
    const Case cases[] = {
        {1, QColor(255, 0, 0)},    // red exit arrow
        {2, QColor(255, 0, 0)},    // red middle entry
        {6, QColor(255, 255, 0)},  // yellow folder
        {7, QColor(0, 0, 255)},    // blue arrow
        {9, QColor(0, 255, 0)},    // green plus
        {10, QColor(0, 255, 0)},   // green arrow
    };
    for (const Case& c : cases) {
        const QImage image = Bitmap(1000 + c.n);
        bool found = false;
        for (int y = 0; y < 19 && !found; ++y) {
            for (int x = 0; x < 25 && !found; ++x) {
                // Each pixel overwrites found, so both loops have to stop at the first match, or
                // the next pixel would reset it.
                found = image.pixelColor(x, y) == c.colour;
            }
        }
        EXPECT_TRUE(found) << c.n;
    }
    // Every symbol is its own picture.
    std::set<QByteArray> distinct;
    for (int n = 1; n <= 12; ++n) {
        const QImage image = Bitmap(1000 + n);
        // The bytes are copied, so the set does not depend on the image, which ends with each
        // round. Rows of 25 pixels at 4 bytes have no padding, so equal pictures give equal bytes.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                   static_cast<qsizetype>(image.sizeInBytes())));
    }
    EXPECT_EQ(distinct.size(), 12u);
}

TEST_F(ResourcesTest, DisabledFaceHasACheckeredPanelAndNoSymbol) {
    const QImage image = Bitmap(900);
    EXPECT_EQ(image.pixelColor(0, 0), kWhite);
    EXPECT_EQ(image.pixelColor(24, 18), kDarkGrey);
    for (int y = 4; y < 15; ++y) {
        for (int x = 5; x < 20; ++x) {
            // The squares alternate by the parity of x + y: (5, 4) adds up to 9 and is grey, (6,
            // 4) to 10 and is white. A symbol pixel would break the pattern.
            const QColor expected = (x + y) % 2 == 0 ? kWhite : kGrey;
            ASSERT_EQ(image.pixelColor(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(ResourcesTest, IconsAre32By32AndTheWarningIsARedHandOnGrey) {
    const QImage program(QStringLiteral(":/icons/ICON_1.png"));
    EXPECT_EQ(program.size(), QSize(32, 32));
    const QImage hand = QImage(QStringLiteral(":/icons/ICON_10.png"));
    ASSERT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(hand.pixelColor(16, 18), QColor(255, 0, 0));
    EXPECT_EQ(hand.pixelColor(4, 4), kGrey);
}

TEST_F(ResourcesTest, WindowsIconsShowTheSamePicturesAsThePngs) {
    for (const char* name : {"ICON_1", "ICON_10"}) {
        // Both pictures are brought to the same format because QImage compares unequal when the
        // formats differ. ARGB32 keeps the alpha channel in the comparison.
        const QImage ico = QImage(QStringLiteral(":/icons/%1.ico").arg(QLatin1String(name)))
                               .convertToFormat(QImage::Format_ARGB32);
        const QImage png = QImage(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)))
                               .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(ico.size(), QSize(32, 32)) << name;
        EXPECT_EQ(ico, png) << name;
    }
}

}  // namespace
