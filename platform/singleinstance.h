// One running instance per user: the first listens on a local socket named after the
// window class, a later start sends it a message number and ends.
#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

namespace mv {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The per-user socket name of a class.
    static QString serverName(const QString& className);
    // True when a running instance took the message.
    static bool signalRunning(const QString& className, int message);
    // Starts listening; false while a live instance holds the name. A socket left behind by
    // a dead instance is removed first.
    bool listen(const QString& className);

  signals:
    void messageReceived(int message);

  private:
    QLocalServer* server_ = nullptr;
};

}  // namespace mv
