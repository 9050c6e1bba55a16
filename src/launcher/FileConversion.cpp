#include "launcher/FileConversion.h"

#include "core/NativeName.h"
#include "core/PlainFile.h"
#include "drummachine/DrumExport.h"
#include "drummachine/ModFileIO.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/MidiImport.h"
#include "noteeditor/NoteExport.h"
#include "noteeditor/ScoreImport.h"
#include "score/JianpuText.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"
#include "score/MusicXmlWriter.h"
#include "score/ScoreTimeline.h"
#include "scorefiles/ActivityScores.h"
#include "noteeditor/NoteSong.h"
#include "sound/AudioExport.h"
#include "sound/MidiFile.h"
#include "sound/MidiSystem.h"
#include "stage/PerformanceExport.h"
#include "stage/PerformanceLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>
#include <functional>
#include <memory>

namespace velorin {

namespace {

bool noTimeline(const ExportInput &input, QString *why)
{
    if (input.timeline)
        return false;
    *why = QStringLiteral("a MIDI file or a MusicXML score is exported as a sheet (.pdf, .svg, .png) or as MusicXML here");
    return true;
}

bool writeMidi(const ExportInput &input, const QString &out, QString *why)
{
    if (noTimeline(input, why))
        return false;
    return writeMidiFile(*input.timeline, out, why);
}

bool writeAudio(const ExportInput &input, const QString &out, QString *why)
{
    if (noTimeline(input, why))
        return false;
    // The terminal sees the render go on: a long song takes a while.
    const bool terminal = isatty(fileno(stderr));
    const AudioExportResult result = renderAudioFile(*input.timeline, out, SoundOptions::fromEnvironment().soundFont, [terminal](double done) {
        if (terminal)
            std::fprintf(stderr, "\r%3d%%", int(done * 100));
        return true;
    });
    if (terminal)
        std::fputs("\r    \r", stderr);
    if (!result.ok)
        *why = result.why;
    return result.ok;
}

bool writeScore(const ExportInput &input, const QString &out, QString *why)
{
    return writeMusicXmlFile(*input.score, out, why);
}

bool writeJianpu(const ExportInput &input, const QString &out, QString *why)
{
    if (input.score->noteCount() == 0) {
        *why = QStringLiteral("it has no notes to write as jianpu");
        return false;
    }
    return PlainFile::save(out, jianpuFileBytes(*input.score), why);
}

// A score read from a file made into a note editor song, as an import makes
// it; a song is already one, and drums and performances are no melody.
bool writeNoteSong(const ExportInput &input, const QString &out, QString *why)
{
    const FileContent from = input.content;
    if (from != FileContent::MidiFile && from != FileContent::MusicXml && from != FileContent::CompressedMusicXml &&
        from != FileContent::JianpuText) {
        *why = QStringLiteral("a song (.did) is made from a MIDI file, a MusicXML score or a jianpu text");
        return false;
    }
    auto song = std::make_unique<NoteSong>();
    MidiImportResult result = importScore(*input.score, *song);
    if (!result.ok) {
        *why = result.error;
        return false;
    }
    if (!saveDid(*song, out, why))
        return false;
    if (!result.dropped.isEmpty())
        std::fprintf(stderr, "velorin: %s\n", result.dropped.toLocal8Bit().constData());
    return true;
}

// The writers of this library, by the content they write.
const std::vector<OutputFormat> &outputFormats()
{
    static const std::vector<OutputFormat> formats = {
        {FileContent::MidiFile, writeMidi},
        {FileContent::Audio, writeAudio},
        {FileContent::MusicXml, writeScore},
        {FileContent::JianpuText, writeJianpu},
        {FileContent::NoteSong, writeNoteSong},
    };
    return formats;
}

QString native(const QString &path)
{
    return displayName(QDir::toNativeSeparators(path));
}

// Writing OUT would destroy IN: a link, a hard link or the same name.
ConversionResult refusedAsInput(const QString &in, const QString &out)
{
    return {false, QCoreApplication::translate(
                       "FileConversion",
                       "cannot write %1: it is the input %2 itself (through a link); nothing was written.")
                       .arg(native(out), native(in))};
}

ConversionResult failed(const QString &text)
{
    return {false, text};
}

bool readBounded(const QString &path, qint64 limit, QByteArray *bytes, QString *why)
{
    QFile file(path);
    if (!PlainFile::openForReading(file, why))
        return false;
    if (file.size() > limit) {
        *why = QCoreApplication::translate("FileConversion", "文件太大");
        return false;
    }
    *bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes->size() > limit) {
        *why = file.error() != QFileDevice::NoError ? file.errorString()
                                                    : QCoreApplication::translate("FileConversion", "文件太大");
        return false;
    }
    return true;
}

}  // namespace

ConversionResult exportFile(const QString &in, const QString &out, const std::vector<OutputFormat> &more)
{
    std::vector<OutputFormat> formats = outputFormats();
    formats.insert(formats.end(), more.begin(), more.end());
    auto writerOf = [&formats](FileContent content) -> const OutputFormat * {
        for (const OutputFormat &f : formats)
            if (f.content == content)
                return &f;
        return nullptr;
    };
    const FileType *outType = fileTypeOf(out);
    const OutputFormat *format = outType && outType->exportOutput ? writerOf(outType->content) : nullptr;
    if (!format) {
        QStringList known;
        for (const QString &suffix :
             suffixesWhere([&](const FileType &t) { return t.exportOutput && writerOf(t.content); }))
            known << QLatin1Char('.') + suffix;
        return failed(QStringLiteral("cannot export to %1: unknown file type '.%2' (known: %3).")
                          .arg(native(out), displayName(QFileInfo(out).suffix().toLower()), known.join(QStringLiteral(", "))));
    }
    const FileType *inType = fileTypeOf(in);
    if (!inType || !inType->exportInput) {
        QStringList known;
        for (const QString &suffix : suffixesWhere([](const FileType &t) { return t.exportInput; }))
            known << QLatin1Char('.') + suffix;
        return failed(QStringLiteral("cannot export %1: unknown file type (known: %2).")
                          .arg(native(in), known.join(QStringLiteral(", "))));
    }
    if (isSameFile(in, out))
        return refusedAsInput(in, out);

    const NativeReadPath readable(in);
    ExportInput input;
    input.content = inType->content;
    input.path = readable.path();
    MidiTimeline timeline;
    bool hasTimeline = true;
    Score score;
    auto noteSong = std::make_unique<NoteSong>();
    auto drumSong = std::make_unique<DrumSong>();
    QString why;
    switch (inType->content) {
    case FileContent::NoteSong:
        if (!loadDid(input.path, *noteSong, &why))
            return failed(QStringLiteral("cannot read the song %1: %2").arg(native(in), why));
        input.noteSong = noteSong.get();
        timeline = noteSongTimeline(*noteSong);
        score = scoreFromNoteSong(*noteSong);
        break;
    case FileContent::DrumSong: {
        QFile file(input.path);
        if (!PlainFile::openForReading(file, &why))
            return failed(QStringLiteral("cannot read the drum song %1: %2").arg(native(in), why));
        const std::optional<SongData> data = ParseSong(file);
        if (!data)
            return failed(QStringLiteral("cannot read the drum song %1: the file is damaged.").arg(native(in)));
        drumSong->apply(*data);
        timeline = drumTimeline(*drumSong, 1);
        score = scoreFromDrumSong(*data);
        break;
    }
    case FileContent::Performance: {
        QByteArray bytes;
        if (!readBounded(input.path, PerformanceLibrary::MaxPerformanceBytes, &bytes, &why))
            return failed(QStringLiteral("cannot read the performance %1: %2").arg(native(in), why));
        timeline = performanceTimeline(PerformanceLibrary::decodeText(bytes));
        score = scoreFromPerformance(PerformanceLibrary::decodeText(bytes));
        break;
    }
    case FileContent::MidiFile:
    case FileContent::MusicXml:
    case FileContent::CompressedMusicXml: {
        const bool midi = inType->content == FileContent::MidiFile;
        QByteArray bytes;
        if (!readBounded(input.path, midi ? MidiFileLargest : MusicXmlLargest, &bytes, &why))
            return failed(QStringLiteral("cannot read %1: %2").arg(native(in), why));
        const bool read = midi ? readMidiScore(bytes, &score, &why)
                          : inType->content == FileContent::MusicXml ? readMusicXml(bytes, &score, &why)
                                                                     : readCompressedMusicXml(bytes, &score, &why);
        if (!read)
            return failed(QStringLiteral("cannot read %1: %2").arg(native(in), why));
        hasTimeline = false;
        break;
    }
    case FileContent::JianpuText: {
        QByteArray bytes;
        if (!readBounded(input.path, JianpuTextLargest, &bytes, &why) || !readJianpuFile(bytes, &score, &why))
            return failed(QStringLiteral("cannot read %1: %2").arg(native(in), why));
        timeline = scoreTimeline(score);
        break;
    }
    default:
        // A row that says --export reads it, with no reader here yet.
        return failed(QStringLiteral("cannot export %1: no reader for its type.").arg(native(in)));
    }
    input.timeline = hasTimeline ? &timeline : nullptr;
    if (score.title.isEmpty())
        score.title = QFileInfo(in).completeBaseName();
    input.score = &score;
    NativeWritePath writable(out);
    if (!format->write(input, writable.path(), &why) || !writable.commit(&why))
        return failed(QStringLiteral("cannot write %1: %2").arg(native(out), why));
    return {true, {}};
}

ConversionResult importFile(const QString &in, const QString &out)
{
    if (!isFileOf(out, FileContent::NoteSong))
        return failed(QStringLiteral("cannot import into %1: the output must be a song (.did).").arg(native(out)));
    if (isSameFile(in, out))
        return refusedAsInput(in, out);
    auto song = std::make_unique<NoteSong>();
    const NativeReadPath readable(in);
    // The type by IN's own name: the readable path may be /proc/self/fd/N.
    MidiImportResult result = importSongFile(readable.path(), *song, in);
    if (!result.ok)
        return failed(QStringLiteral("cannot import %1: %2").arg(native(in), result.error));
    QString why;
    NativeWritePath writable(out);
    if (!saveDid(*song, writable.path(), &why) || !writable.commit(&why))
        return failed(QStringLiteral("cannot write %1: %2").arg(native(out), why));
    // The drums never play on a melodic track: they go beside OUT as a drum song.
    const QFileInfo outInfo(out);
    writeImportedDrums(result, outInfo.absolutePath(), outInfo.completeBaseName());
    // What did not fit is worth knowing, though the import went through.
    if (!result.dropped.isEmpty())
        std::fprintf(stderr, "velorin: %s\n", result.dropped.toLocal8Bit().constData());
    return {true, {}};
}

}  // namespace velorin
