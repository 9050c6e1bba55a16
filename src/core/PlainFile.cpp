/*
 * Opens or replaces a file only after checking that its name leads to a regular one.
 * openForReading() checks the name, then the open descriptor, and hands that descriptor to the
 * QFile. save() asks refusesReplacing() first and then writes through QSaveFile. Reasons for a
 * failure come from errno, the file's mode or Qt's own error text.
 */
#include "core/PlainFile.h"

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
        return QStringLiteral("这是一个文件夹，不是普通文件");
    if (S_ISFIFO(mode))
        return QStringLiteral("这是一个命名管道，不是普通文件");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("这是一个设备，不是普通文件");
    if (S_ISSOCK(mode))
        return QStringLiteral("这是一个套接字，不是普通文件");
    return QStringLiteral("这不是一个普通文件");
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
    QString refused = refusesReplacing(path);
    if (refused.isEmpty()) {
        QSaveFile file(path);
        // A short write counts as a failure, and the old file stays in place until commit()
        // renames the new one over it.
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            return true;
        // Taken before cancelWriting(), which puts an error text of its own in place of the real
        // reason.
        refused = file.errorString();
        file.cancelWriting();
    }
    if (why)
        *why = refused;
    return false;
}

}  // namespace velorin::PlainFile
