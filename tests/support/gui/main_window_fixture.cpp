/*
 * Lets a test work the main window as a user would, on files in a temporary prefix. The Choose
 * helpers select a list entry and dispatch the list's change notification to the window; OpenFile
 * chains them from drive to file, and the readers at the end report what the controls show. Nearly
 * all of them go through Window(), which creates the window on first use, so files it should find
 * while being set up must be written before that.
 */
#include "support/gui/main_window_fixture.h"

#include <cctype>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "ui/bit_button.h"
#include "ui/status_bar.h"
#include "ui/text_codec.h"

namespace {

// Empty parts are dropped, so leading, doubled and trailing backslashes make no difference:
// "\WINDOWS\\WIN.INI" gives "WINDOWS" and "WIN.INI".
std::vector<std::string> SplitDos(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no backslash after it to push it inside the loop.
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

// "[" + text + "]", built in place (GCC 12 at -O3 warns falsely on the chain of operator+).
std::string Bracketed(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('[');
    out.append(text);
    out.push_back(']');
    return out;
}

}  // namespace

MainWindowFixture::MainWindowFixture() : prefix_(std::make_unique<TempPrefix>()) {}

MainWindowFixture::MainWindowFixture(TempPrefix::Options options)
    : prefix_(std::make_unique<TempPrefix>(std::move(options))) {}

// Members are destroyed after this body, so the window goes while the prefix and its files still
// exist, whatever order the members are declared in.
MainWindowFixture::~MainWindowFixture() {
    DeleteWindow();
}

// "C:\WINDOWS\WIN.INI" becomes dosdevices/c:/WINDOWS/WIN.INI below the prefix. Only the drive
// letter changes case; the other names are used as spelled. A path without a drive is taken to be
// on c:.
std::filesystem::path MainWindowFixture::HostPath(std::string_view dosPath) const {
    std::filesystem::path host = prefix_->Prefix() / "dosdevices";
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        host /= std::string(
                    1, static_cast<char>(std::tolower(static_cast<unsigned char>(dosPath[0])))) +
                ":";
        dosPath.remove_prefix(2);
    } else {
        host /= "c:";
    }
    for (const std::string& part : SplitDos(dosPath)) {
        host /= part;
    }
    return host;
}

void MainWindowFixture::WriteDosFile(std::string_view dosPath, std::string_view bytes) const {
    prefix_->WriteFile(HostPath(dosPath), bytes);
}

std::optional<std::string> MainWindowFixture::ReadDosFile(std::string_view dosPath) const {
    return prefix_->ReadFile(HostPath(dosPath));
}

// Replaces the whole file. Lines are passed as "Key=value" without a line end, which is added
// here.
void MainWindowFixture::WriteSettings(const std::vector<std::string>& keyLines) const {
    std::string text = "[INI Quintell 1.0x]\r\n";
    for (const std::string& line : keyLines) {
        text += line + "\r\n";
    }
    prefix_->WriteFile(prefix_->WindowsDir() / "QUINTL.INI", text);
}

std::optional<std::string> MainWindowFixture::ReadSettings() const {
    return prefix_->ReadFile(prefix_->WindowsDir() / "QUINTL.INI");
}

// Set up only once; later calls return the same window, and can still show it.
app::MainWindow& MainWindowFixture::StartWindow(bool show) {
    if (!window_) {
        window_ = std::make_unique<app::MainWindow>();
        window_->SetupWindow();
    }
    if (show) {
        window_->show();
        window_->activateWindow();
        // ASSERT cannot be used in a function that returns a value, so a window that stays
        // inactive is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    return *window_;
}

app::MainWindow& MainWindowFixture::Window() {
    return StartWindow();
}

// References from StartWindow() or Window() dangle after this. The next use builds a new window on
// the same prefix, as after a restart.
void MainWindowFixture::DeleteWindow() {
    window_.reset();
}

// An entry that is not in the list returns false and dispatches nothing.
bool MainWindowFixture::Choose(int listId, std::string_view entry) {
    if (Window().List(listId).SelectEntry(entry) < 0) {
        return false;
    }
    Window().Dispatch(listId, app::ids::LIST_SELECTION_CHANGED);
    return true;
}

bool MainWindowFixture::ChooseDrive(char letter) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // 'C' is looked up as "[-c-]".
    return Choose(app::ids::IDC_DRIVES, Bracketed(std::string{'-', lower, '-'}));
}

bool MainWindowFixture::ChooseDirectory(std::string_view name) {
    return Choose(app::ids::IDC_DIRS, Bracketed(name));
}

bool MainWindowFixture::ChooseFile(std::string_view name) {
    return Choose(app::ids::IDC_FILES, name);
}

bool MainWindowFixture::ChooseSection(std::string_view name) {
    return Choose(app::ids::IDC_SECTIONS, Bracketed(name));
}

bool MainWindowFixture::ChooseKey(std::string_view name) {
    return Choose(app::ids::IDC_KEYS, name);
}

// Each directory must be in the list when its turn comes, starting from what the drive choice
// leaves there. On failure the choices already made stay in effect.
bool MainWindowFixture::OpenFile(std::string_view dosPath) {
    if (dosPath.size() < 3 || dosPath[1] != ':' || !ChooseDrive(dosPath[0])) {
        return false;
    }
    std::vector<std::string> parts = SplitDos(dosPath.substr(2));
    if (parts.empty()) {
        return false;
    }
    const std::string file = parts.back();
    parts.pop_back();
    for (const std::string& dir : parts) {
        if (!ChooseDirectory(dir)) {
            return false;
        }
    }
    return ChooseFile(file);
}

// Goes straight to the handler without looking at whether the control is enabled; Enabled() tells
// that.
void MainWindowFixture::Press(int id) {
    Window().Dispatch(id, 0);
}

void MainWindowFixture::TypeNewValue(std::string_view bytes) {
    QLineEdit& edit = Window().NewValueEdit();
    // With everything selected, insert() replaces the old text, and empty bytes clear it.
    // setText() would reset the modified flag.
    edit.selectAll();
    edit.insert(ui::BytesToDisplay(bytes));  // a user's edit: the control is modified
}

std::vector<std::string> MainWindowFixture::Entries(int listId) {
    app::DropDownList& list = Window().List(listId);
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        entries.emplace_back(list.Entry(i));
    }
    return entries;
}

std::string MainWindowFixture::Selected(int listId) {
    app::DropDownList& list = Window().List(listId);
    const int index = list.Selection();
    // An empty string can also be an entry that is itself empty; SelectedIndex() tells the two
    // apart.
    return index < 0 ? std::string() : std::string(list.Entry(index));
}

int MainWindowFixture::SelectedIndex(int listId) {
    return Window().List(listId).Selection();
}

std::string MainWindowFixture::Text(int id) {
    if (id == app::ids::IDC_NEWVALUE) {
        return ui::DisplayToBytes(Window().NewValueEdit().text());
    }
    return ui::DisplayToBytes(Window().StaticText(id).text());
}

bool MainWindowFixture::Enabled(int id) {
    app::MainWindow& window = Window();
    // Relies on the button ids, and below on the list ids, forming unbroken ranges between these
    // ends. An id outside them that is not the edit field is taken for a static text.
    if (id >= app::ids::IDB_EXIT && id <= app::ids::IDB_SAVE) {
        return window.Button(id).isEnabled();
    }
    if (id >= app::ids::IDC_DRIVES && id <= app::ids::IDC_KEYS) {
        return window.List(id).isEnabled();
    }
    if (id == app::ids::IDC_NEWVALUE) {
        return window.NewValueEdit().isEnabled();
    }
    return window.StaticText(id).isEnabled();
}

std::string MainWindowFixture::StatusLeft() {
    return Window().Status().LeftText();
}

std::string MainWindowFixture::StatusRight() {
    return Window().Status().RightText();
}
