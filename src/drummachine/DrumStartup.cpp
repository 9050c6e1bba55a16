#include "drummachine/DrumStartup.h"

#include "core/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

#include <memory>

namespace velorin {

namespace {

QString &commandLineStore()
{
    static QString line;
    return line;
}

std::unique_ptr<QLockFile> &instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

}  // namespace

void setDrumCommandLine(const QString &commandLine)
{
    commandLineStore() = commandLine;
}

QString drumCommandLine()
{
    return commandLineStore();
}

QString drumCommandLinePath(const QString &commandLine)
{
    if (!commandLine.startsWith(QStringLiteral("/open")) || commandLine.right(4).toLower() != QStringLiteral(".bcf"))
        return {};
    // The path starts after "/open" and the one character that separates it.
    return commandLine.mid(6);
}

QString instanceLockPath()
{
    // The runtime folder when the session has one (asking Qt for it without
    // one only prints a warning and falls back to a folder of its own).
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    // Instances that keep their files in different data folders (the tests
    // each have their own) are separate programs as far as songs and
    // settings go, so each data folder has its own lock.
    const QByteArray key =
        QCryptographicHash::hash(dataFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return folder + QStringLiteral("/velorin-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}

bool holdInstanceLock()
{
    std::unique_ptr<QLockFile> &lock = instanceLock();
    if (lock && lock->isLocked())
        return true;
    lock = std::make_unique<QLockFile>(instanceLockPath());
    // A live holder is never taken over however long it has run; a crashed
    // one is (its process is gone).
    lock->setStaleLockTime(0);
    return lock->tryLock(0);
}

void releaseInstanceLock()
{
    instanceLock().reset();
}

}  // namespace velorin
