/*
 * Lets a worker thread run code on the user-interface thread and wait for it. The mutex, condition
 * variable and shutDown flag sit in a shared Shared block that every posted call also holds, so
 * they outlive this object.
 */
#include "update/ui_calls.h"

namespace nimbix {

UiCalls::UiCalls(UiThread& ui) : ui_(ui) {}

bool UiCalls::RunAndWait(std::function<void()> call) {
    auto shared = shared_;
    // The flag lives on the heap because the posted call may still run after the waiting worker
    // has returned.
    auto ran = std::make_shared<bool>(false);
    {
        std::lock_guard lock(shared->mutex);
        if (shared->shutDown) {
            return false;
        }
    }
    ui_.Post([shared, ran, call = std::move(call)] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->shutDown) {
                return;
            }
        }
        // Shutdown runs on this same thread, so it cannot come between the check and the call.
        call();
        std::lock_guard lock(shared->mutex);
        *ran = true;
        shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    // The wait ends either when the call has run or when Shutdown is called.
    shared->changed.wait(lock, [&] { return *ran || shared->shutDown; });
    return *ran;
}

void UiCalls::Shutdown() {
    std::lock_guard lock(shared_->mutex);
    shared_->shutDown = true;
    shared_->changed.notify_all();
}

bool UiCalls::IsShutDown() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->shutDown;
}

}  // namespace nimbix
