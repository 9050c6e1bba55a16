#pragma once
// File names as the system gives them. A Linux name is bytes, not always
// UTF-8; Qt's file classes read every QString name as UTF-8, so a name with
// other bytes cannot pass through them whole. Such bytes travel in a QString
// as "surrogate escapes" (byte b as the lone code unit U+DC00 + b, which no
// UTF-8 text can hold) and turn back into the same bytes for the system.
// NativeReadPath and NativeWritePath give a name Qt can use for either.

#include <QByteArray>
#include <QString>

namespace velorin {

QString nameFromNative(const QByteArray &bytes);
QByteArray nameToNative(const QString &name);
// True when the name holds no escaped byte, so Qt's classes reach it as it is.
bool isPlainName(const QString &name);
// For messages: each escaped byte shown as U+FFFD.
QString displayName(const QString &name);

// Whether anything is there under the name (a dangling link counts).
bool nameExists(const QString &name);
// Whether both names lead, through any links, to one file (the same device
// and inode); false when either is not there.
bool isSameFile(const QString &a, const QString &b);

// A name Qt's readers can open for `name`: itself when plain, else the open
// file as /proc/self/fd/N for as long as this lives.
class NativeReadPath {
public:
    explicit NativeReadPath(const QString &name);
    ~NativeReadPath();
    NativeReadPath(const NativeReadPath &) = delete;
    NativeReadPath &operator=(const NativeReadPath &) = delete;
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// A name Qt's writers can write `name` through: itself when plain; else a
// hidden file with the same suffix in the same folder, which commit()
// renames to `name`, or to what a link there names (one rename: an old file
// there stays whole until then; anything but a regular file is refused).
// Without commit() the hidden file is removed.
class NativeWritePath {
public:
    explicit NativeWritePath(const QString &name);
    ~NativeWritePath();
    NativeWritePath(const NativeWritePath &) = delete;
    NativeWritePath &operator=(const NativeWritePath &) = delete;
    QString path() const { return m_path; }
    // False with *why set when the final rename fails.
    bool commit(QString *why);

private:
    QString m_path;
    QByteArray m_temporary;  // the hidden file's name inside the folder
    QByteArray m_final;      // the name's last part, as bytes
    int m_folder = -1;
};

}  // namespace velorin
