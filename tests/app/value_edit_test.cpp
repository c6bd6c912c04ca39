// The new-value edit takes typing and pasting up to its limit in bytes of the stored text,
// whatever the limit is: characters of two, three and four bytes at the very end of the room.
#include "app/value_edit.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "support/gui/wide_characters.h"

namespace {

class ValueEditTest : public ::testing::Test {
  protected:
    ~ValueEditTest() override { QGuiApplication::clipboard()->clear(); }

    // The program's text, `room` bytes short of the limit, the caret at its end.
    QString FillLeaving(int room) {
        QString fill(app::ValueEdit::kTypedLimit - room, QLatin1Char('v'));
        edit_.SetShownText(fill);
        edit_.end(false);
        return fill;
    }

    app::ValueEdit edit_{nullptr};
};

TEST_F(ValueEditTest, TypingStopsWhereTheNextCharacterWouldNotFit) {
    for (const Wide& w : kWide) {
        for (int room = 0; room <= 4; ++room) {
            SCOPED_TRACE(::testing::Message() << w.name << ", room for " << room << " bytes");
            const QString fill = FillLeaving(room);
            for (int i = 0; i < 3; ++i) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, w.text);
                QApplication::sendEvent(&edit_, &key);
            }
            const QString expected = fill + w.text.repeated(room / w.bytes);
            EXPECT_EQ(edit_.text().toStdString(), expected.toStdString());
            EXPECT_EQ(edit_.isModified(), room >= w.bytes);
        }
    }
}

TEST_F(ValueEditTest, APasteKeepsTheWholeCharactersThatFit) {
    for (const Wide& w : kWide) {
        for (int room = 0; room <= 9; ++room) {
            SCOPED_TRACE(::testing::Message() << w.name << ", room for " << room << " bytes");
            const QString fill = FillLeaving(room);
            QGuiApplication::clipboard()->setText(w.text.repeated(3));
            edit_.paste();
            const QString expected = fill + w.text.repeated(std::min(room / w.bytes, 3));
            EXPECT_EQ(edit_.text().toStdString(), expected.toStdString());
        }
    }
}

}  // namespace
