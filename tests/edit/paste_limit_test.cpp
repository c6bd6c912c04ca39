// The paste command fills the new value up to the typing limit in bytes of the stored text:
// characters of two, three and four bytes at the very end of the room, and the selection it
// replaces counted as room.
#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>

#include "app/value_edit.h"
#include "edit_fixture.h"
#include "support/gui/wide_characters.h"
#include "ui/text_codec.h"

namespace {

class PasteLimitTest : public EditFixture {
  protected:
    void SetUp() override { Open("[a]\r\nk=v\r\n"); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(PasteLimitTest, APasteStopsBeforeTheFirstCharacterThatWouldNotFit) {
    for (const Wide& w : kWide) {
        for (int room = 0; room <= 9; ++room) {
            SCOPED_TRACE(::testing::Message() << w.name << ", room for " << room << " bytes");
            const std::string fill(static_cast<std::size_t>(app::ValueEdit::kTypedLimit - room),
                                   'v');
            Window().SetControlText(app::ids::IDC_NEWVALUE, fill);
            Edit().end(false);
            QGuiApplication::clipboard()->setText(w.text.repeated(3));
            Press(app::ids::IDB_PASTE);
            const QString pasted = w.text.repeated(std::min(room / w.bytes, 3));
            EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), fill + pasted.toStdString());
            EXPECT_EQ(DialogCount(), 0u);
        }
    }
}

TEST_F(PasteLimitTest, TheSelectionItReplacesIsRoom) {
    for (const Wide& w : kWide) {
        SCOPED_TRACE(w.name);
        // Full up; the last w.bytes + 1 bytes selected make room for one character exactly.
        const std::string fill(static_cast<std::size_t>(app::ValueEdit::kTypedLimit), 'v');
        Window().SetControlText(app::ids::IDC_NEWVALUE, fill);
        Edit().setSelection(static_cast<int>(app::ValueEdit::kTypedLimit - w.bytes - 1),
                            static_cast<int>(w.bytes + 1));
        QGuiApplication::clipboard()->setText(w.text.repeated(2));
        Press(app::ids::IDB_PASTE);
        EXPECT_EQ(Text(app::ids::IDC_NEWVALUE),
                  fill.substr(0, fill.size() - static_cast<std::size_t>(w.bytes) - 1) +
                      w.text.toStdString());
    }
}

}  // namespace
