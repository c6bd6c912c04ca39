// The typing limit counts the bytes of UTF-8 the text is stored in: characters of two, three
// and four bytes at the very end of the room.
#include "ui/typing_limit.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include "support/gui/wide_characters.h"
#include "ui_test_support.h"

namespace {

constexpr int kLimit = 40;

class TypingLimitTest : public UiTest {
  protected:
    TypingLimitTest() { edit_.setValidator(new ui::TypingLimit(&edit_, kLimit)); }
    ~TypingLimitTest() override { QGuiApplication::clipboard()->clear(); }

    // The edit holding `room` bytes less than the limit, in ASCII, the caret at its end.
    QString FillLeaving(int room) {
        QString fill(kLimit - room, QLatin1Char('a'));
        edit_.setText(fill);
        edit_.end(false);
        return fill;
    }
    void Type(const QString& character) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(&edit_, &key);
    }

    QLineEdit edit_;
};

TEST_F(TypingLimitTest, ACharacterIsTypedOnlyWhenAllItsBytesFit) {
    for (const Wide& w : kWide) {
        for (int room = 0; room <= 4; ++room) {
            SCOPED_TRACE(::testing::Message() << w.name << ", room for " << room << " bytes");
            const QString fill = FillLeaving(room);
            Type(w.text);
            Type(w.text);
            EXPECT_EQ(edit_.text().toStdString(),
                      (fill + w.text.repeated(std::min(room / w.bytes, 2))).toStdString());
        }
    }
}

TEST_F(TypingLimitTest, APasteGoesInAsFarAsWholeCharactersFit) {
    for (const Wide& w : kWide) {
        for (int room = 0; room <= 9; ++room) {
            SCOPED_TRACE(::testing::Message() << w.name << ", room for " << room << " bytes");
            const QString fill = FillLeaving(room);
            QGuiApplication::clipboard()->setText(w.text + w.text + w.text);
            edit_.paste();
            EXPECT_EQ(edit_.text().toStdString(),
                      (fill + w.text.repeated(std::min(room / w.bytes, 3))).toStdString());
        }
    }
}

TEST_F(TypingLimitTest, BytesCountsUtf8) {
    EXPECT_EQ(ui::TypingLimit::Bytes(u"abc"), 3);
    for (const Wide& w : kWide) {
        EXPECT_EQ(ui::TypingLimit::Bytes(w.text), w.bytes) << w.name;
        EXPECT_EQ(ui::TypingLimit::Bytes(QStringLiteral("x") + w.text + w.text), 1 + 2 * w.bytes)
            << w.name;
    }
}

}  // namespace
