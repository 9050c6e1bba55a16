#include "core/PlainFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin::PlainFile {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a file that is not a regular one is, for the user.
QString notPlain(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("PlainFile", "这是一个文件夹，不是普通文件");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("PlainFile", "这是一个命名管道，不是普通文件");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("PlainFile", "这是一个设备，不是普通文件");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("PlainFile", "这是一个套接字，不是普通文件");
    return QCoreApplication::translate("PlainFile", "这不是一个普通文件");
}

}  // namespace

bool openForReading(QFile &file, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return refuse(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(notPlain(info.st_mode));
    // Without blocking, and checked again once open: the name may have
    // been given to a pipe in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(systemReason(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(notPlain(info.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Once this succeeds the QFile owns the descriptor and closes it; when it fails, the
    // descriptor is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
}

QString refusesReplacing(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // lstat() looks at the name itself, which tells a missing name from a link to nothing. For a
    // link, stat() then overwrites info with the target's mode, so a link to /dev/null is refused
    // as a device.
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemReason(errno);
    if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0)
        // A link to nothing yet: the save makes the file it names.
        return errno == ENOENT ? QString() : systemReason(errno);
    return S_ISREG(info.st_mode) ? QString() : notPlain(info.st_mode);
}

bool save(const QString &path, const QByteArray &bytes, QString *why)
{
    Save file(path);
    if (!file.open(why))
        return false;
    file.write(bytes);
    return file.commit(why);
}

Save::Save(const QString &path) : m_file(path) {}

bool Save::open(QString *why)
{
    QString refused = refusesReplacing(m_file.fileName());
    if (refused.isEmpty()) {
        // Unbuffered: each write below reaches the system at once, so its
        // refusal comes back with the system's reason.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return QIODevice::open(QIODevice::WriteOnly);
        refused = m_file.errorString();
    }
    if (why)
        *why = refused;
    return false;
}

bool Save::writeOut(const char *data, qint64 length)
{
    // A short write is no error to Qt; the rest is tried again, which the
    // system then refuses with its reason (a full disk, a size limit).
    for (qint64 done = 0; m_failure.isEmpty() && done < length;) {
        const qint64 n = m_file.write(data + done, length - done);
        if (n <= 0)
            m_failure = m_file.error() != QFileDevice::NoError ? m_file.errorString() : systemReason(EIO);
        else
            done += n;
    }
    return m_failure.isEmpty();
}

bool Save::writePending()
{
    const bool ok = writeOut(m_pending.constData(), m_pending.size());
    m_pending.clear();
    return ok;
}

qint64 Save::writeData(const char *data, qint64 length)
{
    if (!m_failure.isEmpty())
        return -1;
    // Small writes are gathered, so the file is not written a few bytes
    // at a time; a large one goes out as it is.
    if (m_pending.size() + length < kChunk) {
        m_pending.append(data, length);
        return length;
    }
    return writePending() && writeOut(data, length) ? length : -1;
}

bool Save::commit(QString *why)
{
    QIODevice::close();
    if (writePending() && m_file.commit())
        return true;
    if (m_failure.isEmpty())
        m_failure = m_file.errorString();
    m_file.cancelWriting();
    if (why)
        *why = m_failure;
    return false;
}

}  // namespace velorin::PlainFile
