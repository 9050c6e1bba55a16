#pragma once
// A temporary folder that also holds names which are no UTF-8: Qt can
// neither list nor remove those, so this lists and clears it by bytes.

#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <unistd.h>

namespace velorin::test {

class RawFolder {
public:
    ~RawFolder()
    {
        for (const QByteArray &name : names())
            ::unlink((bytes() + '/' + name).constData());
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QByteArray bytes() const { return QFile::encodeName(m_dir.path()); }
    bool has(const QByteArray &name) const { return ::access((bytes() + '/' + name).constData(), F_OK) == 0; }
    // Every entry but . and .., hidden ones too, in no order.
    QByteArrayList names() const
    {
        QByteArrayList found;
        if (DIR *dir = ::opendir(bytes().constData())) {
            while (const dirent *entry = ::readdir(dir))
                if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                    found << QByteArray(entry->d_name);
            ::closedir(dir);
        }
        return found;
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace velorin::test
