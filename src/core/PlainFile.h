#pragma once
// The program reads and writes plain files only. A named pipe would block a
// reader for ever, a directory or a device is no song and no settings, and
// a save through a link must not replace what the link names (a device node
// would become a regular file). Reasons are short clauses in the program's
// words, or the system's own reason, without a full stop.

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

class QFile;

namespace velorin::PlainFile {

// Opens `file` (named already) read-only when its name leads, through any
// links, to a regular file; else false with *why set and nothing opened. A
// pipe or device is never opened, so this never blocks.
bool openForReading(QFile &file, QString *why);

// Why a save may not replace `path`; empty when it names a regular file
// (through any links) or nothing yet.
QString refusesReplacing(const QString &path);

// Writes bytes through a temporary file renamed over the old one (QSaveFile),
// only where refusesReplacing() allows; false with *why set otherwise, and
// then whatever was at path is as it was.
bool save(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// A save for writers that stream into a device (image, PDF and SVG
// writers): bytes go to a temporary file beside path, renamed over it by
// commit(). Qt counts a write the disk took only in part as done, and the
// writers do not look; this device takes every write whole or marks the
// save failed, so a full disk cannot pass for a finished file. Destroyed
// without commit(), nothing at path changes.
class Save : public QIODevice {
public:
    explicit Save(const QString &path);

    // Refuses what refusesReplacing() refuses, then opens the temporary
    // file for writing; false with *why set otherwise.
    bool open(QString *why);
    // Renames the temporary file over path when every write went through
    // and the file could be flushed; false with *why set otherwise, and
    // then path is as it was.
    bool commit(QString *why);
    // The first write that failed, in the system's words; empty while none.
    QString failure() const { return m_failure; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    using QIODevice::open;
    bool writeOut(const char *data, qint64 length);
    bool writePending();

    static constexpr qint64 kChunk = 64 * 1024;
    QSaveFile m_file;
    QByteArray m_pending;
    QString m_failure;
};

}  // namespace velorin::PlainFile
