/*
 * Checks dialogs against a table of expected layouts: sizes, control rectangles, frame and
 * background pixels, default buttons and text format. The layouts stay in dialog units and become
 * pixels through arithmetic done here, so the expectations do not lean on the conversion functions
 * being tested. A test that needs an open dialog first queues a handler on a ModalAnswers object
 * and then calls ExecModal; the checks run inside the handler, and the number it returns is the
 * result expected back. Checks that depend on the font's base units are skipped when the font
 * comes out in a family with no known units.
 */
#include <optional>
#include <string>
#include <vector>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "ui/dialog_base.h"
#include "ui/dialog_centre.h"
#include "ui/dialog_template.h"
#include "ui/modal.h"
#include "ui_test_support.h"

namespace {

using DialogLookTest = UiTest;

// The dialog resources in dialog units, and the captions they bear.
struct ControlPlace {
    // x and y give the top left corner and cx and cy the width and height; id is what
    // DialogBase::Control() is asked for.
    int id, x, y, cx, cy;
};
struct DialogLayout {
    const char* name;
    // Compared with the window title that ModalAnswers recorded for the dialog.
    const char* caption;
    int cx, cy;
    std::vector<ControlPlace> controls;  // every control with an id
};

// The names are passed to FindDialogTemplate, so a misspelt one stops the layout test at its null
// check. Controls are written as id, x, y, cx, cy.
const DialogLayout kDialogs[] = {
    {"DIALOG_ERRORMSG",
     "INI Quintell",
     194,
     107,
     {{1001, 11, 15, 153, 9}, {1002, 11, 37, 173, 36}, {1, 11, 78, 174, 17}}},
    {"DIALOG_ERRORMSG_YESNO",
     "INI Quintell",
     194,
     107,
     {{1001, 11, 15, 153, 9}, {1002, 11, 37, 173, 36}, {1, 11, 77, 84, 17}, {2, 101, 77, 83, 17}}},
    {"DIALOG_ERRORMSG_RETRYCANCEL",
     "INI Quintell",
     194,
     107,
     {{1001, 11, 15, 153, 9}, {1002, 11, 37, 173, 36}, {1, 11, 77, 84, 17}, {2, 101, 77, 83, 17}}},
    {"DIALOG_ERRORMSG_YESNOCANCEL",
     "INI Quintell",
     194,
     107,
     {{1001, 11, 15, 153, 9},
      {1002, 11, 37, 173, 36},
      {1, 11, 77, 54, 17},
      {3, 71, 77, 54, 17},
      {2, 131, 77, 53, 17}}},
    {"DIALOG_ERRORMSG_YESNO_LONG",
     "INI Quintell",
     194,
     152,
     {{1001, 11, 15, 153, 9},
      {1002, 11, 37, 173, 81},
      {1, 11, 122, 84, 17},
      {2, 101, 122, 83, 17}}},
    {"DIALOG_CONFIRM_ENTRY",
     "INI Quintell Confirmation",
     263,
     74,
     {{1001, 11, 15, 215, 25}, {1, 11, 44, 116, 17}, {2, 135, 44, 116, 17}}},
    {"DIALOG_CONFIRM",
     "INI Quintell",
     180,
     75,
     {{1001, 11, 15, 159, 9}, {1002, 11, 27, 159, 9}, {1, 11, 45, 76, 17}, {2, 93, 45, 76, 17}}},
    {"DIALOG_ABOUT",
     "About INI Quintell",
     167,
     106,
     {{1001, 11, 15, 124, 9},
      {1002, 11, 27, 124, 9},
      {1003, 11, 44, 144, 9},
      {1004, 11, 57, 144, 9},
      {1, 11, 76, 145, 17}}},
    {"DIALOG_NEWSECTION",
     "INI Quintell",
     272,
     77,
     {{1001, 11, 15, 250, 9}, {1002, 11, 27, 250, 12}, {1, 101, 47, 76, 17}, {2, 185, 47, 76, 17}}},
    {"DIALOG_NEWKEY",
     "INI Quintell",
     272,
     133,
     {{1001, 11, 15, 250, 9},
      {1002, 11, 27, 250, 9},
      {1003, 11, 42, 250, 9},
      {1005, 11, 54, 250, 12},
      {1004, 11, 71, 250, 9},
      {1006, 11, 83, 250, 12},
      {1, 101, 103, 76, 17},
      {2, 185, 103, 76, 17}}},
};

// The base units of the 11-pixel dialog font in the faces it may come out in: the average
// width of the 52 letters, rounded, and the line height.
std::optional<QSize> KnownBaseUnits(const QString& family) {
    // The family must be the one the font resolved to, as QFontInfo reports it, not the one asked
    // for. The values are width, then height.
    if (family == QLatin1String("Liberation Sans")) {
        return QSize(6, 12);
    }
    if (family == QLatin1String("DejaVu Sans")) {
        return QSize(7, 13);
    }
    // No value lets the callers skip rather than fail on a machine with other fonts.
    return std::nullopt;
}

// Dialog units to pixels as Windows converts them: x by a quarter of the base width, y by an
// eighth of the base height, each truncated.
QRect Pixels(const ControlPlace& p, QSize base) {
    // Multiplying before dividing keeps the fraction until the last step. With a base of 6 by 12,
    // the control at 11, 15 sized 153 by 9 becomes 16, 22 sized 229 by 13. Position and size are
    // truncated apart, so the right edge falls at 16 + 229 = 245, where converting 11 + 153 = 164
    // in one go would give 246.
    return QRect(p.x * base.width() / 4, p.y * base.height() / 8, p.cx * base.width() / 4,
                 p.cy * base.height() / 8);
}

// The two sizes are halved separately and then subtracted: 640 / 2 - 300 / 2 = 170 and 480 / 2 -
// 200 / 2 = 140.
TEST_F(DialogLookTest, CentringUsesTheClientSize) {
    EXPECT_EQ(ui::CentredTopLeft(QSize(640, 480), QSize(300, 200)), QPoint(170, 140));
    // Odd sizes tell the rounding apart: 320 - 145 = 175 and 240 - 86 = 154, while halving the
    // difference would give 174 and 153.
    EXPECT_EQ(ui::CentredTopLeft(QSize(640, 480), QSize(291, 173)), QPoint(175, 154));
    // A child larger than its parent gets a negative position; it is not clamped to zero.
    EXPECT_EQ(ui::CentredTopLeft(QSize(200, 100), QSize(301, 201)), QPoint(-50, -50));
}

// The first three checks pass their own base units and so hold with any font: 194 * 6 / 4 = 291,
// and 107 * 13 / 8 = 173.875, truncated to 173.
TEST_F(DialogLookTest, DialogUnitsConvertFromTheFontAsWindowsDid) {
    EXPECT_EQ(ui::DialogUnitsToPixels(QSize(194, 107), QSize(6, 13)), QSize(291, 173));
    EXPECT_EQ(ui::DialogUnitsToPixels(QPoint(11, 37), QSize(6, 13)), QPoint(16, 60));
    EXPECT_EQ(ui::DialogUnitsToPixels(QSize(272, 133), QSize(7, 13)), QSize(476, 216));
    const QString family = QFontInfo(ui::DialogFont()).family();
    const std::optional<QSize> known = KnownBaseUnits(family);
    if (!known) {
        // Skipping returns from the test here, but the conversions checked above still count.
        GTEST_SKIP() << "the dialog font came out in " << family.toStdString()
                     << ", whose base units this test does not know";
    }
    EXPECT_EQ(ui::DialogBaseUnits(ui::DialogFont()), *known);
}

TEST_F(DialogLookTest, EveryDialogIsSizedPlacedAndFramedAlike) {
    const QString family = QFontInfo(ui::DialogFont()).family();
    const std::optional<QSize> known = KnownBaseUnits(family);
    if (!known) {
        GTEST_SKIP() << "the dialog font came out in " << family.toStdString()
                     << ", whose base units this test does not know";
    }
    const QSize base = *known;
    for (const DialogLayout& layout : kDialogs) {
        // Adds the dialog's name to failures in this pass of the loop, since most of the checks
        // below do not print it.
        SCOPED_TRACE(layout.name);
        const ui::DialogTemplate* tmpl = ui::FindDialogTemplate(layout.name);
        ASSERT_NE(tmpl, nullptr);
        ui::DialogBase dialog(nullptr, tmpl);
        ModalAnswers answers;
        // The handler runs while ExecModal below has the dialog open, so the reference to layout
        // is still good then.
        answers.Answer([&layout, base](QDialog& d) {
            auto& dialogBase = static_cast<ui::DialogBase&>(d);
            EXPECT_EQ(dialogBase.BaseUnits(), base);
            const QSize size(layout.cx * base.width() / 4, layout.cy * base.height() / 8);
            EXPECT_EQ(d.size(), size);
            EXPECT_EQ(dialogBase.ClientRect(), QRect(QPoint(0, 0), size));
            // Frame and client area are the same rectangle, so the edge lines checked further down
            // lie inside the client size and add nothing to it.
            EXPECT_EQ(dialogBase.FrameRect(), dialogBase.ClientRect());
            // Half the screen less half the client size, each half truncated.
            const QRect screen = d.screen()->geometry();
            EXPECT_EQ(d.pos(), screen.topLeft() + QPoint(screen.width() / 2 - size.width() / 2,
                                                         screen.height() / 2 - size.height() / 2));
            // Catches a control that the dialog has and the table lacks; the loop below finds just
            // the opposite case.
            EXPECT_EQ(dialogBase.Controls().size(), layout.controls.size());
            for (const ControlPlace& place : layout.controls) {
                const QWidget* control = dialogBase.Control(place.id);
                // A missing control gives an empty rectangle, which fails the comparison and
                // prints the id instead of dereferencing null.
                EXPECT_EQ(control != nullptr ? control->geometry() : QRect(), Pixels(place, base))
                    << place.id;
            }

            // RGB32 has no alpha channel, so pixels compare equal to plain opaque colours.
            const QImage image = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int w = image.width();
            const int h = image.height();
            std::string faults;
            // Gathers wrong pixels into one string, so a bad edge gives one failure instead of
            // hundreds. Nothing more is added once the string has reached 200 characters.
            const auto expect = [&](int x, int y, QColor colour, const char* edge) {
                if (image.pixelColor(x, y) != colour && faults.size() < 200) {
                    faults += std::string(edge) + " " + std::to_string(x) + "," +
                              std::to_string(y) + "; ";
                }
            };
            // White stops one pixel short at the right, and the left edge likewise at the bottom,
            // because the black lines own those ends. The top right pixel itself is checked by
            // neither the top nor the right loop.
            for (int x = 0; x < w - 1; ++x) {
                expect(x, 0, kWhite, "top");
            }
            for (int y = 0; y < h - 1; ++y) {
                expect(0, y, kWhite, "left");
            }
            for (int x = 0; x < w; ++x) {
                expect(x, h - 1, kBlack, "bottom");
            }
            for (int y = 1; y < h; ++y) {
                expect(w - 1, y, kBlack, "right");
            }
            EXPECT_EQ(faults, "");
            // Inside the edge: the grey dialog background.
            EXPECT_EQ(image.pixelColor(1, 1), kGrey);
            // Together with the pixel at 1, 1 this shows that the edge is one pixel thick at both
            // corners.
            EXPECT_EQ(image.pixelColor(w - 2, h - 2), kGrey);
            return 2;
        });
        EXPECT_EQ(ui::ExecModal(dialog), 2);
        EXPECT_EQ(answers.Shown().at(0).title, layout.caption);
    }
}

TEST_F(DialogLookTest, TextsSitOnTheGreyAndEditFieldsStayWhite) {
    ui::DialogBase dialog(nullptr, ui::FindDialogTemplate("DIALOG_NEWSECTION"));
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        auto& base = static_cast<ui::DialogBase&>(d);
        const QImage image = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Far right of the line: no text there, the grey shows through the label.
        const QRect line = base.Control(1001)->geometry();
        // Sampled two pixels in from the label's right end.
        EXPECT_EQ(image.pixelColor(line.right() - 2, line.center().y()), kGrey);
        const QRect edit = base.Control(1002)->geometry();
        // Four pixels in keeps the sample clear of the field's border, and the field is empty, so
        // no glyph can cover it.
        EXPECT_EQ(image.pixelColor(edit.right() - 4, edit.center().y()), kWhite);
        return 2;
    });
    ui::ExecModal(dialog);
}

// DIALOG_CONFIRM is the odd one out: neither of its buttons is the default, so Enter there depends
// on the focus.
TEST_F(DialogLookTest, OnlyTheDefaultButtonIsDefault) {
    struct Case {
        const char* name;
        bool okIsDefault;
    };
    for (const Case c : {Case{"DIALOG_ERRORMSG_YESNO", true}, Case{"DIALOG_CONFIRM", false},
                         Case{"DIALOG_NEWKEY", true}}) {
        ui::DialogBase dialog(nullptr, ui::FindDialogTemplate(c.name));
        EXPECT_EQ(qobject_cast<QPushButton*>(dialog.Control(1))->isDefault(), c.okIsDefault)
            << c.name;
        EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.Control(2))->isDefault()) << c.name;
    }
}

TEST_F(DialogLookTest, ResourceTextsAreNeverMarkup) {
    ui::DialogBase dialog(nullptr, ui::FindDialogTemplate("DIALOG_ERRORMSG"));
    auto* label = qobject_cast<QLabel*>(dialog.Control(1002));
    ASSERT_NE(label, nullptr);
    // QLabel's own default, Qt::AutoText, would guess from the content and could render text with
    // tags as rich text.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(DialogLookTest, UnknownResourceMakesNoDialog) {
    EXPECT_EQ(ui::FindDialogTemplate("DIALOG_NONE"), nullptr);
    // A null template must be accepted by the constructor; the dialog then reports itself as not
    // valid.
    ui::DialogBase dialog(nullptr, nullptr);
    EXPECT_FALSE(dialog.IsValid());
    ModalAnswers answers;  // no answer: the dialog must not even come up
    // Running it gives 2, the same result as cancelling, so a caller sees a refusal and not a
    // consent.
    EXPECT_EQ(ui::ExecModal(dialog), 2);
    EXPECT_TRUE(answers.Shown().empty());
}

}  // namespace
