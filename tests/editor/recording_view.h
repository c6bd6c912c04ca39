/*
 * Plays the part of the editor's window in a test. The test fills the queues and calls Type, the
 * editor calls in through editor::View, and the test then reads the recorded questions, messages
 * and texts. List and Of give out the same lists, so a test can choose an entry in the list the
 * editor filled. Queues are used up from the front, so answers must be queued in the order their
 * questions will come. Calls with nothing to remember, such as the cursor and menu ones, do
 * nothing.
 */
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/control_ids.h"
#include "editor/view.h"
#include "platform/dos/ascii_case.h"

// A view without a window for the editor's tables: lists that keep their entries as the
// window's do, controls that remember their state, and questions answered from queues (Yes when
// nothing is queued), every question and message recorded in order.
class RecordingList final : public editor::ListView {
  public:
    // The selection goes with the entries, since it is an index into them.
    void Empty() override {
        entries_.clear();
        selection_ = -1;
    }
    // Counts on the list being in order already, as upper_bound searches it by halves. The
    // selection is an index and does not move with the insertions.
    void AddAll(std::vector<std::string> entries) override {
        for (std::string& entry : entries) {
            // After every entry equal to it, in case-insensitive order.
            const auto at = std::upper_bound(
                entries_.begin(), entries_.end(), entry, [](const std::string& a, const auto& b) {
                    // Comparing upper-case copies makes "com1" and "COM1" equal: adding "b" to A,
                    // B, C puts it at index 2, after "B".
                    return platform::dos::AsciiUpperCopy(a) < platform::dos::AsciiUpperCopy(b);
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
    // An index past the end selects nothing. A negative one is kept as given, so -1 clears the
    // selection.
    void SelectIndex(int index) override { selection_ = index < Count() ? index : -1; }
    int Selection() const override { return selection_; }
    // A negative index turns into a huge size_t, so at() throws for it as for one past the end.
    // The view returned points into the list and lasts until the entries change.
    std::string_view Entry(int index) const override {
        return entries_.at(static_cast<std::size_t>(index));
    }
    // Selects the first match, ignoring ASCII case. Without a match the old selection stays and -1
    // comes back.
    int SelectEntry(std::string_view text) override {
        for (int i = 0; i < Count(); ++i) {
            if (platform::dos::AsciiEqualIgnoreCase(entries_[static_cast<std::size_t>(i)], text)) {
                selection_ = i;
                return i;
            }
        }
        return -1;
    }
    // No case of these tables takes a choice back in a list.
    void ShowFormerChoice() override {}
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
    // -1 while nothing is selected.
    int selection_ = -1;
};

class RecordingView final : public editor::View {
  public:
    // --- What the test sets up --------------------------------------------------------------
    // The user types `bytes` into the new-value edit.
    void Type(std::string bytes) {
        typed_ = std::move(bytes);
        // Stays set until the editor itself puts a text into the new-value edit.
        edited_ = true;
    }
    // Used by Ask alone; the overwrite question does not draw on it.
    std::deque<editor::Answer> answers;
    std::deque<editor::FindRequest> finds;
    // A queued nullopt stands for a closed choice, the same as an empty queue.
    std::deque<std::optional<std::size_t>> choices;
    // Kept apart from answers because an empty queue means No here, not Yes.
    std::deque<editor::Answer> restoreAnswers;
    std::deque<profile::EntryText> newSections;
    std::deque<editor::TypedKey> newKeys;

    // --- What the editor showed -------------------------------------------------------------
    struct Asked {
        editor::Question question;
        std::string what;
    };
    // Questions and messages go to separate vectors, so their order relative to one another is not
    // kept.
    std::vector<Asked> asked;
    std::vector<editor::Message> messages;
    std::vector<std::vector<editor::FoundEntry>> hitLists;
    std::vector<editor::RestorePreview> previews;
    std::string left, right;  // the status line's texts last set
    // By control id, the last text set; an earlier one is overwritten.
    std::map<int, std::string> texts;

    // The ids must run without gaps from IDC_DRIVES: that id gives index 0, and IDC_DRIVES + 4 the
    // last list. Any id outside this range makes at() throw.
    RecordingList& Of(int id) {
        return lists_.at(static_cast<std::size_t>(id - editor::ids::IDC_DRIVES));
    }

    // --- editor::View -----------------------------------------------------------------------
    editor::ListView& List(int id) override { return Of(id); }
    void EnableControl(int, bool) override {}
    // Text the editor sets is not the user's typing, so it ends the edited state. What Type stored
    // is left in typed_.
    void SetControlText(int id, std::string_view bytes) override {
        texts[id] = std::string(bytes);
        if (id == editor::ids::IDC_NEWVALUE) {
            edited_ = false;
        }
    }
    void ShowPath(std::string_view) override {}
    void UpdateHelpButtons() override {}
    bool ValueEdited() const override { return edited_; }
    std::string EditedValue(std::string_view, std::size_t) const override { return typed_; }
    bool PasteIntoValue() override { return false; }
    // A status of some kind and a pair of texts replace one another: this empties the texts, and
    // SetStatusTexts resets the kind.
    void ShowStatus(editor::StatusKind kind, std::string_view) override {
        shown_ = kind;
        left.clear();
        right.clear();
    }
    void ShowCaution(std::string_view) override {}
    void SetStatusTexts(std::string_view l, std::string_view r) override {
        shown_.reset();
        left = l;
        right = r;
    }
    std::optional<editor::StatusKind> ShownStatus() const override { return shown_; }
    std::string StatusLeftText() const override { return left; }
    void PutUpWaitCursor() override {}
    void RestoreCursor() override {}
    void RebuildRecentMenu() override {}
    editor::Answer Ask(editor::Question question, std::string_view what) override {
        // Copied into a string, as the view passed in need not outlive the call.
        asked.push_back({question, std::string(what)});
        return Next(answers, editor::Answer::Yes);
    }
    void ShowMessage(editor::Message message) override { messages.push_back(message); }
    editor::Answer AskOverwrite(std::string_view, std::string_view, std::string_view) override {
        return editor::Answer::Yes;
    }
    // Recorded as a message, so a test finds a failed write in the same vector as the other
    // errors.
    void ShowWriteError(std::string_view, const platform::ini::WriteFailure&) override {
        messages.push_back(editor::ERR_WRITE_FAILED);
    }
    std::optional<profile::EntryText> AskNewSection(std::string_view) override {
        // An empty queue means the user cancelled, so it must be told apart here, before Next
        // would give its fallback entry.
        if (newSections.empty()) {
            return std::nullopt;
        }
        return Next(newSections, profile::EntryText{});
    }
    std::optional<editor::TypedKey> AskNewKey(const editor::KeyPrompt&) override {
        if (newKeys.empty()) {
            return std::nullopt;
        }
        return Next(newKeys, editor::TypedKey{});
    }
    std::optional<editor::FindRequest> AskFind(const editor::FindRequest&) override {
        if (finds.empty()) {
            return std::nullopt;
        }
        return Next(finds, editor::FindRequest{});
    }
    std::optional<std::size_t> ChooseFoundEntry(
        const std::vector<editor::FoundEntry>& hits) override {
        // Copied before the choice is taken, so the hits are on record even when nothing is
        // chosen.
        hitLists.push_back(hits);
        return Next(choices, std::optional<std::size_t>{});
    }
    editor::Answer ConfirmRestore(const editor::RestorePreview& preview) override {
        previews.push_back(preview);
        return Next(restoreAnswers, editor::Answer::No);
    }

  private:
    template <typename T>
    static T Next(std::deque<T>& queue, T otherwise) {
        if (queue.empty()) {
            return otherwise;
        }
        // Moved out first, because pop_front destroys the element that front() refers to.
        T first = std::move(queue.front());
        queue.pop_front();
        return first;
    }

    std::array<RecordingList, 5> lists_;
    bool edited_ = false;
    std::string typed_;
    std::optional<editor::StatusKind> shown_;
};
