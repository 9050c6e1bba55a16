#include "noteeditor/MidiImport.h"

#include "core/FileTypes.h"
#include "core/PlainFile.h"
#include "noteeditor/ScoreImport.h"
#include "score/JianpuText.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"
#include "sound/MidiFile.h"

#include <QCoreApplication>
#include <QFile>

namespace velorin {

namespace {

bool readBytes(const QString &path, qint64 limit, QByteArray *bytes, QString *why)
{
    QFile file(path);
    if (!PlainFile::openForReading(file, why))
        return false;
    if (file.size() > limit) {
        *why = QCoreApplication::translate("MidiImport", "文件太大，不像乐曲文件");
        return false;
    }
    *bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *why = file.errorString();
        return false;
    }
    if (bytes->size() > limit) {
        *why = QCoreApplication::translate("MidiImport", "文件太大，不像乐曲文件");
        return false;
    }
    return true;
}

}  // namespace

MidiImportResult importMidi(const QByteArray &bytes, NoteSong &into)
{
    MidiImportResult result;
    Score score;
    if (!readMidiScore(bytes, &score, &result.error))
        return result;
    if (score.noteCount() == 0) {
        result.error = QCoreApplication::translate("MidiImport", "这个 MIDI 文件里没有音符");
        return result;
    }
    return importScore(score, into);
}

MidiImportResult importMidiFile(const QString &path, NoteSong &into)
{
    MidiImportResult result;
    QByteArray bytes;
    if (!readBytes(path, MidiFileLargest, &bytes, &result.error))
        return result;
    return importMidi(bytes, into);
}

MidiImportResult importSongFile(const QString &path, NoteSong &into, const QString &typeName)
{
    const FileType *type = fileTypeOf(typeName.isEmpty() ? path : typeName);
    const FileContent content = type && type->imports ? type->content : FileContent::MidiFile;
    if (content != FileContent::MusicXml && content != FileContent::CompressedMusicXml &&
        content != FileContent::JianpuText)
        return importMidiFile(path, into);
    MidiImportResult result;
    QByteArray bytes;
    const bool text = content == FileContent::JianpuText;
    if (!readBytes(path, text ? JianpuTextLargest : MusicXmlLargest, &bytes, &result.error))
        return result;
    Score score;
    const bool read = text                                   ? readJianpuFile(bytes, &score, &result.error)
                      : content == FileContent::MusicXml ? readMusicXml(bytes, &score, &result.error)
                                                         : readCompressedMusicXml(bytes, &score, &result.error);
    if (!read)
        return result;
    return importScore(score, into);
}

}  // namespace velorin
