#pragma once

#include <functional>

#include <QWidget>

class QPainter;

namespace app {

// The client area of the main window: the parent of every child control, painted by the
// window's paint handler.
class ClientArea : public QWidget {
    Q_OBJECT

  public:
    using Painter = std::function<void(QPainter&)>;

    ClientArea(QWidget* parent, Painter painter);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Painter painter_;
};

}  // namespace app
