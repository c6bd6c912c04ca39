// The dialog resources of the message, lines and input dialogs.
#include <array>
#include <string_view>

#include "ui/dialog_template.h"

namespace ui {

namespace {

using K = ControlKind;

// The message field is `lines` text lines of 9 dialog units high; the buttons follow it.
std::vector<ControlTemplate> MessageControls(std::vector<ControlTemplate> buttons, int lines = 4) {
    // The texts are placeholders that MessageDialog::SetupDialog replaces through ids 1001 and
    // 1002. The title ends at x 164, short of the icon at 167, and four message lines end at y 73,
    // above the buttons at 77 or 78.
    std::vector<ControlTemplate> controls = {
        {K::Icon, 0, "ICON_10", 167, 9, 0, 0},
        {K::LeftText, 1001, "Line 1", 11, 15, 153, 9},
        {K::WrappedText, 1002, "Line 2 (Multiline)", 11, 37, 173, 9 * lines},
    };
    // Buttons go in after the texts in the order given, which becomes their Tab order.
    for (ControlTemplate& button : buttons) {
        // Button places are written for a four-line message. Nine lines move them down 9 * 5 = 45
        // units, from 77 to 122, so the template's height has to grow alike, from 107 to 152. The
        // vector is the function's own copy, so the shared buttons below keep their places.
        button.y += 9 * (lines - 4);
        controls.push_back(button);
    }
    return controls;
}

// Built on the first call and kept for the rest of the run, which keeps pointers into it valid.
// The size 10 is written twice and must match the number of entries: one entry too many does not
// compile, and one too few leaves a last template with a null name, which FindDialogTemplate
// cannot compare.
const std::array<DialogTemplate, 10>& Templates() {
    // Buttons shared between templates. The id is what the dialog answers when the button closes
    // it, so NO and CANCEL, both 2, look the same to a caller.
    static const ControlTemplate yes{K::DefaultPushButton, 1, "&YES", 11, 77, 84, 17};
    static const ControlTemplate no{K::PushButton, 2, "&NO", 101, 77, 83, 17};
    static const ControlTemplate cancel{K::PushButton, 2, "&CANCEL", 101, 77, 83, 17};
    static const std::array<DialogTemplate, 10> templates = {{
        {"DIALOG_ERRORMSG", "INI Quintell", 194, 107,
         MessageControls({{K::DefaultPushButton, 1, "&OK", 11, 78, 174, 17}})},
        {"DIALOG_ERRORMSG_YESNO", "INI Quintell", 194, 107, MessageControls({yes, no})},
        {"DIALOG_ERRORMSG_RETRYCANCEL", "INI Quintell", 194, 107,
         MessageControls({{K::DefaultPushButton, 1, "&RETRY", 11, 77, 84, 17}, cancel})},
        // A question about a typed value: NO (id 3) drops it, CANCEL (id 2, Escape) keeps it.
        {"DIALOG_ERRORMSG_YESNOCANCEL", "INI Quintell", 194, 107,
         MessageControls({{K::DefaultPushButton, 1, "&YES", 11, 77, 54, 17},
                          {K::PushButton, 3, "&NO", 71, 77, 54, 17},
                          {K::PushButton, 2, "&CANCEL", 131, 77, 53, 17}})},
        // Yes or no with room for a key's values and a file's path: nine lines of message.
        {"DIALOG_ERRORMSG_YESNO_LONG", "INI Quintell", 194, 152, MessageControls({yes, no}, 9)},
        {"DIALOG_CONFIRM_ENTRY",
         "INI Quintell Confirmation",
         263,
         74,
         {
             {K::WrappedText, 1001, "Line 1", 11, 15, 215, 25},
             {K::Icon, 0, "ICON_10", 233, 13, 0, 0},
             {K::DefaultPushButton, 1, "&OK", 11, 44, 116, 17},
             {K::PushButton, 2, "&CANCEL CHANGE", 135, 44, 116, 17},
         }},
        {"DIALOG_CONFIRM",
         "INI Quintell",
         180,
         75,
         {
             {K::CentredText, 1001, "Line 1", 11, 15, 159, 9},
             {K::CentredText, 1002, "Line 2", 11, 27, 159, 9},
             {K::PushButton, 1, "&YES", 11, 45, 76, 17},
             {K::PushButton, 2, "&NO", 93, 45, 76, 17},
         }},
        {"DIALOG_ABOUT",
         "About INI Quintell",
         167,
         106,
         {
             {K::Icon, 0, "ICON_1", 137, 14, 0, 0},
             {K::LeftText, 1001, "Line 1", 11, 15, 124, 9},
             {K::LeftText, 1002, "Line 2", 11, 27, 124, 9},
             {K::CentredText, 1003, "Line 3", 11, 44, 144, 9},
             {K::CentredText, 1004, "Line 4", 11, 57, 144, 9},
             {K::DefaultPushButton, 1, "&OK", 11, 76, 145, 17},
         }},
        {"DIALOG_NEWSECTION",
         "INI Quintell",
         272,
         77,
         {
             {K::LeftText, 1001, "Line 1", 11, 15, 250, 9},
             {K::Edit, 1002, "", 11, 27, 250, 12},
             {K::DefaultPushButton, 1, "&OK", 101, 47, 76, 17},
             {K::PushButton, 2, "&CANCEL", 185, 47, 76, 17},
         }},
        {"DIALOG_NEWKEY",
         "INI Quintell",
         272,
         133,
         {
             {K::LeftText, 1001, "Line 1", 11, 15, 250, 9},
             {K::LeftText, 1002, "Line 2", 11, 27, 250, 9},
             {K::LeftText, 1003, "Line 3", 11, 42, 250, 9},
             {K::Edit, 1005, "", 11, 54, 250, 12},
             {K::LeftText, 1004, "Line 4", 11, 71, 250, 9},
             {K::Edit, 1006, "", 11, 83, 250, 12},
             {K::DefaultPushButton, 1, "&OK", 101, 103, 76, 17},
             {K::PushButton, 2, "&CANCEL", 185, 103, 76, 17},
         }},
    }};
    return templates;
}

}  // namespace

// Compares the whole name, case included, and returns a pointer into the static table, which the
// caller must not delete. The dialog constructors pass the result on to DialogBase unchecked,
// nullptr included.
const DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (const DialogTemplate& t : Templates()) {
        if (name == t.name) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace ui
