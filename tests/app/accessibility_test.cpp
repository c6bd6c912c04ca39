// What assistive technology reads of the real main window: the accessibility interfaces Qt
// hands to the accessibility bus, walked from the window down as a screen reader walks them.
#include <map>
#include <vector>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "support/gui/main_window_fixture.h"
#include "ui/bit_button.h"
#include "ui/status_bar.h"

namespace {

using namespace app::ids;

class AccessibilityTest : public MainWindowFixture {
  protected:
    // Every interface below the window's, by the object it stands for.
    std::map<QObject*, QAccessibleInterface*> Walk() {
        std::map<QObject*, QAccessibleInterface*> found;
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&Window());
        EXPECT_NE(root, nullptr);
        if (root != nullptr) {
            Collect(root, found, 0);
        }
        return found;
    }

    // Browsing state: CONTROL.INI open at [Current], its one key chosen.
    void Browse() {
        WriteDosFile(
            "C:\\WINDOWS\\CONTROL.INI",
            "[Current]\r\ncolor schemes=Windows Default\r\n[Patterns]\r\nBoxes=127 65\r\n");
        StartWindow(true);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        ASSERT_EQ(Selected(IDC_SECTIONS), "[Current]");
        ASSERT_EQ(Selected(IDC_KEYS), "color schemes");
    }

    static QString Name(QAccessibleInterface* i) { return i->text(QAccessible::Name); }
    static QString Value(QAccessibleInterface* i) { return i->text(QAccessible::Value); }

  private:
    static void Collect(QAccessibleInterface* node,
                        std::map<QObject*, QAccessibleInterface*>& found, int depth) {
        ASSERT_LT(depth, 20);
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child == nullptr || found.count(child->object()) != 0) {
                continue;
            }
            found[child->object()] = child;
            Collect(child, found, depth + 1);
        }
    }
};

TEST_F(AccessibilityTest, PictureButtonsArePushButtonsWithAPressAction) {
    Browse();
    auto found = Walk();
    app::MainWindow& w = Window();
    w.Button(IDB_HELP).setFocus(Qt::TabFocusReason);
    // Browsing, every button is on; with editing switched off (as while no file is chosen)
    // the buttons from File Help to Save are off, so the disabled state is tried too.
    for (const bool editing : {true, false}) {
        if (!editing) {
            w.DisableEditing();
        }
        for (int id = IDB_EXIT; id <= IDB_SAVE; ++id) {
            ui::BitButton& button = w.Button(id);
            ASSERT_EQ(found.count(&button), 1u) << id;
            QAccessibleInterface* i = found[&button];
            const bool enabled = editing || id < IDB_FILE_HELP;
            ASSERT_EQ(button.isEnabled(), enabled) << id;
            EXPECT_EQ(i->role(), QAccessible::Button) << id;
            EXPECT_EQ(Name(i), button.accessibleName()) << id;
            EXPECT_FALSE(Name(i).isEmpty()) << id;
            ASSERT_NE(i->actionInterface(), nullptr) << id;
            const QStringList actions = i->actionInterface()->actionNames();
            EXPECT_EQ(actions.contains(QAccessibleActionInterface::pressAction()), enabled) << id;
            EXPECT_EQ(i->state().disabled, !enabled) << id;
            EXPECT_TRUE(i->state().focusable) << id;
            EXPECT_EQ(i->state().focused, id == IDB_HELP) << id;
        }
    }
}

TEST_F(AccessibilityTest, ThePressActionFiresTheButtonsCommandOnlyWhileEnabled) {
    Browse();
    auto found = Walk();
    app::MainWindow& w = Window();
    TypeNewValue("Changed");
    ASSERT_TRUE(Enabled(IDB_RESTORE));
    QAccessibleInterface* restore = found[&w.Button(IDB_RESTORE)];
    ASSERT_NE(restore, nullptr);
    restore->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(0);
    EXPECT_EQ(Text(IDC_NEWVALUE), "Windows Default");

    ui::BitButton& exit = w.Button(IDB_EXIT);
    exit.setEnabled(false);
    QSignalSpy fired(&exit, &ui::BitButton::command);
    found[&exit]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(0);
    EXPECT_EQ(fired.count(), 0);
}

TEST_F(AccessibilityTest, PathOriginalValueAndStatusReadAsShown) {
    Browse();
    auto found = Walk();
    app::MainWindow& w = Window();
    struct Case {
        int id;
        const char* caption;
    };
    for (const Case c : {Case{IDC_PATH, "Current Path/Filename"},
                         Case{IDC_ORIGINAL, "Original Entry String/Value"}}) {
        QLabel& label = w.StaticText(c.id);
        ASSERT_EQ(found.count(&label), 1u) << c.id;
        QAccessibleInterface* i = found[&label];
        EXPECT_EQ(i->role(), QAccessible::StaticText) << c.id;
        EXPECT_EQ(Name(i).toStdString(), Text(c.id)) << c.id;
        EXPECT_FALSE(Name(i).isEmpty()) << c.id;
        EXPECT_EQ(i->text(QAccessible::Description), c.caption) << c.id;
    }
    EXPECT_EQ(Name(found[&w.StaticText(IDC_ORIGINAL)]), "Windows Default");

    ASSERT_EQ(found.count(&w.Status()), 1u);
    QAccessibleInterface* status = found[&w.Status()];
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(Name(status).toStdString(), StatusLeft() + " " + StatusRight());
    EXPECT_EQ(status->text(QAccessible::Description), "Status");
    w.Status().ShowStatus(ui::STATUS_PENDING, "CONTROL.INI");
    EXPECT_EQ(Name(status), "Changes pending to CONTROL.INI... Awaiting confirmation.");

    QAccessibleInterface* edit = found[&w.NewValueEdit()];
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
    EXPECT_EQ(Name(edit), "New Entry String/Value");
    EXPECT_EQ(Value(edit), "Windows Default");
    EXPECT_FALSE(edit->state().disabled);
}

TEST_F(AccessibilityTest, ListsAreNamedByTheirCaptionsWithTheChosenEntryAsValue) {
    Browse();
    auto found = Walk();
    app::MainWindow& w = Window();
    struct Case {
        int id;
        const char* caption;
    };
    for (const Case c :
         {Case{IDC_DRIVES, "Drive"}, Case{IDC_DIRS, "Directory"}, Case{IDC_FILES, "File"},
          Case{IDC_SECTIONS, "Section"}, Case{IDC_KEYS, "Keyname"}}) {
        app::DropDownList& list = w.List(c.id);
        ASSERT_EQ(found.count(&list), 1u) << c.id;
        QAccessibleInterface* i = found[&list];
        EXPECT_EQ(i->role(), QAccessible::ComboBox) << c.id;
        EXPECT_EQ(Name(i), c.caption) << c.id;
        EXPECT_EQ(Value(i).toStdString(), Selected(c.id)) << c.id;
        EXPECT_FALSE(Value(i).isEmpty()) << c.id;
        EXPECT_TRUE(i->state().collapsed) << c.id;
        EXPECT_FALSE(i->state().disabled) << c.id;
    }
    EXPECT_EQ(Value(found[&w.List(IDC_KEYS)]), "color schemes");

    // The drop action opens the list; its entries are the child a screen reader browses.
    QAccessibleInterface* sections = found[&w.List(IDC_SECTIONS)];
    ASSERT_NE(sections->actionInterface(), nullptr);
    sections->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(w.List(IDC_SECTIONS).view()->isVisible());
    EXPECT_TRUE(sections->state().expanded);
    ASSERT_EQ(sections->childCount(), 1);
    EXPECT_EQ(sections->child(0)->object(), static_cast<QObject*>(w.List(IDC_SECTIONS).view()));
    w.List(IDC_SECTIONS).hidePopup();
}

// Screen readers read a combo box's entry from its text, and speak a new text that is selected:
// the chosen entry is the text, selected while the list has the focus, and a key that changes
// the closed list sends it as a text update.
TEST_F(AccessibilityTest, ListsGiveTheirEntryAsSelectedText) {
    Browse();
    app::DropDownList& sections = Window().List(IDC_SECTIONS);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&sections);
    ASSERT_NE(box, nullptr);
    QAccessibleTextInterface* text = box->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("[Current]"));
    EXPECT_EQ(text->selectionCount(), 0);
    sections.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sections.hasFocus(); }));
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 9);

    // The update a key sends reaches the bus only while the bridge is active: the Orca
    // session test hears it.
    QTest::keyClick(&sections, Qt::Key_Down);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("[Patterns]"));
}

// The captions the window paints are labels on the bus, each related to its control both
// ways, placed where the caption is drawn, above the control: what a reader's review of the
// window reads as the control's caption.
TEST_F(AccessibilityTest, PaintedCaptionsAreLabelsOfTheirControls) {
    Browse();
    auto found = Walk();
    app::MainWindow& w = Window();
    struct Case {
        const char* caption;
        int id;
    };
    for (const Case c :
         {Case{"Current Path/Filename", IDC_PATH}, Case{"Section", IDC_SECTIONS},
          Case{"Keyname", IDC_KEYS}, Case{"Original Entry String/Value", IDC_ORIGINAL},
          Case{"New Entry String/Value", IDC_NEWVALUE}}) {
        QWidget* control = c.id == IDC_NEWVALUE ? static_cast<QWidget*>(&w.NewValueEdit())
                           : c.id == IDC_PATH || c.id == IDC_ORIGINAL
                               ? static_cast<QWidget*>(&w.StaticText(c.id))
                               : static_cast<QWidget*>(&w.List(c.id));
        std::vector<QAccessibleInterface*> captions;
        for (const auto& [object, i] : found) {
            if (i->role() == QAccessible::StaticText && Name(i) == QLatin1String(c.caption)) {
                captions.push_back(i);
            }
        }
        ASSERT_EQ(captions.size(), 1u) << c.caption;
        QAccessibleInterface* caption = captions[0];
        ASSERT_EQ(found.count(control), 1u) << c.caption;
        const auto labels = found[control]->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << c.caption;
        EXPECT_EQ(labels[0].first->object(), caption->object()) << c.caption;
        const auto labelled = caption->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1) << c.caption;
        EXPECT_EQ(labelled[0].first->object(), static_cast<QObject*>(control)) << c.caption;
        EXPECT_LT(caption->rect().bottom(), found[control]->rect().top()) << c.caption;
        EXPECT_FALSE(caption->state().focusable) << c.caption;
    }
}

}  // namespace
