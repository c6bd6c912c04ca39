#pragma once

#include <string_view>
#include <vector>

#include <QFont>
#include <QPoint>
#include <QSize>

namespace ui {

// Dialog layouts as the resources give them: places and sizes in dialog units, converted to
// pixels from the dialog font the way Windows did (x * average character width / 4,
// y * character height / 8).

enum class ControlKind {
    LeftText,           // left-aligned static text, one line
    CentredText,        // centred static text, one line
    WrappedText,        // left-aligned static text, word-wrapped
    Icon,               // icon resource named by `text` (":/icons/<text>.png"); size ignored
    Edit,               // one-line edit field with border, tab stop, horizontal scrolling
    PushButton,         // push button with tab stop
    DefaultPushButton,  // default push button with tab stop (Enter chooses it)
    GroupBox,           // group frame with a caption, no input
    CheckBox,           // automatic check box
    RadioButton,        // automatic radio button; exclusive within its group
};

struct ControlTemplate {
    ControlKind kind;
    int id;              // 0 for controls without an id (icons, group boxes)
    const char* text;    // shown text or placeholder; mnemonics with '&'
    int x, y, cx, cy;    // dialog units
    bool group = false;  // starts a group: a radio button here opens a new exclusive group
    // The resource's tab-stop bit. Edits and push buttons always take Tab; a check box takes it
    // only with this bit (the arrow keys reach the others of its group); a radio group follows
    // Qt's rule, Tab reaching its checked button.
    bool tabStop = false;
};

struct DialogTemplate {
    const char* name;                       // resource name, e.g. "DIALOG_ERRORMSG"
    const char* caption;                    // window title
    int cx, cy;                             // client size in dialog units
    std::vector<ControlTemplate> controls;  // resource order, which is the Tab order
};

// The program's templates by resource name (the message, lines and input dialogs); nullptr
// for a name the program does not hold.
const DialogTemplate* FindDialogTemplate(std::string_view name);

// The stand-in for "Helv" 8 points: Liberation Sans (Arial's metrics, the nearest installed face
// to MS Sans Serif) at 11 pixels. Its base units are 6 x 12 against the original's 6 x 13 at
// 96 dpi: the widths match, so every text fits its control as it did, and the dialogs come out
// a few pixels shorter. (DejaVu Sans, the fallback, gives 7 x 13 at the same size.)
QFont DialogFont();

// Dialog base units of `font`: the average width of the 52 letters, rounded as Windows rounds
// it, and the cell height.
QSize DialogBaseUnits(const QFont& font);

QPoint DialogUnitsToPixels(QPoint du, QSize baseUnits);
QSize DialogUnitsToPixels(QSize du, QSize baseUnits);

}  // namespace ui
