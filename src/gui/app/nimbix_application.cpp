/*
 * Routes Qt's event dispatch through a try block, so an exception thrown by any handler becomes a
 * message for onException instead of leaving the event loop.
 */
#include "gui/app/nimbix_application.h"

#include <exception>

namespace nimbix {

NimbixApplication::NimbixApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool NimbixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (onException) {
            onException(QString::fromStdString(e.what()));
        }
    } catch (...) {
        if (onException) {
            onException(QStringLiteral("Unknown error"));
        }
    }
    // This is reached only after a catch. False marks the event as unhandled, and when no
    // onException is set the error is dropped without any report.
    return false;
}

}  // namespace nimbix
