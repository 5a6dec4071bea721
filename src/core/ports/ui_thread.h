// The user-interface thread, as worker threads reach it.
#pragma once

#include <functional>

namespace nimbix {

class UiThread {
  public:
    virtual ~UiThread() = default;
    // Queues `call` to run on the user-interface thread and returns at once. A call queued while
    // the window is being destroyed may never run.
    virtual void Post(std::function<void()> call) = 0;
};

}  // namespace nimbix
