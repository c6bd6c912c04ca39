// Where the focus goes when a command takes it from its control: never to the window alone,
// and never round to Exit, where a following Space would start the exit question.
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "app/drop_down_list.h"
#include "edit_fixture.h"
#include "ui/bit_button.h"

namespace {

using namespace app::ids;

class ControlFocusTest : public EditFixture {
  protected:
    // The window shown with CONTROL.INI open, the focus on `from` (a button or a list).
    void StartOn(std::string_view file, std::string_view section, int from) {
        WriteDosFile(kControlIni, file);
        StartWindow(true);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        if (!section.empty()) {
            ASSERT_TRUE(ChooseSection(section));
        }
        Switches(false, false);
        Focus(from).setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Window().focusWidget(), &Focus(from));
    }

    QWidget& Focus(int id) {
        if (id >= IDC_DRIVES && id <= IDC_KEYS) {
            return Window().List(id);
        }
        return Window().Button(id);
    }

    std::string FocusName() {
        QWidget* f = Window().focusWidget();
        return f == nullptr ? "<none>" : f->accessibleName().toStdString();
    }
};

// The focused button that disables itself hands the focus on to the next enabled control in
// Tab order; with none after it, to the closest list before it.
TEST_F(ControlFocusTest, AButtonThatDisablesItselfHandsTheFocusOn) {
    struct Case {
        const char* what;
        const char* file;
        const char* section;
        int button;
        int dialogs;       // answered with 1
        const char* next;  // the control's name
    };
    for (const Case& c : {
             Case{"the only key of a section", "[a]\r\nk=v\r\n[b]\r\nj=w\r\n", "a", IDB_KEY_DELETE,
                  0, "New key with value"},
             // The file has no section left: everything after the file's help is disabled.
             Case{"the only section of the file", "; kept\r\n[only]\r\nk=v\r\n", "",
                  IDB_SECTION_DELETE, 1, "File"},
         }) {
        SCOPED_TRACE(c.what);
        StartOn(c.file, c.section, c.button);
        for (int i = 0; i < c.dialogs; ++i) {
            Answers().Answer(1);
        }
        const std::size_t before = DialogCount();
        QTest::keyClick(&Focus(c.button), Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_EQ(DialogCount(), before + static_cast<std::size_t>(c.dialogs));
        EXPECT_FALSE(Focus(c.button).isEnabled());
        EXPECT_EQ(FocusName(), c.next);
        DeleteWindow();
    }
}

// A file opened from the File menu's recent paths leaves the focus on a control: the one it
// was on when that is still enabled, else the first list with an entry.
TEST_F(ControlFocusTest, ARecentFileOpenedFromTheMenuLeavesTheFocusOnAControl) {
    WriteDosFile("C:\\WINDOWS\\OTHER.INI", "[x]\r\ny=1\r\n");
    for (const int from : {IDC_KEYS, IDC_FILES, IDB_KEY_DELETE}) {
        SCOPED_TRACE(from);
        StartOn("[a]\r\nk=v\r\n", "a", from);
        settings::RecentPaths[0] = "C:\\WINDOWS\\OTHER.INI";
        Press(CM_RECENT_1);
        QCoreApplication::processEvents();
        ASSERT_EQ(Selected(IDC_FILES), "OTHER.INI");
        EXPECT_EQ(FocusName(), Focus(from).accessibleName().toStdString());
        DeleteWindow();
    }
    // OTHER.INI's first section has no key: the key list the focus was on is disabled.
    WriteDosFile("C:\\WINDOWS\\OTHER.INI", "[x]\r\n[y]\r\nz=1\r\n");
    StartOn("[a]\r\nk=v\r\n", "a", IDC_KEYS);
    settings::RecentPaths[0] = "C:\\WINDOWS\\OTHER.INI";
    Press(CM_RECENT_1);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Window().List(IDC_KEYS).isEnabled());
    EXPECT_EQ(FocusName(), "New key with value");
}

}  // namespace
