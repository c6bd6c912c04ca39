#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QMenu>

#include "app/main_window.h"
#include "settings/program_settings.h"
#include "support/gui/main_window_fixture.h"
#include "support/gui/modal_answers.h"
#include "ui/text_codec.h"

// The real window on a prefix of its own. Every dialog must be answered through `answers`;
// one that comes up unexpected fails the test.
class BrowseTest : public MainWindowFixture {
  protected:
    BrowseTest() = default;
    explicit BrowseTest(TempPrefix::Options options) : MainWindowFixture(std::move(options)) {}

    std::string FullPath() { return Window().State().FullPath.str(); }

    std::array<std::string, 4> Slots() const {
        std::array<std::string, 4> paths;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            paths[k] = settings::RecentPaths[k].str();
        }
        return paths;
    }

    // The File menu below its restore item and separator, as "text=command", separators as
    // "-": the part the recent paths rebuild.
    std::vector<std::string> FileMenuItems() {
        std::vector<std::string> items;
        const QList<QAction*> actions = Window().FileMenu().actions();
        EXPECT_GE(actions.size(), 2);
        if (actions.size() < 2) {
            return items;
        }
        EXPECT_EQ(actions[0]->data().toInt(), app::ids::CM_RESTORE_BACKUP);
        EXPECT_TRUE(actions[1]->isSeparator());
        for (QAction* action : actions.mid(2)) {
            if (action->isSeparator()) {
                items.emplace_back("-");
            } else {
                items.push_back(ui::DisplayToBytes(action->text()) + "=" +
                                std::to_string(action->data().toInt()));
            }
        }
        return items;
    }

    static std::string TitleLine(const ModalAnswers::Dialog& dialog) {
        const auto it = dialog.texts.find(1001);
        return it == dialog.texts.end() ? std::string() : it->second.toStdString();
    }

    ModalAnswers answers;
};
