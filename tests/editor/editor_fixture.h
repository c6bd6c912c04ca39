#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/fake_view.h"
#include "editor/file_contents.h"
#include "platform/dos/dos_fs.h"
#include "platform/ini/profile.h"
#include "profile/profile_target.h"
#include "profile/support_paths.h"
#include "settings/program_settings.h"
#include "support/temp_prefix.h"

// An editor on a prefix of its own and a fake view, with the switches of the settings off.
class EditorTest : public ::testing::Test {
  protected:
    EditorTest() {
        profile::ComputeSupportPaths();
        settings::Settings = {};
        settings::RecentPaths = {};
        platform::ini::FlushProfileCache();
    }
    ~EditorTest() override { platform::ini::FlushProfileCache(); }

    static std::string Dos(std::string_view name) { return "C:\\WINDOWS\\" + std::string(name); }
    std::filesystem::path Host(std::string_view name) const { return prefix_.WindowsDir() / name; }

    // Writes the file and chooses it from the file list of C:\WINDOWS, as the user would.
    void Open(std::string_view name, std::string_view bytes) {
        prefix_.WriteFile(Host(name), bytes);
        ASSERT_TRUE(platform::dos::ChangeDir("C:\\WINDOWS"));
        editor_.State().FullPath = Dos("*.INI");
        editor_.RefillFiles(false);
        ASSERT_GE(view_.Fake(editor::ids::IDC_FILES).SelectEntry(name), 0) << name;
        editor_.FileSelected();
        view_.log.clear();
    }

    void MakeReadOnly(std::string_view name) const {
        std::filesystem::permissions(Host(name),
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }

    // What the file holds as the profile functions read it now: "[s] k=v k2=v2 | [t]".
    std::string Summary(std::string_view name) const {
        platform::ini::FlushProfileCache();
        const std::string path = Dos(name);
        std::string text;
        for (const std::string& header : editor::ReadSectionHeaders(path)) {
            if (!text.empty()) {
                text += " | ";
            }
            text += header;
            const std::string section = header.substr(1, header.size() - 2);
            for (const std::string& key : editor::ReadKeyNames(path, section)) {
                text += " " + key + "=" + profile::ReadValue(path, section, key);
            }
        }
        return text;
    }

    TempPrefix prefix_;
    FakeView view_;
    editor::Editor editor_{view_};
};
