#include "drummachine/DrumStartup.h"

#include "core/ProcessLock.h"

#include <memory>

namespace velorin {

namespace {

std::unique_ptr<ProcessLock> &instanceLock()
{
    static std::unique_ptr<ProcessLock> lock;
    return lock;
}

}  // namespace

QString drumCommandLinePath(const QString &commandLine)
{
    // The prefix is matched case-sensitively but the ending in either case, so "/open
    // /home/me/Beat 1.BCF" gives "/home/me/Beat 1.BCF".
    if (!commandLine.startsWith(QStringLiteral("/open")) || commandLine.right(4).toLower() != QStringLiteral(".bcf"))
        return {};
    // The path starts after "/open" and the one character that separates it.
    return commandLine.mid(6);
}

QString instanceLockPath()
{
    // Apart from the program's own lock (velorin-<key>.program.lock), which
    // the same process holds as well.
    const QString base = dataFolderRuntimeBase();
    return base.isEmpty() ? QString() : base + QStringLiteral(".lock");
}

bool holdInstanceLock()
{
    std::unique_ptr<ProcessLock> &lock = instanceLock();
    // Asking again must not replace a lock already held, so this returns before a new ProcessLock
    // is made.
    if (lock && lock->isHeld())
        return true;
    lock = std::make_unique<ProcessLock>(instanceLockPath());
    switch (lock->tryLock()) {
    case ProcessLock::State::Held:
        return true;
    case ProcessLock::State::HeldElsewhere:
        return false;
    case ProcessLock::State::Unavailable:
        // Leaves the switch for the warning below; start-up then goes on without a lock.
        break;
    }
    qWarning("velorin: cannot take the drum machine's lock %s: %s", qPrintable(lock->path()),
             qPrintable(lock->errorString()));
    return true;
}

void releaseInstanceLock()
{
    instanceLock().reset();
}

}  // namespace velorin
