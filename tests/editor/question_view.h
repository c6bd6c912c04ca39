/*
 * Lets tests run the editor without a window and look at what it asked, showed and wrote. The
 * editor calls QuestionView through the View interface; the view records texts, enabled controls
 * and status, logs questions and messages, and takes its replies from `answers`. Its lists are
 * QuestionList objects that a test reads and selects from through Fake. A test first calls
 * OpenControl, then sets `typed` and queues answers, calls the editor, and compares the log and
 * the file on disk.
 */
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "editor/view.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/ini/profile.h"
#include "profile/support_paths.h"
#include "settings/program_settings.h"
#include "support/temp_prefix.h"

// A view without a window for the questions about a typed value and the file under it: plain
// lists that remember the user's last choice, the edit as a typed text, and one log of every
// question and message in order. Questions are answered from a queue (Cancel when it runs dry,
// so that a question nobody expected changes nothing).
class QuestionList : public editor::ListView {
  public:
    void Empty() override {
        entries_.clear();
        selection_ = -1;
    }
    // Inserts each entry in order of its lower-case form, after those equal to it, so names
    // differing only in case keep their order of arrival: "[b]", "[a]", "[B]" become "[a]", "[b]",
    // "[B]". The selection is an index and does not move along with its entry.
    void AddAll(std::vector<std::string> entries) override {
        for (std::string& entry : entries) {
            const auto at = std::upper_bound(
                entries_.begin(), entries_.end(), entry, [](const auto& a, const auto& b) {
                    return platform::dos::AsciiLowerCopy(a) < platform::dos::AsciiLowerCopy(b);
                });
            entries_.insert(at, std::move(entry));
        }
    }
    void AppendAll(std::vector<std::string> entries) override {
        entries_.insert(entries_.end(), entries.begin(), entries.end());
    }
    int Count() const override { return static_cast<int>(entries_.size()); }
    // An index past the end clears the selection: with two entries, 2 gives -1.
    void SelectIndex(int index) override { selection_ = index < Count() ? index : -1; }
    int Selection() const override { return selection_; }
    std::string_view Entry(int index) const override {
        return entries_.at(static_cast<std::size_t>(index));
    }
    // Selects the first entry equal but for ASCII case. Without a match it returns -1 and leaves
    // the selection as it was.
    int SelectEntry(std::string_view text) override {
        for (int i = 0; i < Count(); ++i) {
            if (platform::dos::AsciiEqualIgnoreCase(entries_[static_cast<std::size_t>(i)], text)) {
                selection_ = i;
                return i;
            }
        }
        return -1;
    }
    void ShowFormerChoice() override { selection_ = former_; }

    // The user's own choice of the entry `text`; false when the list has none.
    bool Choose(std::string_view text) {
        // Remembered before the selection moves, so that ShowFormerChoice can put it back when the
        // editor refuses the move. SelectEntry alone does not update it.
        former_ = selection_;
        return SelectEntry(text) >= 0;
    }
    std::string Selected() const {
        return selection_ < 0 ? "<none>" : std::string(Entry(selection_));
    }
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
    int selection_ = -1;
    int former_ = -1;
};

class QuestionView : public editor::View {
  public:
    std::deque<editor::Answer> answers;
    // An empty string here is still an edit, that of a user who cleared the text; only nullopt
    // means untouched.
    std::optional<std::string> typed;  // the edit's text when the user changed it
    std::optional<std::string> typedSection;
    std::vector<std::string> log;
    std::map<int, std::string> texts;
    std::set<int> enabled;
    std::string statusLeft, statusRight;

    // The five lists are found by their distance from IDC_DRIVES, so their ids must follow one
    // another from there. For another id, a smaller one included, `at` throws.
    QuestionList& Fake(int id) {
        return lists_.at(static_cast<std::size_t>(id - editor::ids::IDC_DRIVES));
    }

    editor::ListView& List(int id) override { return Fake(id); }
    void EnableControl(int id, bool on) override {
        if (on) {
            enabled.insert(id);
        } else {
            enabled.erase(id);
        }
    }
    void SetControlText(int id, std::string_view bytes) override {
        texts[id] = std::string(bytes);
        // Text set by the editor replaces what the user typed, so the value no longer counts as
        // edited. A test must therefore set `typed` after the open, not before.
        if (id == editor::ids::IDC_NEWVALUE) {
            typed.reset();
        }
    }
    void ShowPath(std::string_view path) override { texts[editor::ids::IDC_PATH] = path; }
    void UpdateHelpButtons() override {}
    bool ValueEdited() const override { return typed.has_value(); }
    // Typed text is cut to the capacity, as in a limited edit; without an edit the shown text
    // comes back whole.
    std::string EditedValue(std::string_view shown, std::size_t capacity) const override {
        return typed ? typed->substr(0, capacity) : std::string(shown);
    }
    bool PasteIntoValue() override { return false; }
    // The left text is made from the number of the kind, so a test can check which status is up
    // without its wording. The text passed in is dropped.
    void ShowStatus(editor::StatusKind kind, std::string_view) override {
        statusKind_ = kind;
        statusLeft = "kind " + std::to_string(static_cast<int>(kind));
        statusRight.clear();
    }
    void ShowCaution(std::string_view) override {}
    void SetStatusTexts(std::string_view left, std::string_view right) override {
        // Free text is no longer one of the known kinds, so ShownStatus gives nullopt until the
        // next ShowStatus.
        statusKind_.reset();
        statusLeft = left;
        statusRight = right;
    }
    std::optional<editor::StatusKind> ShownStatus() const override { return statusKind_; }
    std::string StatusLeftText() const override { return statusLeft; }
    void PutUpWaitCursor() override {}
    void RestoreCursor() override {}
    void RebuildRecentMenu() override {}

    // Logs the question before taking its answer. A question about "shell" at a discard gives
    // "save changed value? shell", and an empty `what` leaves a blank at the end. For a question
    // that is not in the map `at` throws, so a new one needs an entry here.
    editor::Answer Ask(editor::Question question, std::string_view what) override {
        static const std::map<editor::Question, const char*> kNames = {
            {editor::ASK_BACKUP_FAILED, "backup failed?"},
            {editor::ASK_DISK_RETRY, "retry?"},
            {editor::ASK_SAVE, "save?"},
            {editor::ASK_DELETE_SECTION, "delete section?"},
            {editor::ASK_DELETE_KEY, "delete key?"},
            {editor::ASK_DISCARD, "save changed value?"},
        };
        log.push_back(std::string(kNames.at(question)) + " " + std::string(what));
        return Next();
    }
    void ShowMessage(editor::Message message) override {
        log.push_back("message " + std::to_string(static_cast<int>(message)));
    }
    void ShowWriteError(std::string_view, const platform::ini::WriteFailure&) override {
        log.push_back("write failed");
    }
    std::optional<profile::EntryText> AskNewSection(std::string_view) override {
        log.push_back("new section?");
        // Unset stands for a cancelled dialog. The text is not used up: later calls get it again.
        if (!typedSection) {
            return std::nullopt;
        }
        return profile::EntryText(*typedSection);
    }
    std::optional<editor::TypedKey> AskNewKey(const editor::KeyPrompt&) override {
        log.push_back("new key?");
        // The dialog for a new key is logged and then cancelled, so no key is added through this
        // view.
        return std::nullopt;
    }
    editor::Answer AskOverwrite(std::string_view key, std::string_view asRead,
                                std::string_view onDisk) override {
        // Logs both values, as in "overwrite? shell read a.exe now b.exe", so a test can check
        // what the user was told. The answer comes from the same queue as for Ask, in the order of
        // the calls.
        log.push_back("overwrite? " + std::string(key) + " read " + std::string(asRead) + " now " +
                      std::string(onDisk));
        return Next();
    }

  private:
    editor::Answer Next() {
        if (answers.empty()) {
            return editor::Answer::Cancel;
        }
        const editor::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::array<QuestionList, 5> lists_;
    std::optional<editor::StatusKind> statusKind_;
};

// An editor on a prefix of its own with CONTROL.INI open and its first key chosen; every
// switch off but Confirm Discard.
class QuestionTest : public ::testing::Test {
  protected:
    static constexpr std::string_view kControl =
        "[boot]\r\nshell=progman.exe\r\nload=\r\n[desktop]\r\nx=1\r\n";

    // Settings, recent paths and cached profiles are global, so they are put back to a known state
    // before the test body runs.
    QuestionTest() {
        profile::ComputeSupportPaths();
        settings::Settings = {};
        settings::Settings.ConfirmOnDiscard = 1;
        settings::RecentPaths = {};
        platform::ini::FlushProfileCache();
    }
    ~QuestionTest() override { platform::ini::FlushProfileCache(); }

    std::filesystem::path Host(std::string_view name) const { return prefix_.WindowsDir() / name; }
    std::string Disk(std::string_view name = "CONTROL.INI") const {
        return prefix_.ReadFile(Host(name)).value_or("<missing>");
    }
    editor::EditorState& State() { return editor_.State(); }
    QuestionList& Fake(int id) { return view_.Fake(id); }

    void OpenControl(std::string_view bytes = kControl) {
        prefix_.WriteFile(Host("CONTROL.INI"), bytes);
        ASSERT_TRUE(platform::dos::ChangeDir("C:\\WINDOWS"));
        // The mask has to be in place before the refills below, which fill the lists for this
        // path.
        State().FullPath = "C:\\WINDOWS\\*.INI";
        editor_.RefillDrives();
        Fake(editor::ids::IDC_DRIVES).SelectEntry("[-c-]");
        editor_.RefillDirectories(true);
        editor_.RefillFiles(false);
        // Choose, not SelectEntry, so that the list also has a former choice to go back to.
        ASSERT_TRUE(Fake(editor::ids::IDC_FILES).Choose("CONTROL.INI"));
        editor_.FileSelected();
        if (bytes == kControl) {
            ASSERT_EQ(State().Key, "shell");
        }
        // Drops what the opening itself logged, so a test compares only what its own steps caused.
        view_.log.clear();
    }

    TempPrefix prefix_;
    QuestionView view_;
    // Keeps a reference to view_, so it has to come after it: built later and destroyed sooner.
    editor::Editor editor_{view_};
};
