// UiThread on the Qt event loop of the thread that creates it.
#pragma once

#include <QObject>

#include "ports/ui_thread.h"

namespace nimbix {

class QtUiThread : public UiThread {
  public:
    // Queued calls run on the thread that creates this object; those still queued when it is
    // destroyed are dropped.
    void Post(std::function<void()> call) override;

  private:
    QObject context_;
};

}  // namespace nimbix
