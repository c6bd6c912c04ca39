#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/write_failure.h"
#include "profile/fixed_text.h"
#include "profile/name_list.h"

// What the editor needs of its window: the five lists, the texts and controls it fills and
// enables, the status line, the wait cursor, the File menu and the help buttons, and the
// questions and messages it puts to the user. Controls are named by editor/control_ids.h.
namespace editor {

// The kinds of the status line, numbered as the window's status bar numbers them.
enum class StatusKind {
    STATUS_READY = 1,
    STATUS_PROCESSING = 2,  // `what`: what is being read
    STATUS_PENDING = 6,     // `what`: the file name
    STATUS_CAUTION_MARK = 21,
    STATUS_DUPLICATE_SECTION = 22,  // `what`: the section's name
    STATUS_DUPLICATE_KEY = 23,      // `what`: the key's name
};
using enum StatusKind;

// The messages with one OK button, numbered as the window's messages are.
enum class Message : std::uint16_t {
    ERR_PATH = 2,
    ERR_READ_ONLY = 3,
    ERR_NOT_ARCHIVE = 4,
    ERR_FORMAT = 5,
    ERR_DUP_SECTION = 6,
    ERR_DUP_KEY = 7,
    ERR_CLIPBOARD_EMPTY = 9,
    ERR_WRITE_FAILED = 20,
    ERR_SECTION_NAME = 21,
    ERR_KEY_NAME = 22,
    ERR_VALUE_REFUSED = 23,
    ERR_KEY_UNWRITABLE = 24,
    // An undo or redo refused: the lines it would put back changed since.
    ERR_UNDO_CHANGED = 25,
};
using enum Message;

// The questions. Each has the answers its dialog offers: Yes is the first button (YES, RETRY,
// OK), No the second (NO, CANCEL, CANCEL CHANGE, and Escape); Cancel is for a question with a
// third button.
enum class Question {
    ASK_BACKUP_FAILED,   // go on without a backup? Yes / No
    ASK_DISK_RETRY,      // the drive cannot be read: Retry (Yes) / Cancel (No)
    ASK_SAVE,            // `what`: the file name; OK (Yes) / Cancel change (No)
    ASK_DELETE_SECTION,  // `what`: the section name
    ASK_DELETE_KEY,      // `what`: the key name
    // `what`: the key name. A typed, unsaved value is about to be dropped: Yes saves it first,
    // No drops it, Cancel keeps it and the choice.
    ASK_DISCARD,
    ASK_UNDO,  // `what`: the write undone ("the save of Dev in [Ports]")
    ASK_REDO,  // `what`: the write made again
};
using enum Question;

enum class Answer { Yes, No, Cancel };

// The four lines above the two fields of the new-key question.
struct KeyPrompt {
    std::string line1, line2, line3, line4;
};
// What the user typed for a new key: each field whole up to the line limit.
struct TypedKey {
    profile::EntryText key;
    profile::EntryText value;
};

// What Find looks for: the text, and whether in every .INI file of the current directory
// instead of the open file alone.
struct FindRequest {
    std::string pattern;
    bool everyFile = false;
};
// One hit of a search of the directory.
struct FoundEntry {
    std::string file;  // name and extension
    std::string section, key, value;
};
// What a restore from the backup would change: the differences of sections and keys, and the
// lines that differ ("- " the file's, "+ " the backup's).
struct RestorePreview {
    std::string fileName, backupName;
    std::vector<std::string> entries;
    std::vector<std::string> lines;
};

// One of the five drop-down lists. Entries are bytes, kept exactly.
class ListView {
  public:
    virtual ~ListView() = default;
    virtual void Empty() = 0;  // every entry and the selection go
    // Each entry added in case-insensitive order (after every entry equal to it), resp. at the
    // end.
    virtual void AddAll(std::vector<std::string> entries) = 0;
    virtual void AppendAll(std::vector<std::string> entries) = 0;
    // As AddAll, with entries that stay views into the text the list shares; by value, so that
    // the list can keep the text.
    virtual void AddShared(
        profile::NameList entries) {  // NOLINT(performance-unnecessary-value-param)
        AddAll(entries.Strings());
    }
    virtual int Count() const = 0;
    virtual void SelectIndex(int index) = 0;  // -1 removes the selection
    virtual int Selection() const = 0;        // -1 with nothing selected
    virtual std::string_view Entry(int index) const = 0;
    // The first entry equal to `text` without regard to ASCII case is selected and its index
    // given; -1 when there is none, and the selection stays as it was.
    virtual int SelectEntry(std::string_view text) = 0;
    // Selects again the entry that was selected before the user's own last choice in this
    // list: the choice the user took back.
    virtual void ShowFormerChoice() = 0;

    // Copies the selected entry into field, cut to its capacity, and gives its index; with
    // nothing selected gives -1 and leaves field as it was.
    template <std::size_t N>
    int ReadSelection(profile::FixedText<N>& field) const {
        const int index = Selection();
        if (index >= 0) {
            field = Entry(index);
        }
        return index;
    }
};

class View {
  public:
    virtual ~View() = default;

    // --- Lists and controls ---------------------------------------------------------------
    virtual ListView& List(int id) = 0;  // IDC_DRIVES ... IDC_KEYS
    virtual void EnableControl(int id, bool enabled) = 0;
    // IDC_ORIGINAL or IDC_NEWVALUE; empty text clears. The new-value edit counts as not
    // edited afterwards.
    virtual void SetControlText(int id, std::string_view bytes) = 0;
    // The path display (IDC_PATH): `path`, shortened by profile::ShortenPath when it would not
    // fit its panel.
    virtual void ShowPath(std::string_view path) = 0;
    // The two help buttons, for the file and section now chosen.
    virtual void UpdateHelpButtons() = 0;

    // --- The new-value edit ---------------------------------------------------------------
    // Whether the user changed the text since the program last set it.
    virtual bool ValueEdited() const = 0;
    // The bytes of the edited text, at most `capacity`, given the bytes last shown in it: the
    // way back of the display rules (ui/text_codec.h).
    virtual std::string EditedValue(std::string_view shown, std::size_t capacity) const = 0;
    // Pastes the clipboard's first line into the edit as far as its limit allows; false, and
    // nothing changes, when the clipboard holds no text.
    virtual bool PasteIntoValue() = 0;

    // --- Status line ----------------------------------------------------------------------
    virtual void ShowStatus(StatusKind kind, std::string_view what = {}) = 0;
    // The caution for WIN.INI, SYSTEM.INI or BOOT.INI (name only, any case); nothing otherwise.
    virtual void ShowCaution(std::string_view fileName) = 0;
    virtual void SetStatusTexts(std::string_view left, std::string_view right) = 0;
    // The kind last shown by ShowStatus; none once texts were set otherwise.
    virtual std::optional<StatusKind> ShownStatus() const = 0;
    virtual std::string StatusLeftText() const = 0;

    // --- Cursor and menu ------------------------------------------------------------------
    virtual void PutUpWaitCursor() = 0;  // until RestoreCursor; a second call keeps the first
    virtual void RestoreCursor() = 0;
    // The File menu rebuilt from the recent paths of the settings.
    virtual void RebuildRecentMenu() = 0;

    // --- Questions and messages -----------------------------------------------------------
    virtual Answer Ask(Question question, std::string_view what = {}) = 0;
    virtual void ShowMessage(Message message) = 0;
    // ERR_WRITE_FAILED for a write to `fullPath` the profile functions could not make, with
    // the step and errno that failed it for whoever looks further.
    virtual void ShowWriteError(std::string_view fullPath,
                                const platform::ini::WriteFailure& failure) = 0;
    // The new-section question with its one line; the typed name, or nothing when cancelled.
    virtual std::optional<profile::EntryText> AskNewSection(std::string_view line1) = 0;
    virtual std::optional<TypedKey> AskNewKey(const KeyPrompt& prompt) = 0;
    // Before a save: the value of `key` on disk is no longer the one shown as read. Yes writes
    // over it, No leaves it.
    virtual Answer AskOverwrite(std::string_view key, std::string_view asRead,
                                std::string_view onDisk) = 0;

    // --- Find and restore -----------------------------------------------------------------
    // The find question, filled with the last request; nothing when cancelled.
    virtual std::optional<FindRequest> AskFind(const FindRequest& last) {
        (void)last;
        return std::nullopt;
    }
    // The hits of a directory search in a list; the index of the one chosen, or nothing.
    virtual std::optional<std::size_t> ChooseFoundEntry(const std::vector<FoundEntry>& hits) {
        (void)hits;
        return std::nullopt;
    }
    // The differences of a restore, then Yes (restore) or No.
    virtual Answer ConfirmRestore(const RestorePreview& preview) {
        (void)preview;
        return Answer::No;
    }
};

}  // namespace editor
