#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_prefix.h"

namespace app {
class MainWindow;
}  // namespace app

// A test of its own prefix and the real main window on it, made and set up as at start-up, on
// the offscreen platform. Files are written into the prefix before the window starts (or at
// any time); the helpers choose entries as a user does: the entry is selected, then the list's
// handler runs through Dispatch(id, 1).
//
//   class SaveTest : public MainWindowFixture {};
//   TEST_F(SaveTest, WritesTheValue) {
//       WriteDosFile("C:\\WINDOWS\\CONTROL.INI", "[a]\r\nk=v\r\n");
//       StartWindow();
//       ASSERT_TRUE(ChooseFile("CONTROL.INI"));
//       ...
//   }
//
// The window is deleted at the end without the close query; a test of closing calls
// Window().close() or Press(app::ids::IDB_EXIT) itself.
class MainWindowFixture : public ::testing::Test {
  protected:
    MainWindowFixture();
    explicit MainWindowFixture(TempPrefix::Options options);
    ~MainWindowFixture() override;

    TempPrefix& Prefix() { return *prefix_; }

    // The host path of a DOS path ("C:\WINDOWS\WIN.INI"), through the prefix's drive links,
    // spelled as asked.
    std::filesystem::path HostPath(std::string_view dosPath) const;
    // Parent directories are made as needed.
    void WriteDosFile(std::string_view dosPath, std::string_view bytes) const;
    std::optional<std::string> ReadDosFile(std::string_view dosPath) const;
    // QUINTL.INI in the Windows directory, "[INI Quintell 1.0x]" and these key lines.
    void WriteSettings(const std::vector<std::string>& keyLines) const;
    std::optional<std::string> ReadSettings() const;

    // Makes the window and runs its set-up once; Window() does it on first use. With show the
    // window is shown and made active, as start-up does.
    app::MainWindow& StartWindow(bool show = false);
    app::MainWindow& Window();
    bool Started() const { return window_ != nullptr; }
    // Deletes the window without any question (a later Window() makes a new one).
    void DeleteWindow();

    // The user's choices. False when the list has no such entry (compared without regard to
    // case); nothing is dispatched then.
    bool Choose(int listId, std::string_view entry);
    bool ChooseDrive(char letter);                // "[-c-]"
    bool ChooseDirectory(std::string_view name);  // "WINDOWS" for "[WINDOWS]", ".." for "[..]"
    bool ChooseFile(std::string_view name);
    bool ChooseSection(std::string_view name);  // without brackets
    bool ChooseKey(std::string_view name);
    // Drive, each directory from the root, then the file, as a user walks there.
    bool OpenFile(std::string_view dosPath);
    // A button or menu command: Dispatch(id, 0).
    void Press(int id);
    // Types into IDC_NEWVALUE as a user does (replacing its text; the control is modified).
    void TypeNewValue(std::string_view bytes);

    // What the controls show. Texts come back as UTF-8.
    std::vector<std::string> Entries(int listId);
    std::string Selected(int listId);  // empty with nothing selected
    int SelectedIndex(int listId);
    std::string Text(int id);  // IDC_PATH, IDC_ORIGINAL, IDC_NEWVALUE
    bool Enabled(int id);
    std::string StatusLeft();
    std::string StatusRight();

  private:
    std::unique_ptr<TempPrefix> prefix_;
    std::unique_ptr<app::MainWindow> window_;
};
