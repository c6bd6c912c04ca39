/*
 * Puts the main window behind the interfaces editor::View and editor::ListView, through which the
 * editor reaches controls, status bar and dialogs. EditorView holds one ListAdapter for each of
 * the five drop-down lists and hands them out by control id. Both classes refer to the same window
 * and keep no copy of what it shows, so each query reads the current state of the controls.
 */
#pragma once

#include <array>

#include "editor/view.h"

namespace app {

// The declaration is enough for the references held here; the bodies that use the window are in
// the source file, which includes its header.
class MainWindow;

// One of the window's drop-down lists as the editor sees it.
class ListAdapter final : public editor::ListView {
  public:
    // Looks nothing up yet, so an adapter can be made before the window has created its lists;
    // they must exist by the first call of another method.
    ListAdapter(MainWindow& window, int id) : window_(window), id_(id) {}

    void Empty() override;
    void AddAll(std::vector<std::string> entries) override;
    void AppendAll(std::vector<std::string> entries) override;
    void AddShared(profile::NameList entries) override;
    int Count() const override;
    void SelectIndex(int index) override;
    int Selection() const override;
    std::string_view Entry(int index) const override;
    int SelectEntry(std::string_view text) override;
    void ShowFormerChoice() override;

  private:
    // Not owned: the window has to outlive the adapter.
    MainWindow& window_;
    int id_;
};

// The main window as the editor's view: its controls, status bar, cursor, menu and dialogs.
class EditorView final : public editor::View {
  public:
    explicit EditorView(MainWindow& window);

    // The reference points into lists_ and stays valid as long as this view.
    editor::ListView& List(int id) override;
    void EnableControl(int id, bool enabled) override;
    void SetControlText(int id, std::string_view bytes) override;
    void ShowPath(std::string_view path) override;
    void UpdateHelpButtons() override;

    bool ValueEdited() const override;
    std::string EditedValue(std::string_view shown, std::size_t capacity) const override;
    bool PasteIntoValue() override;

    void ShowStatus(editor::StatusKind kind, std::string_view what) override;
    void ShowCaution(std::string_view fileName) override;
    void SetStatusTexts(std::string_view left, std::string_view right) override;
    std::optional<editor::StatusKind> ShownStatus() const override;
    std::string StatusLeftText() const override;

    void PutUpWaitCursor() override;
    void RestoreCursor() override;
    void RebuildRecentMenu() override;

    editor::Answer Ask(editor::Question question, std::string_view what) override;
    void ShowMessage(editor::Message message) override;
    void ShowWriteError(std::string_view fullPath,
                        const platform::ini::WriteFailure& failure) override;
    std::optional<profile::EntryText> AskNewSection(std::string_view line1) override;
    std::optional<editor::TypedKey> AskNewKey(const editor::KeyPrompt& prompt) override;
    editor::Answer AskOverwrite(std::string_view key, std::string_view asRead,
                                std::string_view onDisk) override;
    std::optional<editor::FindRequest> AskFind(const editor::FindRequest& last) override;
    std::optional<std::size_t> ChooseFoundEntry(
        const std::vector<editor::FoundEntry>& hits) override;
    editor::Answer ConfirmRestore(const editor::RestorePreview& preview) override;

  private:
    MainWindow& window_;
    // The position is the id minus IDC_DRIVES, so the five ids must be consecutive and a further
    // list needs a larger array and its own adapter in the constructor.
    std::array<ListAdapter, 5> lists_;  // IDC_DRIVES ... IDC_KEYS
};

}  // namespace app
