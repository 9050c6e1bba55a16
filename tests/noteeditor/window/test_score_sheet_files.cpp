// Sheets of files other programs wrote at test time (abc2midi from ABC
// tunes, mido, MuseScore 3 headless): for each, the table shows the key,
// meter and upbeat the SVG sheet is written in, the chord notes kept, the
// drum notes left out, and the lyrics as the SVG reads them.
#include "MidiFileTools.h"
#include "noteeditor/ScoreSheet.h"
#include "noteeditor/window/JianpuExport.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace velorin;
using velorin::test::runPython;

namespace {

struct Wanted {
    QString key;    // "1=G"
    QString meter;  // "3/4"
    int pickup = 0;  // columns of the first bar when it is short, else 0
    QString lyrics;  // the verses as the SVG reads them
    bool triplets = false;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

bool run(const QString &program, const QStringList &arguments, const QString &home, QString *error)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // MuseScore keeps its settings away from the user's.
    QDir().mkpath(home);
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QLatin1String(variable), home);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(60000);
    *error = QString::fromLocal8Bit(process.readAllStandardError());
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool have(const char *program)
{
    return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty();
}

// The texts of an SVG in its order; `size` keeps those of one font size.
QStringList svgTexts(const QByteArray &svg, const QString &size = {})
{
    static const QRegularExpression text(QStringLiteral("<text ([^>]*)>([^<]*)</text>"));
    QStringList texts;
    for (auto it = text.globalMatch(QString::fromUtf8(svg)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (size.isEmpty() || m.captured(1).contains(QStringLiteral("font-size=\"%1\"").arg(size)))
            texts << m.captured(2).trimmed();
    }
    return texts;
}

// Checks one score's sheet and prints its row.
void check(const std::string &source, const Score &score, const Wanted &wanted, const QString &svgPath)
{
    QString why;
    ASSERT_TRUE(exportScoreSheetFile(score, {}, svgPath, &why)) << why.toStdString();
    JianpuSheet sheet;
    ASSERT_TRUE(buildScoreSheet(score, {}, &sheet, &why));

    int notes = 0, drums = 0;
    for (const ScorePart &part : score.parts)
        for (const ScoreVoice &voice : part.voices)
            for (const ScoreNote &n : voice.notes)
                if (!n.isRest() && !n.tiedFromPrevious)
                    ++(part.drums ? drums : notes);
    int kept = 0;
    bool triplets = false;
    for (const JianpuPart &part : sheet.parts) {
        bool tied = false;
        for (const JianpuBar &bar : part.bars)
            for (const JianpuNote &n : bar.notes) {
                if (!n.isRest() && !tied)
                    kept += 1 + int(n.lower.size());
                tied = n.tieToNext;
                triplets = triplets || n.tupletStart;
            }
    }
    const QByteArray svg = readAll(svgPath);
    const QStringList header = svgTexts(svg, QStringLiteral("12"));
    const QString key = header.value(0) + header.value(1);
    const QString meter = header.value(2);
    const QString lyrics = svgTexts(svg, QStringLiteral("13")).join(u' ').replace(QStringLiteral("- "), QStringLiteral("-"));
    const JianpuBar &first = sheet.parts.at(0).bars.at(0);
    const int pickup = sheet.parts[0].bars.size() > 1 && first.columns < sheet.parts[0].bars[1].columns ? first.columns : 0;
    std::printf("| %-38s | %-5s | %-4s | %2d | %4d of %4d | %3d | %-3s | %s\n", source.c_str(), qPrintable(key),
                qPrintable(meter), pickup, kept, notes, drums, triplets ? "yes" : "no", qPrintable(lyrics.left(48)));

    EXPECT_EQ(key, wanted.key);
    EXPECT_EQ(meter, wanted.meter);
    EXPECT_EQ(pickup, wanted.pickup);
    EXPECT_EQ(kept, notes) << "every note of every chord, drums left out";
    EXPECT_EQ(lyrics, wanted.lyrics);
    EXPECT_EQ(triplets, wanted.triplets);
    for (const JianpuPart &part : sheet.parts)
        EXPECT_FALSE(part.name.contains(QStringLiteral("Drum"), Qt::CaseInsensitive));
}

Score midiScore(const QString &path)
{
    Score score;
    QString why;
    EXPECT_TRUE(readMidiScore(readAll(path), &score, &why)) << why.toStdString();
    return score;
}

}  // namespace

TEST(ScoreSheetFiles, FromOtherPrograms)
{
    QTemporaryDir folder;
    std::printf("| %-38s | %-5s | %-4s | %2s | %12s | %3s | %-3s | %s\n", "source", "key", "time", "up", "chord notes",
                "drm", "3", "lyrics");
    struct Abc {
        const char *name;
        const char *tune;
        Wanted wanted;
    };
    const std::vector<Abc> tunes = {
        {"abc2midi: 3/4 in G, upbeat, lyrics",
         "X:1\nT:Upbeat\nM:3/4\nL:1/8\nQ:1/4=100\nK:G\n"
         "D2 | G2 B2 d2 | (3cBA G2 z2 | g4 f2 | g6 |]\n"
         "w: Twin-kle twin-kle lit-tle star how I won-der\n",
         {QStringLiteral("1=G"), QStringLiteral("3/4"), 12, QStringLiteral("Twin-kle twin-kle lit-tle star how I won-der"),
          true}},
        {"abc2midi: 6/8 jig in Am, chords, drums",
         "X:2\nT:Jig\nM:6/8\nL:1/8\nQ:1/4=178\nK:Am\n%%MIDI drum dzdd 36 38 42 100 90 70\n%%MIDI drumon\n"
         "\"Am\"[A,CE]3 [A,CE]3 | \"F\"ABc BAG | \"E\"[E,^G,B,]3 e3 | \"Am\"A6 |]\n",
         {QStringLiteral("1=C"), QStringLiteral("6/8"), 0, {}, false}},
        {"abc2midi: 4/4 at 72 in D, triplets",
         "X:3\nT:Dots\nM:4/4\nL:1/16\nQ:1/4=72\nK:D\n"
         "A3B c2d2 (3e2f2g2 a4 | b6a2 (3:2:3f4e4d4 | A2B2 c3d e8 |]\n",
         {QStringLiteral("1=D"), QStringLiteral("4/4"), 0, {}, true}},
    };
    if (have("abc2midi")) {
        for (const Abc &t : tunes) {
            SCOPED_TRACE(t.name);
            const QString abc = folder.filePath(QStringLiteral("tune.abc"));
            const QString mid = folder.filePath(QStringLiteral("tune.mid"));
            QFile::remove(mid);
            QFile file(abc);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(t.tune);
            file.close();
            QString error;
            ASSERT_TRUE(run(QStringLiteral("abc2midi"), {abc, QStringLiteral("-o"), mid}, folder.filePath("home"), &error))
                << error.toStdString();
            check(t.name, midiScore(mid), t.wanted, folder.filePath(QStringLiteral("tune.svg")));
        }
    }

    // mido, no key signature, at 100 bpm: Twinkle in G (no F or F♯ at all)
    // is written in G, the key it begins and ends in.
    const QString twinkle = folder.filePath(QStringLiteral("twinkle.mid"));
    QString error;
    ASSERT_TRUE(runPython(QStringLiteral(R"(
import sys, mido
f = mido.MidiFile(type=0, ticks_per_beat=384); t = mido.MidiTrack(); f.tracks.append(t)
t.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(100)))
for p in [67, 67, 74, 74, 76, 76, 74, 72, 72, 71, 71, 69, 69, 67]:
    t.append(mido.Message('note_on', note=p, velocity=80, time=0))
    t.append(mido.Message('note_off', note=p, time=340))
    t.append(mido.Message('note_off', note=p, time=44))
f.save(sys.argv[1])
)"),
                          {twinkle}, &error))
        << error.toStdString();
    check("mido: Twinkle in G, no signature", midiScore(twinkle), {QStringLiteral("1=G"), QStringLiteral("4/4"), 0, {}, false},
          folder.filePath(QStringLiteral("twinkle.svg")));

    if (!have("mscore3"))
        GTEST_SKIP() << "MuseScore 3 is not installed";
    // Our feature score through MuseScore, less its grace note.
    QByteArray ours = readAll(QStringLiteral(VELORIN_SOURCE_DIR "/tests/score/fixtures/features.musicxml"));
    const qsizetype grace = ours.indexOf("<note><grace/>");
    ours.remove(grace, ours.indexOf("</note>", grace) + 7 - grace);
    const QString in = folder.filePath(QStringLiteral("features.musicxml"));
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ours);
    }
    const QString out = folder.filePath(QStringLiteral("muse.musicxml"));
    ASSERT_TRUE(run(QStringLiteral("mscore3"), {QStringLiteral("-o"), out, in}, folder.filePath("muse-home"), &error))
        << error.toStdString();
    Score score;
    ASSERT_TRUE(readMusicXml(readAll(out), &score, &error)) << error.toStdString();
    check("MuseScore 3: features.musicxml", score,
          // Two verses, stacked: the first read, then the second.
          {QStringLiteral("1=G"), QStringLiteral("3/4"), 12, QStringLiteral("Hap-py Good night"), true},
          folder.filePath(QStringLiteral("muse.svg")));
}
