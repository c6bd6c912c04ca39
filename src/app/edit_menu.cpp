// The Edit menu (undo, redo, find) and the File menu's restore from the backup: each item
// enabled only while its command can act, checked whenever a menu opens and after every command.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/command_ids.h"
#include "app/main_window.h"

namespace app {

void MainWindow::CreateEditMenu(QMenuBar& bar) {
    // Placed first in the File menu: the recent paths and Exit are rebuilt below it.
    restoreAction_ = AddMenuCommand(*fileMenu_, QStringLiteral("Restore from &Backup..."),
                                    ids::CM_RESTORE_BACKUP);
    fileMenu_->addSeparator()->setData(-1);

    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    undoAction_ = AddMenuCommand(*edit, QStringLiteral("&Undo"), ids::CM_UNDO);
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = AddMenuCommand(*edit, QStringLiteral("&Redo"), ids::CM_REDO);
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator();
    findAction_ = AddMenuCommand(*edit, QStringLiteral("&Find..."), ids::CM_FIND);
    findAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findNextAction_ = AddMenuCommand(*edit, QStringLiteral("Find &Next"), ids::CM_FIND_NEXT);
    findNextAction_->setShortcut(QKeySequence(Qt::Key_F3));
    for (QAction* action : {undoAction_, redoAction_, findAction_, findNextAction_}) {
        // The keys work wherever the focus is in the window, the new-value edit included.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });
}

void MainWindow::UpdateEditMenu() {
    // Before the controls are made there is nothing to act on.
    if (undoAction_ == nullptr || lists_.back() == nullptr) {
        return;
    }
    undoAction_->setEnabled(editor_.CanUndo());
    redoAction_->setEnabled(editor_.CanRedo());
    findAction_->setEnabled(editor_.CanFind());
    findNextAction_->setEnabled(editor_.CanFindNext());
    restoreAction_->setEnabled(editor_.CanRestoreFromBackup());
}

}  // namespace app
