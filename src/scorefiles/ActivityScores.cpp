#include "scorefiles/ActivityScores.h"

#include "core/PlainFile.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NotePlayback.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/ScoreSheet.h"
#include "drummachine/ModFileIO.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"
#include "score/TimelineScore.h"
#include "score/Voices.h"
#include "stage/PerformanceExport.h"
#include "stage/PerformanceLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace velorin {

namespace {

constexpr Beats Sixteenth(1, 4);

enum class Kind { Midi, MusicXml, CompressedMusicXml, NoteSong, DrumSong, Performance, Unknown };

Kind kindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mid") || suffix == QLatin1String("midi"))
        return Kind::Midi;
    if (suffix == QLatin1String("musicxml") || suffix == QLatin1String("xml"))
        return Kind::MusicXml;
    if (suffix == QLatin1String("mxl"))
        return Kind::CompressedMusicXml;
    if (suffix == QLatin1String("did"))
        return Kind::NoteSong;
    if (suffix == QLatin1String("bcf"))
        return Kind::DrumSong;
    if (suffix == QLatin1String("tnr"))
        return Kind::Performance;
    return Kind::Unknown;
}

qint64 largest(Kind kind)
{
    switch (kind) {
    case Kind::MusicXml:
    case Kind::CompressedMusicXml:
        return MusicXmlLargest;
    case Kind::Performance:
        return PerformanceLibrary::MaxPerformanceBytes;
    default:
        return MidiFileLargest;  // a song or drum song is far smaller still
    }
}

}  // namespace

Score scoreFromNoteSong(const NoteSong &song)
{
    Score score;
    score.tempos.push_back({Beats(), 15000.0 / NoteSong::columnMs(song.tempo())});
    for (int track = 0; track < NoteTrackCount; ++track) {
        std::vector<ScoreNote> notes;
        ScorePart part;
        part.channel = track;
        part.name = QCoreApplication::translate("Score", "音轨 %1").arg(track + 1);
        int lastProgram = -1;
        const int last = song.lastUsedColumn(track);
        for (int column = 0; column <= last; ++column) {
            const int value = song.note(column, track);
            if (!NoteSong::isStart(value))
                continue;
            const int row = NoteSong::rowOf(value);
            int end = column + 1;
            while (end <= NoteLastColumn && song.note(end, track) == NoteHeld + row)
                ++end;
            ScoreNote note;
            note.onset = Sixteenth * column;
            note.duration = Sixteenth * (end - column);
            note.pitch = 127 - row;
            note.velocity = NotePlayback::Velocity;
            const int program = song.program(column, track);
            if (lastProgram < 0)
                part.program = program;
            else if (program != lastProgram)
                part.programChanges.push_back({note.onset, program});
            lastProgram = program;
            notes.push_back(note);
        }
        if (notes.empty())
            continue;
        part.voices = splitVoices(std::move(notes));
        score.parts.push_back(std::move(part));
    }
    score.normalise();
    return score;
}

Score noteSongAsSheetShows(const NoteSong &song, const JianpuOptions &options)
{
    const Score score = scoreFromNoteSong(song);
    ScoreSheetOptions shown;
    shown.key = options.key;
    const QStringList meter = jianpuMeterText(options.meter).split(u'/');
    shown.numerator = meter.value(0).toInt();
    shown.denominator = meter.value(1).toInt();
    for (std::size_t p = 0; p < score.parts.size(); ++p)
        if (score.parts[p].channel == options.track)
            shown.part = int(p);
    Score out;
    QString why;
    // A song's parts and the sheet's meters always fit.
    return scoreAsSheetShows(score, shown, &out, &why) ? out : score;
}

Score scoreFromDrumSong(const SongData &song)
{
    Score score;
    score.tempos.push_back({Beats(), 15000.0 / drumPeriodForTempo(song.tempo)});
    std::vector<int> patterns;
    for (std::int16_t entry : song.songList) {
        if (entry < 1 || entry > DrumPatternCount)
            break;
        patterns.push_back(entry);
    }
    if (patterns.empty())
        patterns.push_back(1);
    std::vector<ScoreNote> notes;
    Beats at;
    for (int pattern : patterns) {
        for (int step = 0; step < DrumStepsPerPattern; ++step, at += Sixteenth) {
            const auto &cells = song.cells[std::size_t((pattern - 1) * DrumStepsPerPattern + step)];
            for (const StepCell &cell : cells)
                if (cell.Active != 0 && cell.Vol > 0)
                    notes.push_back({at, Sixteenth, cell.Inst, cell.Vol, false, false, 1, 1, {}});
        }
    }
    ScorePart part;
    part.name = QCoreApplication::translate("Score", "鼓");
    part.channel = 9;
    part.drums = true;
    part.voices = splitVoices(std::move(notes));
    if (!part.voices.empty())
        score.parts.push_back(std::move(part));
    score.normalise();
    return score;
}

Score scoreFromPerformance(const QString &text)
{
    Score score = scoreFromTimeline(performanceTimeline(text));
    for (ScorePart &part : score.parts)
        part.name = QCoreApplication::translate("Score", "旋律");
    return score;
}

bool isScoreFilePath(const QString &path)
{
    return kindOf(path) != Kind::Unknown;
}

QString scoreFileFilter()
{
    return QCoreApplication::translate("Score", "乐谱文件 (*.mid *.midi *.musicxml *.xml *.mxl *.did *.bcf *.tnr)");
}

bool readScoreFile(const QString &path, Score *score, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    const Kind kind = kindOf(path);
    if (kind == Kind::Unknown)
        return fail(QCoreApplication::translate(
            "Score", "不认识这种文件（可以打开 .mid、.musicxml、.xml、.mxl、.did、.bcf、.tnr）"));
    QFile file(path);
    QString reason;
    if (!PlainFile::openForReading(file, &reason))
        return fail(reason);
    const qint64 limit = largest(kind);
    if (file.size() > limit)
        return fail(QCoreApplication::translate("Score", "文件太大"));
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > limit)
        return fail(QCoreApplication::translate("Score", "文件太大"));

    Score read;
    switch (kind) {
    case Kind::Midi:
        if (!readMidiScore(bytes, &read, why))
            return false;
        break;
    case Kind::MusicXml:
        if (!readMusicXml(bytes, &read, why))
            return false;
        break;
    case Kind::CompressedMusicXml:
        if (!readCompressedMusicXml(bytes, &read, why))
            return false;
        break;
    case Kind::NoteSong: {
        auto song = std::make_unique<NoteSong>();
        const QString refused = parseDid(bytes, *song);
        if (!refused.isEmpty())
            return fail(refused);
        read = scoreFromNoteSong(*song);
        break;
    }
    case Kind::DrumSong: {
        const std::optional<SongData> song = ParseSong(bytes);
        if (!song)
            return fail(QCoreApplication::translate("Score", "鼓点文件已损坏"));
        read = scoreFromDrumSong(*song);
        break;
    }
    case Kind::Performance:
        read = scoreFromPerformance(PerformanceLibrary::decodeText(bytes));
        break;
    case Kind::Unknown:
        break;
    }
    if (read.title.isEmpty())
        read.title = QFileInfo(path).completeBaseName();
    *score = std::move(read);
    return true;
}

}  // namespace velorin
