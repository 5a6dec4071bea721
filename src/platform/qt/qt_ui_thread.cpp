/*
 * Queues each call on the event loop of context_'s thread.
 */
#include "platform/qt/qt_ui_thread.h"

#include <QMetaObject>

namespace nimbix {

void QtUiThread::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
}

}  // namespace nimbix
