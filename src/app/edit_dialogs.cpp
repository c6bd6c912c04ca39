/*
 * Builds and runs the modal questions for undo, redo, find and restore, and hands their outcome
 * back as a closing id, a request or an index. Each function makes its dialog on the stack, fills
 * it, runs it through ui::ExecModal and reads the widgets afterwards, while the dialog still
 * exists. The hit list and the two text panes are not in the templates: they are added as children
 * of the dialog, in bands the templates leave free. Stored bytes are converted for display on the
 * way in, and a typed pattern is turned back into bytes on the way out.
 */
#include "app/edit_dialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "ui/dialog_base.h"
#include "ui/dialog_template.h"
#include "ui/lines_dialog.h"
#include "ui/message_dialog.h"
#include "ui/modal.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"

namespace app {

namespace {

using K = ui::ControlKind;

// AskFind looks the edit and the check box up by these ids and casts them to their widget classes,
// so id and kind have to change together with it. The closing id 1 of FIND is the one it accepts.
const ui::DialogTemplate kFindTemplate{
    "DIALOG_FIND",
    "Find",
    230,
    78,
    {
        {K::LeftText, 1001, "Find what (section, key or value):", 11, 9, 208, 9},
        {K::Edit, kFindText, "", 11, 20, 208, 12},
        {K::CheckBox, kFindEveryFile, "&Every .INI file of this directory", 11, 38, 208, 10, false,
         true},
        {K::DefaultPushButton, 1, "&FIND", 11, 55, 100, 17},
        {K::PushButton, 2, "&CANCEL", 119, 55, 100, 17},
    }};

// The list itself is placed over the empty band between the title and the buttons.
const ui::DialogTemplate kFoundTemplate{"DIALOG_FOUND",
                                        "Find in Directory",
                                        330,
                                        190,
                                        {
                                            {K::LeftText, 1001, "Hits", 11, 8, 308, 9},
                                            {K::DefaultPushButton, 1, "&OPEN", 11, 167, 100, 17},
                                            {K::PushButton, 2, "&CANCEL", 119, 167, 100, 17},
                                        }};

// The gaps between the rows hold the two panes ConfirmRestore adds: the first label ends at 28 + 9
// = 37 and its pane runs from 38 to 106, the second ends at 119 and its pane runs from 120 to 192,
// above the buttons at 197. NO is the default button, so the write has to be chosen.
const ui::DialogTemplate kRestoreTemplate{
    "DIALOG_RESTORE",
    "Restore from Backup",
    330,
    220,
    {
        {K::WrappedText, 1001, "Line 1", 11, 8, 308, 18},
        {K::LeftText, 1002, "Sections and keys:", 11, 28, 308, 9},
        {K::LeftText, 1003, "Lines:", 11, 110, 308, 9},
        {K::PushButton, 1, "&YES", 11, 197, 100, 17},
        {K::DefaultPushButton, 2, "&NO", 119, 197, 100, 17},
    }};

// Converts with the base units of the dialog itself, so a widget added by hand can be given in the
// same units as the template rows around it.
QRect Place(const ui::DialogBase& dialog, int x, int y, int cx, int cy) {
    return {ui::DialogUnitsToPixels(QPoint(x, y), dialog.BaseUnits()),
            ui::DialogUnitsToPixels(QSize(cx, cy), dialog.BaseUnits())};
}

// The dialog is the parent and deletes the view, so callers may ignore the result. The name serves
// both as object name and as the name a screen reader gives.
QPlainTextEdit* TextView(ui::DialogBase& dialog, const QString& name,
                         const std::vector<std::string>& lines, QRect place) {
    auto* view = new QPlainTextEdit(&dialog);
    view->setObjectName(name);
    view->setAccessibleName(name);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString text;
    // A line break follows each line, the last included, so a filled pane ends in an empty line
    // and an empty list leaves the pane empty.
    for (const std::string& line : lines) {
        text += ui::BytesToDisplay(line);
        text += QLatin1Char('\n');
    }
    view->setPlainText(text);
    view->setGeometry(place);
    return view;
}

}  // namespace

std::string ConfirmUndoText(bool undo, std::string_view what) {
    std::string text = undo ? "Ready to undo " : "Ready to redo ";
    text += what;
    text += ".  Awaiting user confirmation...";
    return text;
}

int ConfirmUndo(QWidget* parent, bool undo, std::string_view what) {
    ui::LinesDialog dialog(parent, "DIALOG_CONFIRM_ENTRY", 1);
    ui::LineText line;
    // The names inside what may be long, so the sentence is cut to the capacity of one dialog line
    // before it is stored there.
    line = ui::CutText(ConfirmUndoText(undo, what), ui::LineText::kCapacity);
    // The dialog gets the address of this local, which stays valid until ExecModal has returned.
    dialog.SetTransfer(&line);
    return ui::ExecModal(dialog);
}

void ShowUndoRefused(QWidget* parent) {
    ui::ShowErrorText(parent, "Undo Refused",
                      "The lines this change would put back have been changed since, by another "
                      "program.  Nothing was written.");
}

// Gives nothing on any close but FIND. The pattern is returned as typed, with no check here for an
// empty one.
std::optional<editor::FindRequest> AskFind(QWidget* parent, const editor::FindRequest& last) {
    ui::DialogBase dialog(parent, &kFindTemplate);
    auto* text = qobject_cast<QLineEdit*>(dialog.Control(kFindText));
    auto* every = qobject_cast<QCheckBox*>(dialog.Control(kFindEveryFile));
    // The cast gives null for a missing control as well as for one of another class; the question
    // then counts as cancelled without being shown.
    if (text == nullptr || every == nullptr) {
        return std::nullopt;
    }
    text->setText(ui::BytesToDisplay(last.pattern));
    // With the last pattern selected, typing replaces it and FIND alone repeats it.
    text->selectAll();
    every->setChecked(last.everyFile);
    if (ui::ExecModal(dialog) != 1) {
        return std::nullopt;
    }
    return editor::FindRequest{ui::DisplayToBytes(text->text()), every->isChecked()};
}

// The returned index is valid for hits because the rows are added in its order and sorting is
// never turned on for the list.
std::optional<std::size_t> ChooseFound(QWidget* parent,
                                       const std::vector<editor::FoundEntry>& hits) {
    ui::DialogBase dialog(parent, &kFoundTemplate);
    if (auto* title = qobject_cast<QLabel*>(dialog.Control(1001))) {
        title->setText(hits.size() == 1
                           ? QStringLiteral("1 entry holds the text:")
                           : QStringLiteral("%1 entries hold the text:").arg(hits.size()));
    }
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("hits"));
    list->setAccessibleName(QStringLiteral("Hits"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Section"), QStringLiteral("Key"),
                           QStringLiteral("Value")});
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(hits.size()));
    for (const editor::FoundEntry& hit : hits) {
        items.push_back(new QTreeWidgetItem(
            QStringList{ui::BytesToDisplay(hit.file), ui::BytesToDisplay(hit.section),
                        ui::BytesToDisplay(hit.key), ui::BytesToDisplay(hit.value)}));
    }
    // The items are made without a parent and added in one call; from here the list owns them.
    list->addTopLevelItems(items);
    // Without hits the item is null and nothing becomes current, which the check after the dialog
    // turns into no choice.
    list->setCurrentItem(list->topLevelItem(0));
    list->setGeometry(Place(dialog, 11, 19, 308, 142));
    // Activating a row closes the dialog with the id of OPEN, so both ways of choosing pass
    // through the same check below.
    QObject::connect(list, &QTreeWidget::itemActivated, &dialog,
                     [&dialog](QTreeWidgetItem*, int) { dialog.done(1); });
    list->setFocus();
    if (ui::ExecModal(dialog) != 1 || list->currentItem() == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(list->indexOfTopLevelItem(list->currentItem()));
}

// Returns the closing id unchanged; EditorView::ConfirmRestore takes 1 as consent and everything
// else as refusal.
int ConfirmRestore(QWidget* parent, const editor::RestorePreview& preview) {
    ui::DialogBase dialog(parent, &kRestoreTemplate);
    if (auto* line = qobject_cast<QLabel*>(dialog.Control(1001))) {
        line->setText(ui::BytesToDisplay("Ready to write " + preview.backupName + " over " +
                                         preview.fileName + ", which changes:"));
    }
    TextView(dialog, QStringLiteral("entries"), preview.entries, Place(dialog, 11, 38, 308, 68));
    TextView(dialog, QStringLiteral("lines"), preview.lines, Place(dialog, 11, 120, 308, 72));
    return ui::ExecModal(dialog);
}

}  // namespace app
