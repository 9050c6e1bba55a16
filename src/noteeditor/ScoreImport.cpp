#include "noteeditor/ScoreImport.h"

#include "core/PlainFile.h"
#include "drummachine/ModFileIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace velorin {

namespace {

std::int64_t columnOf(Beats at)
{
    return (at * Beats(4)).roundedTo(1).num();
}

int programAt(const ScorePart &part, Beats at)
{
    int program = part.program;
    for (const ScoreProgramChange &change : part.programChanges)
        if (change.at <= at)
            program = change.program;
    return std::clamp(program, 0, 127);
}

bool isFree(const NoteSong &song, int track, int first, int last)
{
    for (int column = first; column <= last; ++column)
        if (song.note(column, track) != NoteEmpty)
            return false;
    return true;
}

struct Placing {
    int voice = 0;
    Beats onset;
    int pitch = 0;
    int first = 0;
    int last = 0;
    int program = 0;
};

}  // namespace

MidiImportResult importScore(const Score &written, NoteSong &into)
{
    MidiImportResult result;
    // The editor has no repeats: it gets the music as played.
    const Score score = written.unrolled();
    if (score.noteCount() == 0) {
        result.error = QCoreApplication::translate("ScoreImport", "这个文件里没有音符");
        return result;
    }

    auto song = std::make_unique<NoteSong>();
    const double firstBpm = score.tempos.empty() ? NoteDefaultTempo : score.tempos.front().bpm;
    song->setTempo(std::clamp(int(std::lround(firstBpm)), NoteLeastTempo, NoteGreatestTempo));
    int tempoChanges = 0;
    for (std::size_t i = 1; i < score.tempos.size(); ++i)
        if (score.tempos[i].bpm != score.tempos[i - 1].bpm)
            ++tempoChanges;

    std::array<int, NoteTrackCount> owner{};
    owner.fill(-1);
    int pastGrid = 0, noRoom = 0;
    Beats firstCut(-1);
    for (std::size_t p = 0; p < score.parts.size(); ++p) {
        const ScorePart &part = score.parts[p];
        if (part.drums)
            continue;
        std::vector<Placing> notes;
        for (std::size_t v = 0; v < part.voices.size(); ++v)
            for (const ScoreNote &note : part.voices[v].notes) {
                if (note.isRest())
                    continue;
                const std::int64_t first = columnOf(note.onset);
                if (first > NoteLastColumn) {
                    ++pastGrid;
                    if (firstCut < Beats() || note.onset < firstCut)
                        firstCut = note.onset;
                    continue;
                }
                const std::int64_t last = std::clamp<std::int64_t>(columnOf(note.end()) - 1, first, NoteLastColumn);
                notes.push_back({int(v), note.onset, note.pitch, int(first), int(last), programAt(part, note.onset)});
            }
        // The melody first, a chord from its top: they take the part's first track.
        std::stable_sort(notes.begin(), notes.end(), [](const Placing &a, const Placing &b) {
            if (a.voice != b.voice)
                return a.voice < b.voice;
            if (a.onset != b.onset)
                return a.onset < b.onset;
            return a.pitch > b.pitch;
        });
        std::vector<int> order;  // the part's own tracks, then free ones, then any
        auto trackFor = [&](const Placing &n) {
            for (int t : order)
                if (isFree(*song, t, n.first, n.last))
                    return t;
            for (int t = 0; t < NoteTrackCount; ++t)
                if (owner[std::size_t(t)] < 0) {
                    owner[std::size_t(t)] = int(p);
                    order.push_back(t);
                    return t;
                }
            for (int t = 0; t < NoteTrackCount; ++t)
                if (isFree(*song, t, n.first, n.last))
                    return t;
            return -1;
        };
        for (const Placing &n : notes) {
            const int track = trackFor(n);
            if (track < 0) {
                ++noRoom;
                continue;
            }
            song->drawNote(track, 127 - n.pitch, n.first, n.last, n.program);
        }
    }

    const DrumScoreImport drums = drumSongFromScore(score);
    if (drums.hits > 0) {
        result.drums = drums.song;
        result.drumHits = drums.hits;
    }

    QStringList parts;
    if (pastGrid > 0) {
        // Bars counted as a player does: an upbeat is bar 0.
        const std::vector<Beats> bars = score.barStarts();
        int bar = 0;
        for (std::size_t i = 0; i < bars.size() && bars[i] <= firstCut; ++i)
            bar = int(i);
        const int shown = bar + (score.pickup > Beats() ? 0 : 1);
        parts << QCoreApplication::translate("ScoreImport", "%1 个超出第 %2 列的音符（乐曲从第 %3 小节起截断）").arg(pastGrid).arg(NoteLastColumn).arg(shown);
    }
    if (noRoom > 0)
        parts << QCoreApplication::translate("ScoreImport", "%1 个同时发声、已无空闲音轨的音符").arg(noRoom);
    if (tempoChanges > 0)
        parts << QCoreApplication::translate("ScoreImport", "%1 处速度变化（全曲按开头的速度 %2）").arg(tempoChanges).arg(song->tempo());
    if (drums.dropped > 0)
        parts << QCoreApplication::translate("ScoreImport", "%1 个放不进鼓点编辑器的鼓点").arg(drums.dropped);
    if (!parts.isEmpty())
        result.dropped = QCoreApplication::translate("ScoreImport", "导入时舍去了%1。").arg(parts.join(QCoreApplication::translate("ScoreImport", "、")));
    if (pastGrid > 0)
        result.dropped += QCoreApplication::translate("ScoreImport", "从原文件导出的乐谱保留整首乐曲。");

    into.assign(*song);
    result.ok = true;
    result.score = std::make_shared<const Score>(written);
    return result;
}

QString writeImportedDrums(MidiImportResult &result, const QString &folder, const QString &base)
{
    if (!result.drums || result.drumHits == 0)
        return {};
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".bcf"));
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).bcf").arg(base).arg(n));
    QString why;
    if (QFileInfo::exists(path) || !PlainFile::save(path, FormatSong(*result.drums), &why)) {
        result.dropped += QCoreApplication::translate("ScoreImport", "鼓声部没能存为鼓点文件：%1").arg(why.isEmpty() ? QDir::toNativeSeparators(path) : why);
        return {};
    }
    result.dropped += QCoreApplication::translate("ScoreImport", "鼓声部（%1 个鼓点）已存为鼓点文件 %2，不在音轨中播放。")
                          .arg(result.drumHits)
                          .arg(QDir::toNativeSeparators(path));
    result.drumSongPath = path;
    return path;
}

}  // namespace velorin
