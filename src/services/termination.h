#pragma once

#include <QObject>

class QSocketNotifier;

namespace services {

// SIGTERM, which a session or a system shutdown sends before it kills what is left, turned
// into a signal on the event loop, so that the program can save its settings and end as when
// the session ends. One object per process; without it SIGTERM keeps its default action.
class TerminationWatch : public QObject {
    Q_OBJECT

  public:
    explicit TerminationWatch(QObject* parent = nullptr);
    // Gives SIGTERM its default action back.
    ~TerminationWatch() override;

  signals:
    void terminationRequested();

  private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace services
