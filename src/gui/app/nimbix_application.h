// The application object: an error escaping any event handler is reported (status panel 1)
// instead of ending the program.
#pragma once

#include <QApplication>
#include <functional>

namespace nimbix {

class NimbixApplication : public QApplication {
  public:
    NimbixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    std::function<void(const QString& message)> onException;
};

}  // namespace nimbix
