#pragma once

#include <QDialog>
#include <QRect>
#include <map>

#include "ui/dialog_template.h"

class QAbstractButton;
class QButtonGroup;

namespace ui {

// The look every dialog of the program shares: built from a template, centred on the screen by
// its client size when it is set up, light grey with black text drawn straight on the grey
// (edit fields stay white), and a one-pixel raised edge painted on the client area's border.
//
// Buttons close the dialog with their id; Escape closes it with 2; Enter chooses the default
// push button (or the focused push button). Closing with 1 transfers the controls' data back
// (TransferOut); any other id transfers nothing.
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

  private:
    void Build(const ui::DialogTemplate& tmpl);
    QWidget* MakeControl(const ui::ControlTemplate& ct, QButtonGroup*& radioGroup);

    QSize baseUnits_;
    QRect clientRect_;
    QRect frameRect_;
    bool setUp_ = false;
    bool valid_ = false;
    std::map<int, QWidget*> controls_;
};

}  // namespace ui
