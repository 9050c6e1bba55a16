/*
 * Runs the two command-line conversions. An export picks a writer by the output's extension, loads
 * the input by its own extension into a song, drum song or performance, flattens that into a MIDI
 * timeline and hands both to the writer. An import goes the other way, from a MIDI file to a note
 * song saved as .did. Each step that fails ends the conversion at once with a message naming the
 * file, so nothing is written unless loading succeeded.
 */
#include "launcher/FileConversion.h"

#include "core/PlainFile.h"
#include "drummachine/DrumExport.h"
#include "drummachine/ModFileIO.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/MidiImport.h"
#include "noteeditor/NoteExport.h"
#include "noteeditor/NoteSong.h"
#include "sound/AudioExport.h"
#include "sound/MidiFile.h"
#include "sound/MidiSystem.h"
#include "stage/PerformanceExport.h"
#include "stage/PerformanceLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>
#include <functional>
#include <memory>

namespace velorin {

namespace {

bool writeMidi(const ExportInput &input, const QString &out, QString *why)
{
    return writeMidiFile(*input.timeline, out, why);
}

// Renders the timeline with the sound font from the environment options. The reason for a failure
// reaches the caller through `why`, which is left untouched on success.
bool writeAudio(const ExportInput &input, const QString &out, QString *why)
{
    // The terminal sees the render go on: a long song takes a while.
    const bool terminal = isatty(fileno(stderr));
    // The percentage is drawn over itself: the carriage return goes back to the line start and the
    // number is padded to three places, so 0.5 prints " 50%". That is four characters, which is
    // why four blanks wipe it afterwards. When stderr is redirected, nothing is printed.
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

// Every format --export writes, by OUT's extension: one line each.
const std::vector<OutputFormat> &outputFormats()
{
    static const std::vector<OutputFormat> formats = {
        {{QStringLiteral("mid"), QStringLiteral("midi")}, writeMidi},
        {{QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg")}, writeAudio},
    };
    return formats;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

ConversionResult failed(const QString &text)
{
    return {false, text};
}

// Reads a whole file of at most `limit` bytes. The size is tested first so that an oversized file
// is refused without being read, and again after reading, because a file can grow in between or
// report no useful size. Asking for one byte more than allowed reveals the excess: with a limit of
// 10, ten bytes pass and an eleventh fails.
bool readBounded(const QString &path, qint64 limit, QByteArray *bytes, QString *why)
{
    QFile file(path);
    if (!PlainFile::openForReading(file, why))
        return false;
    if (file.size() > limit) {
        *why = QStringLiteral("文件太大");
        return false;
    }
    *bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes->size() > limit) {
        *why = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("文件太大");
        return false;
    }
    return true;
}

}  // namespace

// The output's extension is settled before the input is opened, so a mistyped format costs no
// loading. Both extensions are lowered first, so SONG.DID and OUT.WAV work too.
ConversionResult exportFile(const QString &in, const QString &out, const std::vector<OutputFormat> &more)
{
    const QString outSuffix = QFileInfo(out).suffix().toLower();
    std::vector<OutputFormat> formats = outputFormats();
    formats.insert(formats.end(), more.begin(), more.end());
    const OutputFormat *format = nullptr;
    QStringList known;
    for (const OutputFormat &f : formats) {
        // There is no break, because the loop also gathers the known extensions for the error
        // text. The last match therefore wins, and an entry in `more` replaces a built-in one with
        // the same extension. `format` points into `formats`, which must not change after this.
        if (f.suffixes.contains(outSuffix))
            format = &f;
        for (const QString &suffix : f.suffixes)
            known << QLatin1Char('.') + suffix;
    }
    if (!format)
        return failed(QStringLiteral("cannot export to %1: unknown file type '.%2' (known: %3).")
                          .arg(native(out), outSuffix, known.join(QStringLiteral(", "))));

    ExportInput input;
    input.path = in;
    MidiTimeline timeline;
    // `input` only borrows the song and the timeline, so these locals must outlive the write call
    // at the end.
    auto noteSong = std::make_unique<NoteSong>();
    auto drumSong = std::make_unique<DrumSong>();
    const QString inSuffix = QFileInfo(in).suffix().toLower();
    QString why;
    if (inSuffix == QLatin1String("did")) {
        if (!loadDid(in, *noteSong, &why))
            return failed(QStringLiteral("cannot read the song %1: %2").arg(native(in), why));
        input.kind = ExportInput::Kind::NoteSong;
        input.noteSong = noteSong.get();
        timeline = noteSongTimeline(*noteSong);
    } else if (inSuffix == QLatin1String("bcf")) {
        QFile file(in);
        if (!PlainFile::openForReading(file, &why))
            return failed(QStringLiteral("cannot read the drum song %1: %2").arg(native(in), why));
        const std::optional<SongData> data = ParseSong(file);
        if (!data)
            return failed(QStringLiteral("cannot read the drum song %1: the file is damaged.").arg(native(in)));
        drumSong->apply(*data);
        // No pointer to the drum song is passed on; a writer gets its kind, path and timeline.
        input.kind = ExportInput::Kind::DrumSong;
        timeline = drumTimeline(*drumSong, 1);
    } else if (inSuffix == QLatin1String("tnr")) {
        QByteArray bytes;
        if (!readBounded(in, PerformanceLibrary::MaxPerformanceBytes, &bytes, &why))
            return failed(QStringLiteral("cannot read the performance %1: %2").arg(native(in), why));
        input.kind = ExportInput::Kind::Performance;
        timeline = performanceTimeline(PerformanceLibrary::decodeText(bytes));
    } else {
        return failed(QStringLiteral("cannot export %1: unknown file type (known: .did, .bcf, .tnr).").arg(native(in)));
    }
    input.timeline = &timeline;
    if (!format->write(input, out, &why))
        return failed(QStringLiteral("cannot write %1: %2").arg(native(out), why));
    return {true, {}};
}

// Only the output's extension is checked here; whether the input is usable MIDI is left to the
// importer. Parts it dropped do not make the result a failure, and since the message is meant for
// failures, they are reported on stderr directly.
ConversionResult importFile(const QString &in, const QString &out)
{
    if (QFileInfo(out).suffix().toLower() != QLatin1String("did"))
        return failed(QStringLiteral("cannot import into %1: the output must be a song (.did).").arg(native(out)));
    auto song = std::make_unique<NoteSong>();
    const MidiImportResult result = importMidiFile(in, *song);
    if (!result.ok)
        return failed(QStringLiteral("cannot import %1: %2").arg(native(in), result.error));
    QString why;
    if (!saveDid(*song, out, &why))
        return failed(QStringLiteral("cannot write %1: %2").arg(native(out), why));
    // What did not fit is worth knowing, though the import went through.
    if (!result.dropped.isEmpty())
        std::fprintf(stderr, "velorin: %s\n", result.dropped.toLocal8Bit().constData());
    return {true, {}};
}

}  // namespace velorin
