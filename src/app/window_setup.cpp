// The two ends of the main window's life: the set-up before it is first shown, and the close
// query, move handler and destroy handler.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QSessionManager>

#include "app/client_area.h"
#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "profile/file_utils.h"
#include "profile/support_paths.h"
#include "services/broadcast.h"
#include "services/help_engine.h"
#include "services/screen.h"
#include "settings/program_settings.h"
#include "ui/bit_button.h"
#include "ui/lines_dialog.h"
#include "ui/status_bar.h"

namespace app {

namespace {

std::int16_t ToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

void MainWindow::SetupWindow() {
    // Every write may reach WIN.INI, whose change the other windows must hear of.
    services::InstallProfileBroadcaster();
    ComputeLayout();
    CreateFonts();
    profile::ComputeSupportPaths();
    if (!profile::FileExists(profile::SettingsPath)) {
        settings::WriteDefaultSettings();
    }
    settings::LoadSettings();
    State().FullPath = profile::WinIniPath;
    State().FileName = "WIN.INI";
    ApplyFont(settings::Settings.FontStyle);  // does nothing for a style that chooses no font
    PlaceWindow();
    status_->setGeometry(clientRect_.left + 10, clientRect_.bottom - 30, clientRect_.right - 20,
                         20);
    status_->ShowStatus(ui::STATUS_READY);
    editor_.DisableEditing();
    RebuildRecentMenu();
    editor_.ShowStartDirectory();
    FollowOpenFile();
}

void MainWindow::PlaceWindow() {
    if (!services::CanPlaceWindows()) {
        return;  // the compositor places it; the stored position stays for another session
    }
    const bool centred = (settings::Settings.XPos == settings::POSITION_CENTRE &&
                          settings::Settings.YPos == settings::POSITION_CENTRE) ||
                         settings::Settings.XRes != screenWidth_ ||
                         settings::Settings.YRes != screenHeight_;
    if (centred) {
        // The client size, not the outer size; each half truncated on its own.
        move(screenWidth_ / 2 - clientRect_.right / 2, screenHeight_ / 2 - clientRect_.bottom / 2);
    } else {
        // As stored, even when that is partly or wholly off the screen.
        move(settings::Settings.XPos, settings::Settings.YPos);
    }
    // The placement counts as a move. A hidden window gets its move event only when shown, so
    // the handler runs here too.
    QMoveEvent moved(pos(), pos());
    moveEvent(&moved);
}

bool MainWindow::CloseQuery() {
    return RunCloseQuery(true);
}

bool MainWindow::RunCloseQuery(bool mayAsk) {
    // A typed value is asked about before the exit is.
    if (mayAsk && !editor_.MayDropValue()) {
        return false;
    }
    if (mayAsk && settings::Settings.ConfirmOnExit > 0 && ui::ConfirmExit(this) != 1) {
        return false;
    }
    editor_.PromoteRecentPath();
    const QSize screen = services::ScreenSize();
    if (screen.width() != settings::Settings.XRes || screen.height() != settings::Settings.YRes) {
        settings::Settings.XRes = ToInt16(screen.width());
        settings::Settings.YRes = ToInt16(screen.height());
    }
    settings::SaveSettings();
    return true;
}

void MainWindow::EndWithoutAsking() {
    if (destroyed_) {
        return;
    }
    KeepUnsavedValue();
    RunCloseQuery(false);
    DestroyHandler();
    close();
}

void MainWindow::CommitData(QSessionManager& manager) {
    if (destroyed_) {
        return;
    }
    // The desktop asks before the session ends. Without leave to interact, the question
    // cannot be put; the settings are saved all the same rather than lost.
    const bool mayAsk = manager.allowsInteraction();
    if (!RunCloseQuery(mayAsk)) {
        manager.cancel();
    }
    if (mayAsk) {
        manager.release();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (destroyed_) {
        event->accept();
        return;
    }
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    DestroyHandler();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (destroyed_) {
        return;
    }
    // While minimised, the position from before stays; so does it where the window cannot
    // know its place.
    if (!isMinimized() && services::CanPlaceWindows()) {
        const QRect outer = frameGeometry();
        settings::Settings.XPos = ToInt16(outer.left());
        settings::Settings.YPos = ToInt16(outer.top());
    }
    FocusFirstControl();
}

void MainWindow::FocusFirstControl() {
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused != this && isAncestorOf(focused)) {
        return;
    }
    QWidget* button = nullptr;
    for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
        if (!w->isEnabled() || !w->isVisibleTo(this) || !(w->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        if (auto* list = qobject_cast<app::DropDownList*>(w);
            list != nullptr && list->Count() > 0) {
            list->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (button == nullptr && qobject_cast<ui::BitButton*>(w) != nullptr) {
            button = w;
        }
    }
    if (button != nullptr) {
        button->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::KeepFocusOnAControl(QWidget* from) {
    const auto takesFocus = [this](const QWidget* w) {
        return w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus);
    };
    if (from == nullptr || from == this || !isAncestorOf(from)) {
        FocusFirstControl();
        return;
    }
    if (takesFocus(from)) {
        if (focusWidget() != from) {
            from->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // The controls in Tab order, from the first (Exit) to the last.
    std::vector<QWidget*> order;
    for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w)) {
            order.push_back(w);
        }
    }
    const auto at = std::find(order.begin(), order.end(), from);
    const auto next = std::find_if(at, order.end(), takesFocus);
    QWidget* to = next != order.end() ? *next : nullptr;
    // Past the last control the Tab order would wrap to Exit, where a Space would start the
    // exit question: the closest list before it takes the focus, where the user goes on
    // choosing, else the closest control before it.
    for (auto w = std::make_reverse_iterator(at); to == nullptr && w != order.rend(); ++w) {
        if (takesFocus(*w) && qobject_cast<DropDownList*>(*w) != nullptr) {
            to = *w;
        }
    }
    for (auto w = std::make_reverse_iterator(at); to == nullptr && w != order.rend(); ++w) {
        if (takesFocus(*w)) {
            to = *w;
        }
    }
    if (to != nullptr) {
        to->setFocus(Qt::TabFocusReason);
    } else {
        FocusFirstControl();
    }
}

void MainWindow::DestroyHandler() {
    services::WinHelp(this, profile::IniHelpPath.c_str(), services::HELP_QUIT, 0);
    services::WinHelp(this, profile::ProgramHelpPath.c_str(), services::HELP_QUIT, 0);
    // The fonts go; nothing may draw in them any more.
    for (auto& font : fonts_) {
        font.reset();
    }
    for (ui::BitButton*& button : buttons_) {
        delete button;
        button = nullptr;
    }
    destroyed_ = true;
    emit quitRequested();
}

}  // namespace app
