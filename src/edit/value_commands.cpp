// Save, restore and paste of the value shown for the chosen key.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <string>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "app/value_edit.h"
#include "edit/edit_messages.h"
#include "edit/edit_steps.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_text.h"
#include "profile/file_utils.h"
#include "profile/profile_target.h"
#include "services/broadcast.h"
#include "settings/program_settings.h"
#include "ui/lines_dialog.h"
#include "ui/message_dialog.h"
#include "ui/text_codec.h"
#include "ui/typing_limit.h"

namespace {

// A list's selection must exist and be non-empty for a save to know its target.
bool HasSelectedEntry(const app::DropDownList& list) {
    profile::EntryText scratch;
    return list.ReadSelection(scratch) >= 0 && !scratch.empty();
}

// Up to the first line break: a one-line edit control takes no more of a text.
QString FirstLine(QString text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0) {
        text.truncate(end);
    }
    return text;
}

bool IsUtf8(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text =
        utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !utf8.hasError();
}

// The bytes of the edited text, at most `capacity`. A value that is no UTF-8 is shown as
// Windows-1252; its edit keeps that encoding, so the characters the user did not touch keep
// their bytes, as long as every character still has a byte there and the result shows the
// same way again when it is read back. Otherwise the text is UTF-8, as typed text is.
std::string EditedBytes(const QString& text, std::string_view shown, std::size_t capacity) {
    if (!IsUtf8(shown)) {
        if (std::optional<std::string> bytes = ui::DisplayToWindows1252(text)) {
            bytes->resize(std::min(bytes->size(), capacity));
            if (!IsUtf8(*bytes)) {
                return *bytes;
            }
        }
    }
    return std::string(ui::CutUtf8(ui::DisplayToBytes(text), capacity));
}

}  // namespace

void app::MainWindow::SaveValue() {
    app::EditorState& state = State();
    state.Proceed = true;
    if (!profile::FileExists(state.FullPath)) {
        return;
    }
    if (!edit::PassesAttributeChecks(*this)) {
        return;
    }
    if (state.Section.empty() || !HasSelectedEntry(List(app::ids::IDC_SECTIONS))) {
        return;
    }
    if (state.Key.empty() || !HasSelectedEntry(List(app::ids::IDC_KEYS))) {
        return;
    }
    // A name or value held cut is never written back: the rest of it would be lost.
    if (state.EntryCut) {
        return;
    }

    QLineEdit& edit = NewValueEdit();
    const bool modified = edit.isModified();
    if (modified) {
        // A key the file holds under a name no write can make ("[x" of "[x=1"): a report of
        // its own, neither a failed write nor a name the user typed.
        if (!platform::ini::IsWritableKeyName(state.Key)) {
            edit::ShowEditError(this, edit::ERR_KEY_UNWRITABLE);
            return;
        }
        // NewValue is what the program last put into the edit or took from it.
        state.NewValue =
            EditedBytes(edit.text(), state.NewValue, decltype(state.NewValue)::kCapacity);
        if (!platform::ini::IsWritableValue(state.NewValue)) {
            // The edit keeps what was typed, so it can be put right.
            edit::ShowEditError(this, edit::ERR_VALUE_REFUSED);
            return;
        }
    }

    if (settings::Settings.ConfirmOnEntrySave > 0 &&
        !edit::Confirmed(*this, &ui::ConfirmSave, state.FileName)) {
        return;
    }
    if (!edit::BackedUpOrAllowed(*this)) {
        return;
    }

    // An untouched value is the one read when the key was loaded: writing it back could only
    // cut a value longer than the field, or undo what another program wrote since.
    profile::WriteResult written;
    if (modified) {
        written = profile::SaveValueTo(state.FullPath, state.Section, state.Key, state.NewValue);
    } else if (profile::UsesWinIniFunctions(state.FullPath)) {
        // Still a save of WIN.INI: the other programs are told as after any other.
        services::BroadcastWinIniChange(state.Section);
        if (platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(state.Section),
                                                "fonts")) {
            services::BroadcastFontChange();
        }
    }
    LoadValue();
    UpdateValueButtons();
    if (!written) {
        edit::ShowWriteError(this, state.FullPath, written.failure);
    }
}

void app::MainWindow::RestoreValue() {
    app::EditorState& state = State();
    state.NewValue = state.OriginalValue.view();
    SetControlText(app::ids::IDC_NEWVALUE, state.NewValue);
}

void app::MainWindow::PasteValue() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (clip == nullptr || !clip->hasText() || clip->text().isEmpty()) {
        ui::ShowError(this, ui::ERR_CLIPBOARD_EMPTY);
        return;
    }
    QLineEdit& edit = NewValueEdit();
    const QString line = FirstLine(clip->text());
    // As much as the typing limit leaves room for, in bytes of the stored text and whole
    // characters, the selection being replaced.
    qsizetype room = app::ValueEdit::kTypedLimit - (ui::TypingLimit::Bytes(edit.text()) -
                                                    ui::TypingLimit::Bytes(edit.selectedText()));
    qsizetype fits = 0;
    while (fits < line.size()) {
        const qsizetype units = line[fits].isHighSurrogate() && fits + 1 < line.size() ? 2 : 1;
        const qsizetype bytes = ui::TypingLimit::Bytes(QStringView(line).mid(fits, units));
        if (bytes > room) {
            break;
        }
        room -= bytes;
        fits += units;
    }
    if (fits > 0) {
        edit.insert(line.left(fits));  // sets the modified flag
    }
}
