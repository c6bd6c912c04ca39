#pragma once

#include <QPixmap>
#include <QWidget>

namespace ui {

// A text-less push button that shows one of four 25 x 19 bitmaps inside a one-pixel black
// frame (27 x 21 in all): disabled, pressed, focused or normal, in that order of precedence.
// It fires on release of the left mouse button over it, or on release of the space bar; the
// command arrives queued, after the input handler has returned and the button is drawn up.
class BitButton : public QWidget {
    Q_OBJECT

  public:
    // Bitmaps are resource numbers (":/bitmaps/<n>.bmp"). The button sizes itself to the
    // pressed bitmap plus the frame, placed at x, y of its parent.
    BitButton(QWidget* parent, int id, int x, int y, int disabledId, int normalId, int pressedId,
              int focusedId);
    ~BitButton() override;

    int Id() const { return id_; }
    bool IsPressed() const { return pressed_; }
    bool IsTracking() const { return tracking_; }

    // What the button does, in words: its accessible name and tooltip.
    void SetDescription(const QString& text);

    // Fires the command as a click does, when the button is enabled; nothing otherwise.
    // Assistive technology presses the button through this.
    void Click();

  signals:
    void command(int id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void PostCommand();

    int id_;
    bool tracking_ = false;
    bool pressed_ = false;
    QPixmap disabledBitmap_;
    QPixmap normalBitmap_;
    QPixmap pressedBitmap_;
    QPixmap focusedBitmap_;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
};

}  // namespace ui
