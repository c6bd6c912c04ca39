/*
 * Carries out the editor's requests on the main window and its dialogs, and translates what comes
 * back into the editor's own types. Calls on a list go through an adapter that fetches the
 * drop-down list from the window by id each time. Status kinds and messages cross over as plain
 * numbers, which is why the assertions below must hold. Dialogs block until answered: a closing id
 * of 1 becomes Yes or a filled optional, another id No or an empty one.
 */
#include "app/editor_view.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/edit_dialogs.h"
#include "app/main_window.h"
#include "app/value_edit.h"
#include "edit/edit_messages.h"
#include "profile/file_utils.h"
#include "settings/program_settings.h"
#include "ui/input_dialog.h"
#include "ui/lines_dialog.h"
#include "ui/message_dialog.h"
#include "ui/status_bar.h"
#include "ui/text_codec.h"
#include "ui/typing_limit.h"
#include "ui/value_questions.h"

namespace app {

namespace {

// The editor's kinds, messages and questions carry the numbers of the window's own.
static_assert(static_cast<int>(editor::STATUS_READY) == static_cast<int>(ui::STATUS_READY));
// ShowStatus and ShownStatus cast between the two enums without a table, so a kind whose number
// differed would show as another kind.
static_assert(static_cast<int>(editor::STATUS_PROCESSING) ==
              static_cast<int>(ui::STATUS_PROCESSING));
static_assert(static_cast<int>(editor::STATUS_PENDING) == static_cast<int>(ui::STATUS_PENDING));
static_assert(static_cast<int>(editor::STATUS_CAUTION_MARK) ==
              static_cast<int>(ui::STATUS_CAUTION_MARK));
static_assert(static_cast<int>(editor::STATUS_DUPLICATE_SECTION) ==
              static_cast<int>(ui::STATUS_DUPLICATE_SECTION));
static_assert(static_cast<int>(editor::STATUS_DUPLICATE_KEY) ==
              static_cast<int>(ui::STATUS_DUPLICATE_KEY));
// ShowMessage casts these numbers straight to ui::ErrorCode.
static_assert(static_cast<int>(editor::ERR_PATH) == static_cast<int>(ui::ERR_PATH));
static_assert(static_cast<int>(editor::ERR_CLIPBOARD_EMPTY) ==
              static_cast<int>(ui::ERR_CLIPBOARD_EMPTY));
// This number is also the border in ShowMessage: from here up a message belongs to
// edit::EditError, below it to ui::ErrorCode.
static_assert(static_cast<int>(editor::ERR_WRITE_FAILED) ==
              static_cast<int>(edit::ERR_WRITE_FAILED));
static_assert(static_cast<int>(editor::ERR_VALUE_REFUSED) ==
              static_cast<int>(edit::ERR_VALUE_REFUSED));
static_assert(static_cast<int>(editor::ERR_KEY_UNWRITABLE) ==
              static_cast<int>(edit::ERR_KEY_UNWRITABLE));

// Wider than this, the path is shortened to its first and last directories.
constexpr int kPathDisplayWidth = 340;

// Up to the first line break: a one-line edit control takes no more of a text.
QString FirstLine(QString text) {
    // Either character ends the line, so "a\r\nb" gives "a", and a text that starts with a break
    // gives an empty line.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0) {
        text.truncate(end);
    }
    return text;
}

// Escape and the cancel button count as No too. Cancel is never given, so a question with three
// outcomes needs its own mapping, as ASK_DISCARD has in Ask.
editor::Answer AnswerOf(int closingId) {
    return closingId == 1 ? editor::Answer::Yes : editor::Answer::No;
}

}  // namespace

void ListAdapter::Empty() {
    window_.List(id_).Empty();
}

void ListAdapter::AddAll(std::vector<std::string> entries) {
    window_.List(id_).AddAll(std::move(entries));
}

void ListAdapter::AppendAll(std::vector<std::string> entries) {
    window_.List(id_).AppendAll(std::move(entries));
}

void ListAdapter::AddShared(profile::NameList entries) {
    window_.List(id_).AddShared(std::move(entries));
}

int ListAdapter::Count() const {
    return window_.List(id_).Count();
}

void ListAdapter::SelectIndex(int index) {
    window_.List(id_).SelectIndex(index);
}

int ListAdapter::Selection() const {
    return window_.List(id_).Selection();
}

std::string_view ListAdapter::Entry(int index) const {
    return window_.List(id_).Entry(index);
}

int ListAdapter::SelectEntry(std::string_view text) {
    return window_.List(id_).SelectEntry(text);
}

// The former choice can be -1, which clears the selection. Selecting from code does not emit
// activated(), so putting the old entry back does not run the list's handler again.
void ListAdapter::ShowFormerChoice() {
    DropDownList& list = window_.List(id_);
    list.SelectIndex(list.FormerChoice());
}

// The adapters store just the window and an id, so no list is touched here. Their order has to be
// that of the ids, since List computes the position from the id.
EditorView::EditorView(MainWindow& window)
    : window_(window),
      lists_{ListAdapter(window, ids::IDC_DRIVES), ListAdapter(window, ids::IDC_DIRS),
             ListAdapter(window, ids::IDC_FILES), ListAdapter(window, ids::IDC_SECTIONS),
             ListAdapter(window, ids::IDC_KEYS)} {}

// IDC_DRIVES gives position 0. An id past the fifth list makes at() throw, and so does one below
// IDC_DRIVES, as the negative difference becomes a huge unsigned number.
editor::ListView& EditorView::List(int id) {
    return lists_.at(static_cast<std::size_t>(id - ids::IDC_DRIVES));
}

void EditorView::EnableControl(int id, bool enabled) {
    window_.EnableControl(id, enabled);
}

void EditorView::SetControlText(int id, std::string_view bytes) {
    window_.SetControlText(id, bytes);
}

// Shortens a copy for display; the caller's path stays whole.
void EditorView::ShowPath(std::string_view path) {
    std::string text(path);
    // Measured in the display font FontStyle chooses, or the window's own font when it
    // chooses none; a later change of FontStyle shows with the next change of position.
    const QFont* displayFont = window_.DisplayFont(settings::Settings.FontStyle);
    const QFontMetrics metrics(displayFont != nullptr ? *displayFont : window_.font());
    // The width is taken from the converted text, as that is what appears on screen. A path of
    // exactly 340 pixels is still shown in full, and a shortened one is not measured again.
    if (metrics.horizontalAdvance(ui::BytesToDisplay(text)) > kPathDisplayWidth) {
        text = profile::ShortenPath(text);
    }
    window_.SetControlText(ids::IDC_PATH, text);
}

void EditorView::UpdateHelpButtons() {
    window_.UpdateHelpButtons();
}

// QLineEdit sets this flag on typing and on insert(), and clears it in setText(), so it tells the
// user's changes from a value filled in that way.
bool EditorView::ValueEdited() const {
    return window_.NewValueEdit().isModified();
}

std::string EditorView::EditedValue(std::string_view shown, std::size_t capacity) const {
    return ui::EditedBytes(window_.NewValueEdit().text(), shown, capacity);
}

// The result says whether the clipboard held text, not whether the value changed: it is true as
// well when the first line is empty or no character fits.
bool EditorView::PasteIntoValue() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (clip == nullptr || !clip->hasText() || clip->text().isEmpty()) {
        return false;
    }
    QLineEdit& edit = window_.NewValueEdit();
    const QString line = FirstLine(clip->text());
    // As much as the typing limit leaves room for, in bytes of the stored text and whole
    // characters, the selection being replaced.
    qsizetype room = ValueEdit::kTypedLimit - (ui::TypingLimit::Bytes(edit.text()) -
                                               ui::TypingLimit::Bytes(edit.selectedText()));
    // Counts the UTF-16 units that fit, one character at a time. With room for 3 bytes and
    // characters of one byte each, "abcd" stops at 3 and "abc" goes in.
    qsizetype fits = 0;
    while (fits < line.size()) {
        // A surrogate pair is measured and taken as one, so the cut never leaves half a character;
        // a high surrogate at the very end counts as a single unit.
        const qsizetype units = line[fits].isHighSurrogate() && fits + 1 < line.size() ? 2 : 1;
        const qsizetype bytes = ui::TypingLimit::Bytes(QStringView(line).mid(fits, units));
        // Stops at the first character too large for the room instead of trying later ones, so
        // what is pasted is an unbroken beginning of the line.
        if (bytes > room) {
            break;
        }
        room -= bytes;
        fits += units;
    }
    // insert() deletes the selection even for an empty text, so it is skipped when nothing fits,
    // and the selected part of the value survives.
    if (fits > 0) {
        edit.insert(line.left(fits));  // sets the modified flag
    }
    return true;
}

void EditorView::ShowStatus(editor::StatusKind kind, std::string_view what) {
    window_.Status().ShowStatus(static_cast<ui::StatusKind>(kind), what);
}

void EditorView::ShowCaution(std::string_view fileName) {
    window_.Status().ShowCaution(fileName);
}

void EditorView::SetStatusTexts(std::string_view left, std::string_view right) {
    window_.Status().SetStatusTexts(left, right);
}

std::optional<editor::StatusKind> EditorView::ShownStatus() const {
    const std::optional<ui::StatusKind> shown = window_.Status().ShownKind();
    if (!shown) {
        return std::nullopt;
    }
    return static_cast<editor::StatusKind>(*shown);
}

std::string EditorView::StatusLeftText() const {
    return window_.Status().LeftText();
}

void EditorView::PutUpWaitCursor() {
    window_.PutUpWaitCursor();
}

void EditorView::RestoreCursor() {
    window_.RestoreCursor();
}

void EditorView::RebuildRecentMenu() {
    window_.RebuildRecentMenu();
}

// Reduces the different results of the dialogs to one answer; what is the text or name that a
// question mentions, and the backup and disk questions do not use it.
editor::Answer EditorView::Ask(editor::Question question, std::string_view what) {
    switch (question) {
        case editor::ASK_BACKUP_FAILED:
            return AnswerOf(ui::AskYesNo(&window_, ui::ASK_BACKUP_FAILED));
        case editor::ASK_DISK_RETRY:
            return AnswerOf(ui::AskRetryCancel(&window_, ui::ASK_DISK_RETRY));
        case editor::ASK_SAVE:
            return AnswerOf(ui::ConfirmSave(&window_, what));
        case editor::ASK_DELETE_SECTION:
            return AnswerOf(ui::ConfirmDeleteSection(&window_, what));
        case editor::ASK_DELETE_KEY:
            return AnswerOf(ui::ConfirmDeleteKey(&window_, what));
        // The one question here that keeps Cancel apart from No.
        case editor::ASK_DISCARD:
            switch (ui::AskSaveChanged(&window_, what)) {
                case ui::ValueAnswer::Yes:
                    return editor::Answer::Yes;
                case ui::ValueAnswer::No:
                    return editor::Answer::No;
                case ui::ValueAnswer::Cancel:
                    return editor::Answer::Cancel;
            }
            return editor::Answer::Cancel;
        case editor::ASK_UNDO:
        case editor::ASK_REDO:
            return AnswerOf(ConfirmUndo(&window_, question == editor::ASK_UNDO, what));
    }
    // A question without a case above counts as refused.
    return editor::Answer::No;
}

void EditorView::ShowMessage(editor::Message message) {
    // Has a dialog of its own and must be taken out before the split by number below, which would
    // pass it on as an ordinary error code.
    if (message == editor::ERR_UNDO_CHANGED) {
        ShowUndoRefused(&window_);
        return;
    }
    const auto number = static_cast<std::uint16_t>(message);
    if (number >= static_cast<std::uint16_t>(edit::ERR_WRITE_FAILED)) {
        edit::ShowEditError(&window_, static_cast<edit::EditError>(number));
    } else {
        ui::ShowError(&window_, static_cast<ui::ErrorCode>(number));
    }
}

void EditorView::ShowWriteError(std::string_view fullPath,
                                const platform::ini::WriteFailure& failure) {
    edit::ShowWriteError(&window_, fullPath, failure);
}

// An empty optional means the dialog was left without OK; the name is passed on without being
// checked here.
std::optional<profile::EntryText> EditorView::AskNewSection(std::string_view line1) {
    ui::SectionInput input;
    input.line1 = line1;
    if (ui::AskNewSection(&window_, input) != 1) {
        return std::nullopt;
    }
    return input.name;
}

std::optional<editor::TypedKey> EditorView::AskNewKey(const editor::KeyPrompt& prompt) {
    ui::KeyInput input;
    input.line1 = prompt.line1;
    input.line2 = prompt.line2;
    input.line3 = prompt.line3;
    input.line4 = prompt.line4;
    if (ui::AskNewKey(&window_, input) != 1) {
        return std::nullopt;
    }
    return editor::TypedKey{input.key, input.value};
}

// The dialog can also answer Cancel, which counts as No: only a plain Yes lets the overwrite go
// ahead.
editor::Answer EditorView::AskOverwrite(std::string_view key, std::string_view asRead,
                                        std::string_view onDisk) {
    return ui::AskOverwrite(&window_, key, asRead, onDisk) == ui::ValueAnswer::Yes
               ? editor::Answer::Yes
               : editor::Answer::No;
}

std::optional<editor::FindRequest> EditorView::AskFind(const editor::FindRequest& last) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function. The same holds for ConfirmRestore below.
    return app::AskFind(&window_, last);
}

std::optional<std::size_t> EditorView::ChooseFoundEntry(
    const std::vector<editor::FoundEntry>& hits) {
    return ChooseFound(&window_, hits);
}

editor::Answer EditorView::ConfirmRestore(const editor::RestorePreview& preview) {
    return AnswerOf(app::ConfirmRestore(&window_, preview));
}

}  // namespace app
