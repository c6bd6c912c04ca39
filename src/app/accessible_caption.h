#pragma once

#include <QLabel>

namespace app {

// A caption the main window paints beside a control, as assistive technology reads it: a label
// at the caption's place, related to the control it names (labelled-by / label-for), so that a
// screen reader's review of the window reads the caption on its own line above the control.
// It draws nothing and takes neither the focus nor the mouse: the window paints the caption.
class AccessibleCaption : public QLabel {
    Q_OBJECT

  public:
    // `topLeft`: where the caption's text starts, in `parent`'s coordinates.
    AccessibleCaption(const QString& text, QWidget* control, QPoint topLeft, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app
