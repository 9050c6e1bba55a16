#include "core/NativeName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isEscape(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at bytes[i], or 0.
int sequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

QString nameFromNative(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0;  // start of the well-formed bytes not yet added
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = sequenceAt(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + run, i - run);
        name += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
        run = ++i;
    }
    name += QString::fromUtf8(bytes.constData() + run, bytes.size() - run);
    return name;
}

QByteArray nameToNative(const QString &name)
{
    if (isPlainName(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscape(name[i]))
            continue;
        bytes += QStringView(name).mid(run, i - run).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        run = i + 1;
    }
    bytes += QStringView(name).mid(run).toUtf8();
    return bytes;
}

bool isPlainName(const QString &name)
{
    return std::none_of(name.cbegin(), name.cend(), isEscape);
}

QString displayName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown)
        if (isEscape(c))
            c = QChar::ReplacementCharacter;
    return shown;
}

bool nameExists(const QString &name)
{
    struct stat info {};
    return ::lstat(nameToNative(name).constData(), &info) == 0;
}

bool isSameFile(const QString &a, const QString &b)
{
    struct stat first {}, second {};
    return ::stat(nameToNative(a).constData(), &first) == 0 && ::stat(nameToNative(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

NativeReadPath::NativeReadPath(const QString &name) : m_path(name)
{
    if (isPlainName(name))
        return;
    // Not blocking on a pipe: the reader refuses anything but a plain file.
    m_fd = ::open(nameToNative(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd >= 0)
        m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

NativeReadPath::~NativeReadPath()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

NativeWritePath::NativeWritePath(const QString &name) : m_path(name)
{
    if (isPlainName(name))
        return;
    QByteArray bytes = nameToNative(name);
    // Through a link, what it names is replaced, as a save of a plain name does.
    if (char *real = ::realpath(bytes.constData(), nullptr)) {
        bytes = real;
        std::free(real);
    }
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : bytes.left(slash);
    m_final = bytes.mid(slash + 1);
    m_folder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return;  // the writer fails on the name as it is, with the system's reason
    // The suffix stays: writers choose the format by it.
    const QString suffix = isPlainName(QFileInfo(name).suffix()) ? QFileInfo(name).suffix() : QString();
    m_temporary = QStringLiteral(".velorin-%1-%2.%3")
                      .arg(::getpid())
                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                      .arg(suffix)
                      .toUtf8();
    m_path = QStringLiteral("/proc/self/fd/%1/").arg(m_folder) + QString::fromUtf8(m_temporary);
}

NativeWritePath::~NativeWritePath()
{
    if (m_folder < 0)
        return;
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    ::close(m_folder);
}

bool NativeWritePath::commit(QString *why)
{
    if (m_folder < 0)
        return true;
    struct stat there {};
    if (::fstatat(m_folder, m_final.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode)) {
        if (why)
            *why = QCoreApplication::translate("PlainFile", "这不是一个普通文件");
        return false;
    }
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_final.constData()) != 0) {
        if (why)
            *why = systemReason();
        return false;
    }
    m_temporary.clear();
    return true;
}

}  // namespace velorin
