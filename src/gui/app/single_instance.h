// One running instance per user: the first start owns a local socket; a later start connects,
// sends the show request and ends. A socket left behind by a crash is detected and replaced.
#pragma once

#include <QLocalServer>
#include <QObject>

namespace nimbix {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QObject* parent = nullptr);

    // The socket name of the current user.
    static QString ServerName();
    // True when a running instance took the show request (this process should end).
    static bool SignalRunningInstance(const QString& name);
    // Takes the socket; false when it cannot be had.
    bool Listen(const QString& name);
    // Gives the socket up (the program is ending).
    void Close();

  signals:
    void messageReceived(const QByteArray& bytes);

  private:
    QLocalServer server_;
};

}  // namespace nimbix
