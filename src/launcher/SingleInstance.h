#pragma once
// One running program per user and data folder. The first start holds a lock
// and listens on a local socket; a later start finds the lock taken, hands its
// working folder and arguments over the socket and ends, and the running
// program brings its window forward and opens what they name. Two programs
// could otherwise write the same files (the performance library's list).

#include "core/ProcessLock.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace velorin {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Uses `base` + ".lock" and `base` + ".socket"; the folder must be one
    // only this user can enter (see privateBase()).
    explicit SingleInstance(const QString &base, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The program's own base: in privateRuntimeFolder(), one per data
    // folder, so programs kept apart by VELORIN_HOME (the tests) stay apart.
    // Empty when no folder private to the user can be had.
    static QString programBase();

    enum class Outcome {
        Running,     // this process is the program: later starts arrive as handedOver()
        HandedOver,  // another process is, and it took the arguments
        NoAnswer,    // another process is, but it did not take them in time
    };
    // Blocks up to `waitMs` when another process holds the lock (it may be
    // starting and not listen yet, or busy). The lock is a ProcessLock, so
    // only a live process holds it: whatever a lock file left by an ended
    // one says, this start runs.
    Outcome start(const QString &workingFolder, const QStringList &arguments, int waitMs = 5000);

    // True once start() gave Running with the lock held (false when no lock
    // could be had and this start runs on its own).
    bool holdsLock() const { return m_lock.isHeld(); }

    QString socketPath() const { return m_base + QStringLiteral(".socket"); }
    // The largest hand-over accepted, in bytes; a longer one is dropped.
    static constexpr int MaxMessage = 64 * 1024;

signals:
    // A later start's working folder and arguments (on the window thread).
    void handedOver(const QString &workingFolder, const QStringList &arguments);

private:
    void listen();
    void accept();
    void readFrom(QLocalSocket *socket);
    Outcome handOver(const QString &workingFolder, const QStringList &arguments, int waitMs);

    QString m_base;
    ProcessLock m_lock;
    QLocalServer *m_server = nullptr;
};

}  // namespace velorin
