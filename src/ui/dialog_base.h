#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <QDialog>
#include <QRect>

#include "ui/dialog_template.h"

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

namespace ui {

// The look every dialog of the program shares: built from a template, centred on the screen by
// its client size when it is set up, light grey with black text drawn straight on the grey
// (edit fields stay white), and a one-pixel raised edge painted on the client area's border.
//
// Buttons close the dialog with their id; Escape closes it with 2; Enter chooses the focused
// push button, else the default one. Closing with 1 transfers the controls' data back
// (TransferOut); any other id transfers nothing.
//
// Keys as the dialog manager had them: while the focus is not in an edit field, a button's
// mnemonic letter alone presses it (N in a yes/no question), as Alt with the letter does (a
// letter two controls share moves the focus between them instead); a
// check box without a tab stop is reached by the arrow keys from the others of its group. In a
// dialog whose template has no default push button, no button is drawn as the default, not
// even the focused one.
//
// F1 opens the program's help at the dialog's topic (SetHelpTopic; the contents without one)
// through the handler the window installs (SetDialogHelpHandler); the help window stays usable
// while the dialog waits.
class DialogBase : public QDialog {
    Q_OBJECT

  public:
    // A null template (a resource the program does not hold) makes an empty dialog that
    // ExecModal answers with 2 without showing it.
    DialogBase(QWidget* parent, const ui::DialogTemplate* tmpl);
    ~DialogBase() override;

    bool IsValid() const { return valid_; }

    // The control with this template id, or nullptr.
    QWidget* Control(int id) const;
    // The shown text of the control with this id (label, edit, button); empty when none.
    QString ControlText(int id) const;
    // Every control with an id, by id.
    const std::map<int, QWidget*>& Controls() const { return controls_; }

    const QSize& BaseUnits() const { return baseUnits_; }
    const QRect& ClientRect() const { return clientRect_; }
    const QRect& FrameRect() const { return frameRect_; }
    bool IsSetUp() const { return setUp_; }

    // The context number of the program's help topic F1 opens; 0 for its contents.
    void SetHelpTopic(unsigned long context) { helpTopic_ = context; }
    unsigned long HelpTopic() const { return helpTopic_; }

    void setVisible(bool visible) override;
    void done(int result) override;
    void reject() override;

  protected:
    // The set-up step, run once just before the dialog is first shown. Derived classes call
    // the base first: it transfers data in, takes ClientRect and FrameRect, and centres.
    virtual void SetupDialog();
    // Fill the controls from the transfer record / read them back after OK.
    virtual void TransferIn() {}
    virtual void TransferOut() {}

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build(const ui::DialogTemplate& tmpl);
    QWidget* MakeControl(const ui::ControlTemplate& ct, QButtonGroup*& radioGroup);
    bool PressMnemonic(const QString& letter);
    bool MoveInGroup(QWidget* from, int step);
    bool MoveRadio(QRadioButton& from, int step);

    QSize baseUnits_;
    QRect clientRect_;
    QRect frameRect_;
    bool setUp_ = false;
    bool valid_ = false;
    unsigned long helpTopic_ = 0;
    std::map<int, QWidget*> controls_;
    std::vector<QWidget*> order_;  // the controls with an id, in template order
    // Check boxes in template order with the number of the group each belongs to.
    std::vector<std::pair<QWidget*, int>> checkBoxes_;
};

// What F1 in a dialog runs: the help at the topic's context number (0: the contents), with the
// dialog as the window that asked. Without a handler F1 does nothing.
using DialogHelpHandler = std::function<void(QWidget& dialog, unsigned long context)>;
void SetDialogHelpHandler(DialogHelpHandler handler);

}  // namespace ui
