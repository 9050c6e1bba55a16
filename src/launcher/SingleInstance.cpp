#include "launcher/SingleInstance.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

namespace velorin {

namespace {

// A hand-over: a 4-byte big-endian length, then that many bytes of JSON
// {"version": 1, "folder": ..., "arguments": [...]}. The running program
// answers one byte once it has taken it.
constexpr int ProtocolVersion = 1;
constexpr char Taken = 'T';
// A connection that sends nothing whole in this time is dropped.
constexpr int ReadTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(const QString &base, QObject *parent)
    : QObject(parent), m_base(base), m_lock(base.isEmpty() ? QString() : base + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();  // removes the socket file
}

QString SingleInstance::programBase()
{
    // Apart from the drum machine's own lock (velorin-<key>.lock), which
    // this process takes as well once it runs.
    const QString base = dataFolderRuntimeBase();
    return base.isEmpty() ? QString() : base + QStringLiteral(".program");
}

SingleInstance::Outcome SingleInstance::start(const QString &workingFolder, const QStringList &arguments, int waitMs)
{
    if (m_base.isEmpty()) {
        // No folder private to this user: a socket anywhere else could be
        // another user's, so this start runs on its own.
        qWarning("velorin: no private runtime folder; not checking for a running Velorin");
        return Outcome::Running;
    }
    switch (m_lock.tryLock()) {
    case ProcessLock::State::Held:
        listen();
        return Outcome::Running;
    case ProcessLock::State::Unavailable:
        // The lock cannot be had at all (folder gone, something else in its
        // place): nobody can be told apart, so this start runs on its own.
        qWarning("velorin: cannot take the instance lock %s: %s", qPrintable(m_lock.path()),
                 qPrintable(m_lock.errorString()));
        return Outcome::Running;
    case ProcessLock::State::HeldElsewhere:
        break;
    }
    return handOver(workingFolder, arguments, waitMs);
}

void SingleInstance::listen()
{
    // The lock is ours, so a socket file left here belongs to a program that
    // was killed: it would make listening fail.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        qWarning("velorin: later starts cannot reach this one: %s", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        QTimer::singleShot(ReadTimeoutMs, socket, [socket] { socket->abort(); });
        readFrom(socket);  // it may all be here already
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    if (socket->property("velorinDone").toBool() || socket->bytesAvailable() < 4)
        return;
    char head[4];
    socket->peek(head, 4);
    const quint32 length = qFromBigEndian<quint32>(head);
    if (length > quint32(MaxMessage)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + qint64(length))
        return;
    socket->read(4);
    const QJsonDocument doc = QJsonDocument::fromJson(socket->read(length));
    const QJsonObject message = doc.object();
    const QJsonValue folder = message.value(QStringLiteral("folder"));
    const QJsonValue args = message.value(QStringLiteral("arguments"));
    if (!doc.isObject() || message.value(QStringLiteral("version")).toInt() != ProtocolVersion || !folder.isString() ||
        !args.isArray()) {
        socket->abort();
        return;
    }
    QStringList arguments;
    for (const QJsonValue &arg : args.toArray()) {
        if (!arg.isString()) {
            socket->abort();
            return;
        }
        arguments << arg.toString();
    }
    socket->setProperty("velorinDone", true);
    // Answer first: the later start ends at once, whatever acting on the
    // arguments asks of the user here.
    socket->write(&Taken, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit handedOver(folder.toString(), arguments);
}

SingleInstance::Outcome SingleInstance::handOver(const QString &workingFolder, const QStringList &arguments,
                                                 int waitMs)
{
    QJsonObject message;
    message.insert(QStringLiteral("version"), ProtocolVersion);
    message.insert(QStringLiteral("folder"), workingFolder);
    message.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(arguments));
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    if (body.size() > MaxMessage)
        return Outcome::NoAnswer;
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    frame += body;

    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    // The holder may have just taken the lock and not be listening yet.
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(std::max<qint64>(1, std::min<qint64>(200, deadline.remainingTime())))))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return Outcome::NoAnswer;
        QThread::msleep(50);
    }
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            return Outcome::NoAnswer;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return Outcome::NoAnswer;
    }
    char answer = 0;
    socket.read(&answer, 1);
    return answer == Taken ? Outcome::HandedOver : Outcome::NoAnswer;
}

}  // namespace velorin
