// SIGTERM and SIGINT delivered as a Qt signal on the UI thread, so the program can save before
// it ends.
#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace nimbix {

class TerminationSignal : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignal(QObject* parent = nullptr);

  signals:
    void received();

  private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace nimbix
