#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "editor/fake_view.h"
#include "platform/ini/profile.h"
#include "settings/program_settings.h"
#include "support/temp_prefix.h"

// An editor on a fake view, in a prefix of its own, with files in C:\WINDOWS. No
// confirmations and no backups unless a test switches them on.
class HistoryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        settings::Settings = settings::ProgramSettings{};
        settings::Settings.BackupExtension = 1;
    }

    static std::string Dos(std::string_view name) { return "C:\\WINDOWS\\" + std::string(name); }
    void Put(std::string_view name, std::string_view bytes) const {
        prefix_.WriteFile(prefix_.WindowsDir() / name, bytes);
    }
    std::string Disk(std::string_view name) const {
        return prefix_.ReadFile(prefix_.WindowsDir() / name).value_or("<missing>");
    }
    // Writes the file and opens it as a file named from outside the window.
    void Open(std::string_view name, std::string_view bytes) {
        Put(name, bytes);
        editor_.OpenNamedFile(Dos(name));
        ASSERT_EQ(editor_.State().FileName.str(), std::string(name));
    }
    // Chooses a section (its header as listed) and then, unless empty, a key, as the user does.
    void Choose(std::string_view header, std::string_view key = {}) {
        ASSERT_GE(view_.Fake(editor::ids::IDC_SECTIONS).SelectEntry(header), 0) << header;
        editor_.SectionSelected();
        if (!key.empty()) {
            ASSERT_GE(view_.Fake(editor::ids::IDC_KEYS).SelectEntry(key), 0) << key;
            editor_.KeySelected();
        }
    }
    std::string Section() const { return editor_.State().Section.str(); }
    std::string Key() const { return editor_.State().Key.str(); }
    std::string Value() const { return editor_.State().OriginalValue.str(); }

    TempPrefix prefix_;
    FakeView view_;
    editor::Editor editor_{view_};
};
