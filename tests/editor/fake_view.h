#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/control_ids.h"
#include "editor/view.h"
#include "platform/dos/ascii_case.h"

// A view without a window. It records what the editor shows: the lists' entries and
// selections, the enabled controls, the texts, the status line, and one log of every question,
// message and write error in order ("save? CASE.INI", "ERR_READ_ONLY"). It answers from a
// script set beforehand: the questions from one queue (`unscripted` once it runs dry), the
// typed value, names and clipboard as the user would have them.
class FakeList : public editor::ListView {
  public:
    void Empty() override {
        entries_.clear();
        selection_ = -1;
    }
    void AddAll(std::vector<std::string> entries) override {
        for (std::string& entry : entries) {
            // After every entry equal to it, compared lower-cased as the window's lists do.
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
    // Back to the selection before the last Choose; nothing changes without one.
    void ShowFormerChoice() override {
        if (former_) {
            selection_ = *former_;
        }
    }

    // The user's own choice of the entry `text`, which ShowFormerChoice takes back; false when
    // the list has none.
    bool Choose(std::string_view text) {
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
    std::optional<int> former_;
};

class FakeView : public editor::View {
  public:
    // --- The script: what the user will answer --------------------------------------------
    std::deque<editor::Answer> answers;  // Ask and AskOverwrite, in order
    editor::Answer unscripted = editor::Answer::Yes;
    std::optional<std::string> typed;         // the edit's text when the user changed it
    std::optional<std::string> typedSection;  // nothing: the question is cancelled
    std::optional<editor::TypedKey> typedKey;
    bool clipboardHasText = true;
    std::deque<editor::FindRequest> finds;           // nothing left: cancelled
    std::deque<std::optional<std::size_t>> choices;  // of the hits listed; none: cancelled
    std::deque<editor::Answer> restoreAnswers;       // No when none is left

    // --- What the editor showed -------------------------------------------------------------
    std::vector<std::string> log;  // questions, messages and write errors, in order
    std::set<int> enabled;
    std::map<int, std::string> texts;  // IDC_ORIGINAL, IDC_NEWVALUE, IDC_PATH
    // "kind N what" after ShowStatus; the left text after SetStatusTexts.
    std::string statusLeft, statusRight;
    std::optional<editor::StatusKind> statusKind;
    std::vector<editor::StatusKind> statusTrail;  // every ShowStatus, in order
    std::vector<std::vector<editor::FoundEntry>> hitLists;
    std::vector<editor::RestorePreview> previews;
    int cursorDepth = 0;
    int menuRebuilds = 0;

    // The log's questions (each ends its name with "?"), resp. its messages and write errors.
    std::vector<std::string> Questions() const {
        std::vector<std::string> asked;
        std::ranges::copy_if(log, std::back_inserter(asked), [](const std::string& entry) {
            return entry.find('?') != std::string::npos;
        });
        return asked;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> told;
        std::ranges::copy_if(log, std::back_inserter(told), [](const std::string& entry) {
            return entry.starts_with("ERR_") || entry == "write failed";
        });
        return told;
    }
    bool Enabled(int id) const { return enabled.contains(id); }
    FakeList& Fake(int id) {
        return lists_.at(static_cast<std::size_t>(id - editor::ids::IDC_DRIVES));
    }

    // --- editor::View -----------------------------------------------------------------------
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
            typed.reset();
        }
    }
    void ShowPath(std::string_view path) override { texts[editor::ids::IDC_PATH] = path; }
    void UpdateHelpButtons() override {}
    bool ValueEdited() const override { return typed.has_value(); }
    std::string EditedValue(std::string_view shown, std::size_t capacity) const override {
        return typed ? typed->substr(0, capacity) : std::string(shown);
    }
    bool PasteIntoValue() override {
        log.push_back(clipboardHasText ? "paste" : "paste refused");
        return clipboardHasText;
    }
    void ShowStatus(editor::StatusKind kind, std::string_view what) override {
        statusKind = kind;
        statusTrail.push_back(kind);
        statusLeft = "kind " + std::to_string(static_cast<int>(kind)) + " " + std::string(what);
        statusRight.clear();
    }
    void ShowCaution(std::string_view) override {}
    void SetStatusTexts(std::string_view left, std::string_view right) override {
        statusKind.reset();
        statusLeft = left;
        statusRight = right;
    }
    std::optional<editor::StatusKind> ShownStatus() const override { return statusKind; }
    std::string StatusLeftText() const override { return statusLeft; }
    void PutUpWaitCursor() override { ++cursorDepth; }
    void RestoreCursor() override { cursorDepth = 0; }
    void RebuildRecentMenu() override { ++menuRebuilds; }

    editor::Answer Ask(editor::Question question, std::string_view what) override {
        static const std::map<editor::Question, const char*> kNames = {
            {editor::ASK_BACKUP_FAILED, "backup failed?"},
            {editor::ASK_DISK_RETRY, "retry disk?"},
            {editor::ASK_SAVE, "save?"},
            {editor::ASK_DELETE_SECTION, "delete section?"},
            {editor::ASK_DELETE_KEY, "delete key?"},
            {editor::ASK_DISCARD, "save changed value?"},
            {editor::ASK_UNDO, "undo?"},
            {editor::ASK_REDO, "redo?"},
        };
        log.push_back(kNames.at(question) + (what.empty() ? "" : " " + std::string(what)));
        return Next(answers, unscripted);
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
            {editor::ERR_UNDO_CHANGED, "ERR_UNDO_CHANGED"},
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
    editor::Answer AskOverwrite(std::string_view key, std::string_view asRead,
                                std::string_view onDisk) override {
        log.push_back("overwrite? " + std::string(key) + " read " + std::string(asRead) + " now " +
                      std::string(onDisk));
        return Next(answers, unscripted);
    }
    std::optional<editor::FindRequest> AskFind(const editor::FindRequest&) override {
        return Next(finds, std::optional<editor::FindRequest>{});
    }
    std::optional<std::size_t> ChooseFoundEntry(
        const std::vector<editor::FoundEntry>& hits) override {
        hitLists.push_back(hits);
        return Next(choices, std::optional<std::size_t>{});
    }
    editor::Answer ConfirmRestore(const editor::RestorePreview& preview) override {
        previews.push_back(preview);
        return Next(restoreAnswers, editor::Answer::No);
    }

  private:
    template <typename T, typename U>
    static U Next(std::deque<T>& queue, U otherwise) {
        if (queue.empty()) {
            return otherwise;
        }
        U first = std::move(queue.front());
        queue.pop_front();
        return first;
    }

    std::array<FakeList, 5> lists_;
};
