/*
 * Gives each test an editor on a fake view and a file system prefix of its own. The constructor
 * resets the settings, recent paths and profile cache, which are global and would carry over from
 * the test before. A test then calls OpenControl, which writes CONTROL.INI and opens it through
 * the drive, directory and file lists.
 */
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "editor/fake_view.h"
#include "platform/dos/dos_fs.h"
#include "platform/ini/profile.h"
#include "profile/support_paths.h"
#include "settings/program_settings.h"
#include "support/temp_prefix.h"

// An editor on a prefix of its own with CONTROL.INI open and its first key chosen; every
// switch off but Confirm Discard.
class QuestionTest : public ::testing::Test {
  protected:
    static constexpr std::string_view kControl =
        "[boot]\r\nshell=progman.exe\r\nload=\r\n[desktop]\r\nx=1\r\n";

    QuestionTest() {
        profile::ComputeSupportPaths();
        settings::Settings = {};
        settings::Settings.ConfirmOnDiscard = 1;
        settings::RecentPaths = {};
        platform::ini::FlushProfileCache();
        // A question nobody expected changes nothing.
        view_.unscripted = editor::Answer::Cancel;
    }
    // Runs before prefix_ is destroyed, so the cache does not keep entries of a file whose prefix
    // is gone.
    ~QuestionTest() override { platform::ini::FlushProfileCache(); }

    std::filesystem::path Host(std::string_view name) const { return prefix_.WindowsDir() / name; }
    std::string Disk(std::string_view name = "CONTROL.INI") const {
        return prefix_.ReadFile(Host(name)).value_or("<missing>");
    }
    editor::EditorState& State() { return editor_.State(); }
    FakeList& Fake(int id) { return view_.Fake(id); }

    void OpenControl(std::string_view bytes = kControl) {
        prefix_.WriteFile(Host("CONTROL.INI"), bytes);
        ASSERT_TRUE(platform::dos::ChangeDir("C:\\WINDOWS"));
        State().FullPath = "C:\\WINDOWS\\*.INI";
        editor_.RefillDrives();
        Fake(editor::ids::IDC_DRIVES).SelectEntry("[-c-]");
        editor_.RefillDirectories(true);
        editor_.RefillFiles(false);
        ASSERT_TRUE(Fake(editor::ids::IDC_FILES).Choose("CONTROL.INI"));
        editor_.FileSelected();
        // Other bytes may have another first key or none, so the choice is checked for the default
        // text only.
        if (bytes == kControl) {
            ASSERT_EQ(State().Key, "shell");
        }
        view_.log.clear();
    }

    TempPrefix prefix_;
    FakeView view_;
    // Holds a reference to view_, so it must be declared after it.
    editor::Editor editor_{view_};
};
