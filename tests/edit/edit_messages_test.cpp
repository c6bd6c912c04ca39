#include "edit/edit_messages.h"

#include <functional>

#include <gtest/gtest.h>

#include "support/gui/modal_answers.h"
#include "ui/status_bar.h"

namespace {

// A command refuses with an editing code or a numbered error, never with a status kind, a
// question or a bare number.
template <typename Code>
concept ShowsEditError = requires(QWidget* w, Code c) {
    edit::ShowEditError(w, c);
};
static_assert(ShowsEditError<edit::EditError> && ShowsEditError<ui::ErrorCode>);
static_assert(!ShowsEditError<ui::StatusKind> && !ShowsEditError<ui::QuestionCode> &&
              !ShowsEditError<int>);

TEST(EditMessages, EachCodeShowsTheTitleOfItsOwnTable) {
    struct Case {
        std::function<int(QWidget*)> show;
        const char* title;
    };
    const Case cases[] = {
        {[](QWidget* w) { return edit::ShowEditError(w, edit::ERR_WRITE_FAILED); },
         "Target .INI Write Error"},
        {[](QWidget* w) { return edit::ShowEditError(w, edit::ERR_SECTION_NAME); },
         "Section Creation Error"},
        {[](QWidget* w) { return edit::ShowEditError(w, edit::ERR_KEY_NAME); },
         "Keyname Creation Error"},
        {[](QWidget* w) { return edit::ShowEditError(w, edit::ERR_VALUE_REFUSED); },
         "Entry String/Value Error"},
        {[](QWidget* w) { return edit::ShowEditError(w, edit::ERR_KEY_UNWRITABLE); },
         "Keyname Save Error"},
        {[](QWidget* w) { return edit::ShowEditError(w, ui::ERR_DUP_KEY); },
         "Keyname Creation Error"},
        {[](QWidget* w) { return edit::ShowEditError(w, ui::ERR_PATH); }, "Target .INI Path Error"},
        // A number outside the editing table is undefined, even where the numbered errors have
        // one: the two tables do not share numbers.
        {[](QWidget* w) { return edit::ShowEditError(w, static_cast<edit::EditError>(3)); },
         "Undefined Error"},
        {[](QWidget* w) { return edit::ShowEditError(w, static_cast<edit::EditError>(25)); },
         "Undefined Error"},
    };
    for (const Case& c : cases) {
        ModalAnswers answers;
        answers.Answer(1);
        EXPECT_EQ(c.show(nullptr), 1);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].className, QStringLiteral("ui::MessageDialog"));
        EXPECT_EQ(answers.Shown()[0].texts.at(1001).toStdString(), c.title);
    }
}

}  // namespace
