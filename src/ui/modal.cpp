#include "ui/modal.h"

#include <utility>

#include <QDialog>
#include <QGuiApplication>

#include "ui/dialog_base.h"

namespace ui {

namespace {

ModalHandler& Handler() {
    static ModalHandler handler;
    return handler;
}

}  // namespace

void SetModalHandler(ModalHandler handler) {
    Handler() = std::move(handler);
}

int ExecModal(QDialog& dialog) {
    if (auto* base = qobject_cast<DialogBase*>(&dialog); base != nullptr && !base->IsValid()) {
        return 2;  // a dialog that could not be made counts as cancelled
    }
    // Modal to its own window, not to the whole program: the help windows, which are windows
    // of their own, stay usable while a dialog waits.
    if (dialog.parentWidget() != nullptr) {
        dialog.setWindowModality(Qt::WindowModal);
    }
    if (Handler()) {
        // Copy: the handler may install another one while it runs.
        const ModalHandler handler = Handler();
        return handler(dialog);
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qFatal("modal dialog \"%s\" (%s) came up with nobody to answer it",
               qPrintable(dialog.windowTitle()), dialog.metaObject()->className());
    }
    const int result = dialog.exec();
    return result == 0 ? 2 : result;
}

}  // namespace ui
