#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/control_ids.h"
#include "editor/view.h"
#include "platform/dos/ascii_case.h"

// A view without a window: lists of plain strings, a set of enabled controls, the last status,
// and one log of what the user would be asked and told, in order. Questions are answered from
// a queue (Yes when it runs dry); typed names and the edited value are set beforehand.
class FakeList : public editor::ListView {
  public:
    void Empty() override {
        entries_.clear();
        selection_ = -1;
    }
    void AddAll(std::vector<std::string> entries) override {
        for (std::string& entry : entries) {
            // After every entry equal to it, ASCII case folded.
            const auto at = std::upper_bound(
                entries_.begin(), entries_.end(), entry, [](const auto& a, const auto& b) {
                    return platform::dos::AsciiLowerCopy(a) < platform::dos::AsciiLowerCopy(b);
                });
            entries_.insert(at, std::move(entry));
        }
    }
    void AppendAll(std::vector<std::string> entries) override {
        for (std::string& entry : entries) {
            entries_.push_back(std::move(entry));
        }
    }
    int Count() const override { return static_cast<int>(entries_.size()); }
    void SelectIndex(int index) override { selection_ = index < Count() ? index : -1; }
    int Selection() const override { return selection_; }
    std::string_view Entry(int index) const override {
        return entries_.at(static_cast<std::size_t>(index));
    }
    int SelectEntry(std::string_view text) override {
        for (int i = 0; i < Count(); ++i) {
            if (platform::dos::AsciiEqualIgnoreCase(entries_[static_cast<std::size_t>(i)], text)) {
                selection_ = i;
                return i;
            }
        }
        return -1;
    }
    // No former choice is kept here: the tests of the question that takes a choice back use
    // QuestionView (question_view.h).
    void ShowFormerChoice() override {}
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
    int selection_ = -1;
};

class FakeView : public editor::View {
  public:
    // --- What the test sets beforehand ----------------------------------------------------
    std::deque<editor::Answer> answers;
    std::optional<std::string> typedSection;  // nothing: the question is cancelled
    std::optional<editor::TypedKey> typedKey;
    std::optional<std::string> editedValue;  // nothing: the edit is untouched
    bool clipboardHasText = true;

    // --- What the editor did --------------------------------------------------------------
    std::vector<std::string> log;  // questions, messages and write errors, in order
    std::set<int> enabled;
    std::map<int, std::string> texts;  // IDC_ORIGINAL, IDC_NEWVALUE, IDC_PATH
    std::string statusLeft;
    std::optional<editor::StatusKind> statusKind;
    std::vector<editor::StatusKind> statusTrail;  // every ShowStatus, in order
    int cursorDepth = 0;
    int menuRebuilds = 0;

    bool Enabled(int id) const { return enabled.count(id) > 0; }
    FakeList& Fake(int id) {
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
        if (id == editor::ids::IDC_NEWVALUE) {
            editedValue.reset();
        }
    }
    void ShowPath(std::string_view path) override { texts[editor::ids::IDC_PATH] = path; }
    void UpdateHelpButtons() override {}
    bool ValueEdited() const override { return editedValue.has_value(); }
    std::string EditedValue(std::string_view shown, std::size_t capacity) const override {
        return editedValue ? editedValue->substr(0, capacity) : std::string(shown);
    }
    bool PasteIntoValue() override {
        log.push_back(clipboardHasText ? "paste" : "paste refused");
        return clipboardHasText;
    }
    void ShowStatus(editor::StatusKind kind, std::string_view what) override {
        statusKind = kind;
        statusTrail.push_back(kind);
        statusLeft = "kind " + std::to_string(static_cast<int>(kind)) + " " + std::string(what);
    }
    void ShowCaution(std::string_view) override {}
    void SetStatusTexts(std::string_view left, std::string_view) override {
        statusKind.reset();
        statusLeft = left;
    }
    std::optional<editor::StatusKind> ShownStatus() const override { return statusKind; }
    std::string StatusLeftText() const override { return statusLeft; }
    void PutUpWaitCursor() override { ++cursorDepth; }
    void RestoreCursor() override { cursorDepth = 0; }
    void RebuildRecentMenu() override { ++menuRebuilds; }

    editor::Answer Ask(editor::Question question, std::string_view what) override {
        static constexpr const char* kNames[] = {"backup failed?", "retry disk?",
                                                 "save?",          "delete section?",
                                                 "delete key?",    "save changed value?"};
        log.push_back(std::string(kNames[static_cast<int>(question)]) +
                      (what.empty() ? "" : " " + std::string(what)));
        if (answers.empty()) {
            return editor::Answer::Yes;
        }
        const editor::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(editor::Message message) override {
        static const std::map<editor::Message, const char*> kNames = {
            {editor::ERR_PATH, "ERR_PATH"},
            {editor::ERR_READ_ONLY, "ERR_READ_ONLY"},
            {editor::ERR_NOT_ARCHIVE, "ERR_NOT_ARCHIVE"},
            {editor::ERR_FORMAT, "ERR_FORMAT"},
            {editor::ERR_DUP_SECTION, "ERR_DUP_SECTION"},
            {editor::ERR_DUP_KEY, "ERR_DUP_KEY"},
            {editor::ERR_CLIPBOARD_EMPTY, "ERR_CLIPBOARD_EMPTY"},
            {editor::ERR_WRITE_FAILED, "ERR_WRITE_FAILED"},
            {editor::ERR_SECTION_NAME, "ERR_SECTION_NAME"},
            {editor::ERR_KEY_NAME, "ERR_KEY_NAME"},
            {editor::ERR_VALUE_REFUSED, "ERR_VALUE_REFUSED"},
            {editor::ERR_KEY_UNWRITABLE, "ERR_KEY_UNWRITABLE"},
        };
        log.push_back(kNames.at(message));
    }
    void ShowWriteError(std::string_view, const platform::ini::WriteFailure&) override {
        log.push_back("write failed");
    }
    std::optional<profile::EntryText> AskNewSection(std::string_view) override {
        log.push_back("new section?");
        if (!typedSection) {
            return std::nullopt;
        }
        return profile::EntryText(*typedSection);
    }
    std::optional<editor::TypedKey> AskNewKey(const editor::KeyPrompt& prompt) override {
        log.push_back("new key? " + prompt.line2);
        return typedKey;
    }
    editor::Answer AskOverwrite(std::string_view key, std::string_view, std::string_view) override {
        log.push_back("overwrite? " + std::string(key));
        if (answers.empty()) {
            return editor::Answer::Yes;
        }
        const editor::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

  private:
    std::array<FakeList, 5> lists_;
};
