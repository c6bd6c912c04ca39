#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <string>

#include "ui/dialog_base.h"
#include "ui/dialog_centre.h"
#include "ui/dialog_template.h"
#include "ui/modal.h"
#include "ui_test_support.h"

namespace {

using DialogLookTest = UiTest;

const char* const kDialogs[] = {
    "DIALOG_ERRORMSG",      "DIALOG_ERRORMSG_YESNO", "DIALOG_ERRORMSG_RETRYCANCEL",
    "DIALOG_CONFIRM_ENTRY", "DIALOG_CONFIRM",        "DIALOG_ABOUT",
    "DIALOG_NEWSECTION",    "DIALOG_NEWKEY",
};

TEST_F(DialogLookTest, CentringUsesTheClientSize) {
    EXPECT_EQ(ui::CentredTopLeft(QSize(640, 480), QSize(300, 200)), QPoint(170, 140));
    EXPECT_EQ(ui::CentredTopLeft(QSize(640, 480), QSize(291, 173)), QPoint(175, 154));
    EXPECT_EQ(ui::CentredTopLeft(QSize(200, 100), QSize(301, 201)), QPoint(-50, -50));
}

TEST_F(DialogLookTest, DialogUnitsConvertFromTheFontAsWindowsDid) {
    const QSize units = ui::DialogBaseUnits(ui::DialogFont());
    EXPECT_GT(units.width(), 3);
    EXPECT_GT(units.height(), 9);
    EXPECT_EQ(ui::DialogUnitsToPixels(QSize(194, 107), QSize(6, 13)), QSize(291, 173));
    EXPECT_EQ(ui::DialogUnitsToPixels(QPoint(11, 37), QSize(6, 13)), QPoint(16, 60));
    if (QFontInfo(ui::DialogFont()).family() == QLatin1String("Liberation Sans")) {
        EXPECT_EQ(units, QSize(6, 12));
    }
}

TEST_F(DialogLookTest, EveryDialogIsSizedPlacedAndFramedAlike) {
    for (const char* name : kDialogs) {
        SCOPED_TRACE(name);
        const ui::DialogTemplate* tmpl = ui::FindDialogTemplate(name);
        ASSERT_NE(tmpl, nullptr);
        ui::DialogBase dialog(nullptr, tmpl);
        ModalAnswers answers;
        answers.Answer([tmpl](QDialog& d) {
            auto& base = static_cast<ui::DialogBase&>(d);
            const QSize units = base.BaseUnits();
            EXPECT_EQ(d.size(), ui::DialogUnitsToPixels(QSize(tmpl->cx, tmpl->cy), units));
            EXPECT_EQ(base.ClientRect(), QRect(QPoint(0, 0), d.size()));
            EXPECT_EQ(base.FrameRect(), base.ClientRect());
            const QRect screen = d.screen()->geometry();
            EXPECT_EQ(d.pos(), screen.topLeft() + ui::CentredTopLeft(screen.size(), d.size()));
            for (const ui::ControlTemplate& ct : tmpl->controls) {
                if (ct.id == 0) {
                    continue;
                }
                const QRect expected(ui::DialogUnitsToPixels(QPoint(ct.x, ct.y), units),
                                     ui::DialogUnitsToPixels(QSize(ct.cx, ct.cy), units));
                EXPECT_EQ(base.Control(ct.id)->geometry(), expected) << ct.id;
            }

            const QImage image = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int w = image.width();
            const int h = image.height();
            std::string faults;
            const auto expect = [&](int x, int y, QColor colour, const char* edge) {
                if (image.pixelColor(x, y) != colour && faults.size() < 200) {
                    faults += std::string(edge) + " " + std::to_string(x) + "," +
                              std::to_string(y) + "; ";
                }
            };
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
            EXPECT_EQ(image.pixelColor(w - 2, h - 2), kGrey);
            return 2;
        });
        EXPECT_EQ(ui::ExecModal(dialog), 2);
        EXPECT_EQ(answers.Shown().at(0).title, QString::fromLatin1(tmpl->caption));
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
        EXPECT_EQ(image.pixelColor(line.right() - 2, line.center().y()), kGrey);
        const QRect edit = base.Control(1002)->geometry();
        EXPECT_EQ(image.pixelColor(edit.right() - 4, edit.center().y()), kWhite);
        return 2;
    });
    ui::ExecModal(dialog);
}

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
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(DialogLookTest, UnknownResourceMakesNoDialog) {
    EXPECT_EQ(ui::FindDialogTemplate("DIALOG_NONE"), nullptr);
    ui::DialogBase dialog(nullptr, nullptr);
    EXPECT_FALSE(dialog.IsValid());
    ModalAnswers answers;  // no answer: the dialog must not even come up
    EXPECT_EQ(ui::ExecModal(dialog), 2);
    EXPECT_TRUE(answers.Shown().empty());
}

}  // namespace
