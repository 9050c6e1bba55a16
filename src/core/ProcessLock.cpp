#include "core/ProcessLock.h"

#include "core/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin {

namespace {

// A folder that exists, is no symbolic link, belongs to this user and lets
// nobody else in.
bool isPrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isDir() || info.isSymLink() || info.ownerId() != ::getuid())
        return false;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    return !(info.permissions() & others);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

ProcessLock::ProcessLock(QString path) : m_path(std::move(path)) {}

ProcessLock::~ProcessLock()
{
    unlock();
}

ProcessLock::State ProcessLock::tryLock()
{
    if (m_fd >= 0)
        return State::Held;
    m_error.clear();
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no lock file");
        return State::Unavailable;
    }
    const QByteArray name = QFile::encodeName(m_path);
    // No O_EXCL: the file may well be left from a holder that ended, and its
    // being there means nothing. Not followed through a link, not handed to
    // programs this one starts.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_error = systemError(errno);
        return State::Unavailable;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("not a regular file");
        return State::Unavailable;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return State::HeldElsewhere;
        m_error = systemError(error);
        return State::Unavailable;
    }
    m_fd = fd;
    // For a person looking: which process holds it. Nothing reads it back.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
        Q_UNUSED(written);  // the lock holds all the same
    }
    return State::Held;
}

void ProcessLock::unlock()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a start that opened it just
    // before lock a file no later start can see.
    ::close(m_fd);
    m_fd = -1;
}

QString privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    // No session runtime folder (a plain login, a container): our own,
    // made private and checked, since the temporary folder is shared.
    const QString own = QDir::tempPath() + QStringLiteral("/velorin-") + QString::number(::getuid());
    QDir().mkdir(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return isPrivateFolder(own) ? own : QString();
}

QString dataFolderRuntimeBase()
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray key =
        QCryptographicHash::hash(dataFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return folder + QStringLiteral("/velorin-") + QString::fromLatin1(key);
}

}  // namespace velorin
