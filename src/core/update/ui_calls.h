// Runs work of a worker thread on the user-interface thread and waits for it, without ever
// deadlocking against a window that is closing: Shutdown (on the user-interface thread) releases
// every waiting worker, and calls queued before it that have not yet run are dropped.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "ports/ui_thread.h"

namespace nimbix {

class UiCalls {
  public:
    explicit UiCalls(UiThread& ui);

    // From a worker thread: runs `call` on the user-interface thread and returns once it has
    // run (true) or once Shutdown has been called (false, `call` did not run).
    bool RunAndWait(std::function<void()> call);

    // On the user-interface thread: no call runs any more and no worker waits any more.
    void Shutdown();
    bool IsShutDown() const;

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool shutDown = false;
    };
    UiThread& ui_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace nimbix
