// velorin --export / --import: run as a separate program without a display,
// also while another Velorin holds the program's place; a failure says why
// on standard error, ends with 1 and leaves no output (an old one whole).
#include "launcher/SingleInstance.h"
#include "launcher/StartArguments.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"
#include "score/JianpuText.h"

#include "MidiFileTools.h"
#include "RawFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <unistd.h>

using namespace velorin;
using namespace velorin::test;

namespace {

// The exit code starts at -1, a value the tests never expect, so a run without a result cannot
// pass as a success or as a reported failure.
struct Outcome {
    int exitCode = -1;
    QString err;
};

Outcome runWithoutDisplay(const QString &command, const QStringList &arguments, const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder);
    program.start(command, arguments);
    if (!program.waitForFinished(60000))
        return {};
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardError())};
}

Outcome runVelorin(const QStringList &arguments, const QString &folder)
{
    return runWithoutDisplay(QStringLiteral(VELORIN_PROGRAM), arguments, folder);
}

// A one-note song.
void saveTune(const QString &path)
{
    auto song = std::make_unique<NoteSong>();
    song->drawNote(0, 60, 0, 0, 0);
    ASSERT_TRUE(saveDid(*song, path));
}

// A failed ASSERT leaves this helper but not the test that called it. The file is flushed and
// closed when the object goes out of scope.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ConversionArguments, ExportAndImportTakeTwoNamesAndStandAlone)
{
    const QString p = QStringLiteral("velorin");
    const StartArguments exported = parseStartArguments({p, QStringLiteral("--export"), QStringLiteral("a.did"), QStringLiteral("b.mid")});
    EXPECT_EQ(exported.action, StartArguments::Action::Convert);
    EXPECT_EQ(exported.conversion, StartArguments::Conversion::Export);
    EXPECT_EQ(exported.from, QStringLiteral("a.did"));
    EXPECT_EQ(exported.to, QStringLiteral("b.mid"));
    const StartArguments imported = parseStartArguments({p, QStringLiteral("--import"), QStringLiteral("a.mid"), QStringLiteral("b.did")});
    EXPECT_EQ(imported.action, StartArguments::Action::Convert);
    EXPECT_EQ(imported.conversion, StartArguments::Conversion::Import);
    // Each of these must be refused as a whole: one name, no name, a name too many, and two
    // conversions in one line.
    for (const QStringList &wrong : {QStringList{p, QStringLiteral("--export"), QStringLiteral("a.did")},
                                     QStringList{p, QStringLiteral("--import")},
                                     QStringList{p, QStringLiteral("--export"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                     QStringList{p, QStringLiteral("--export"), QStringLiteral("a"), QStringLiteral("b"),
                                                 QStringLiteral("--import"), QStringLiteral("c"), QStringLiteral("d")}})
        EXPECT_EQ(parseStartArguments(wrong).action, StartArguments::Action::Fail) << wrong.join(u' ').toStdString();
}

TEST(ConversionProgram, ConvertsWithoutADisplayBesideARunningVelorin)
{
    int argc = 1;
    char name[] = "test_file_conversion";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // the running one's socket lives in an application
    QTemporaryDir folder;
    const QString dir = folder.path();
    // Another Velorin holds the program's place: a conversion neither hands
    // its line over nor waits for it.
    SingleInstance running(SingleInstance::programBase());
    ASSERT_EQ(running.start(dir, {}), SingleInstance::Outcome::Running);

    auto song = std::make_unique<NoteSong>();
    song->setTempo(150);
    song->drawNote(0, 127 - 60, 0, 3, 0);
    song->drawNote(3, 127 - 67, 2, 2, 24);
    ASSERT_TRUE(saveDid(*song, folder.filePath(QStringLiteral("tune.did"))));
    write(folder.filePath(QStringLiteral("take.tnr")), "0012xx05");
    QFile::copy(QStringLiteral(VELORIN_SOURCE_DIR "/tests/drummachine/fixtures/new_song.bcf"), folder.filePath(QStringLiteral("drums.bcf")));

    for (const auto &[from, to] : {std::pair{"tune.did", "tune.mid"}, std::pair{"drums.bcf", "drums.mid"},
                                   std::pair{"take.tnr", "take.mid"}}) {
        const Outcome run = runVelorin({QStringLiteral("--export"), QString::fromLatin1(from), QString::fromLatin1(to)}, dir);
        EXPECT_EQ(run.exitCode, 0) << from << ": " << run.err.toStdString();
        const MidicsvFile file = readWithMidicsv(folder.filePath(QString::fromLatin1(to)));
        EXPECT_TRUE(file.ok) << to << ": " << file.error.toStdString();
    }
    const MidicsvFile tune = readWithMidicsv(folder.filePath(QStringLiteral("tune.mid")));
    // Two notes on channels 0 and 3, each with its bank select and program first.
    ASSERT_EQ(tune.messages.size(), 10u);

    // And back: the song imported from the exported file is the song.
    Outcome run = runVelorin({QStringLiteral("--import"), QStringLiteral("tune.mid"), QStringLiteral("again.did")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    auto again = std::make_unique<NoteSong>();
    ASSERT_TRUE(loadDid(folder.filePath(QStringLiteral("again.did")), *again));
    EXPECT_EQ(again->tempo(), 150);
    EXPECT_EQ(again->note(0, 0), 127 - 60);
    EXPECT_EQ(again->note(3, 0), NoteHeld + 127 - 60);
    EXPECT_EQ(again->note(2, 1), 127 - 67);
    EXPECT_EQ(again->program(2, 1), 24);

    run = runVelorin({QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("tune.wav")}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(contents(folder.filePath(QStringLiteral("tune.wav"))).startsWith("RIFF"));

    // The numbered-notation sheet, with no display either.
    for (const auto &[to, magic] : {std::pair{"tune.pdf", "%PDF"}, std::pair{"tune.svg", "<?xml"},
                                    std::pair{"tune.png", "\x89PNG"}}) {
        run = runVelorin({QStringLiteral("--export"), QStringLiteral("tune.did"), QString::fromLatin1(to)}, dir);
        EXPECT_EQ(run.exitCode, 0) << to << ": " << run.err.toStdString();
        EXPECT_TRUE(contents(folder.filePath(QString::fromLatin1(to))).startsWith(magic)) << to;
    }

    // MusicXML out, and back in: the song as a score, imported again.
    run = runVelorin({QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("tune.musicxml")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(contents(folder.filePath(QStringLiteral("tune.musicxml"))).contains("<score-partwise"));
    run = runVelorin({QStringLiteral("--import"), QStringLiteral("tune.musicxml"), QStringLiteral("fromxml.did")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    auto fromXml = std::make_unique<NoteSong>();
    ASSERT_TRUE(loadDid(folder.filePath(QStringLiteral("fromxml.did")), *fromXml));
    EXPECT_EQ(fromXml->note(0, 0), 127 - 60);
    EXPECT_EQ(fromXml->note(2, 1), 127 - 67);
    EXPECT_EQ(fromXml->program(2, 1), 24);
    // A sheet straight from the MIDI file and from the score, with the
    // command line's choices.
    for (const char *from : {"tune.mid", "tune.musicxml"}) {
        run = runVelorin({QStringLiteral("--export"), QString::fromLatin1(from), QStringLiteral("choices.svg"),
                          QStringLiteral("--key"), QStringLiteral("F"), QStringLiteral("--time"), QStringLiteral("3/4"),
                          QStringLiteral("--part"), QStringLiteral("2")},
                         dir);
        ASSERT_EQ(run.exitCode, 0) << from << ": " << run.err.toStdString();
        const QByteArray svg = contents(folder.filePath(QStringLiteral("choices.svg")));
        EXPECT_TRUE(svg.contains(">3/4</text>")) << from;
        EXPECT_TRUE(svg.contains(">F</text>")) << from;
    }
}

// A typed tune goes wherever a score goes, and every song comes back as
// the same jianpu: a triplet-free melody with a tie across the bar line.
TEST(ConversionProgram, JianpuTextGoesEverywhereAScoreGoesAndBack)
{
    QTemporaryDir folder;
    const QString dir = folder.path();
    const QByteArray text = "title=送别\n1=G 4/4 4=120\n5 q3 q5 1' - | 6 1' 5 5 ~ | 5 - 0 0 |\nL: 长 亭 外 古 道 边 芳 草\n";
    write(folder.filePath(QStringLiteral("tune.jianpu")), text);
    const JianpuReading typed = readJianpuText(QString::fromUtf8(text));
    ASSERT_FALSE(typed.hasErrors()) << typed.firstError().toStdString();

    auto exportTo = [&](const QString &from, const QString &to) {
        const Outcome run = runVelorin({QStringLiteral("--export"), from, to}, dir);
        EXPECT_EQ(run.exitCode, 0) << from.toStdString() << " -> " << to.toStdString() << ": " << run.err.toStdString();
        return contents(folder.filePath(to));
    };
    // Notes with their onsets in ms at 120 bpm (1=G is G3); the tied 5 sounds once, three beats long.
    const std::vector<std::pair<int, double>> ons = {{62, 0}, {59, 500}, {62, 750}, {67, 1000},
                                                     {64, 2000}, {67, 2500}, {62, 3000}, {62, 3500}};
    exportTo(QStringLiteral("tune.jianpu"), QStringLiteral("tune.mid"));
    const MidicsvFile midi = readWithMidicsv(folder.filePath(QStringLiteral("tune.mid")));
    ASSERT_TRUE(midi.ok) << midi.error.toStdString();
    std::vector<std::pair<int, double>> heard;
    double lastOff = 0;
    for (const FileMessage &m : midi.messages) {
        if ((m.message & 0xF0) == 0x90 && (m.message >> 16) != 0)
            heard.push_back({int((m.message >> 8) & 0x7F), m.ms});
        else if ((m.message & 0xF0) == 0x80 || (m.message & 0xF0) == 0x90)
            lastOff = m.ms;
    }
    ASSERT_EQ(heard.size(), ons.size());
    for (std::size_t i = 0; i < ons.size(); ++i) {
        EXPECT_EQ(heard[i].first, ons[i].first) << i;
        EXPECT_NEAR(heard[i].second, ons[i].second, 2) << i;
    }
    EXPECT_NEAR(lastOff, 5000, 2);

    EXPECT_TRUE(exportTo(QStringLiteral("tune.jianpu"), QStringLiteral("tune.wav")).startsWith("RIFF"));
    EXPECT_TRUE(exportTo(QStringLiteral("tune.jianpu"), QStringLiteral("tune.musicxml")).contains("<score-partwise"));
    const QByteArray svg = exportTo(QStringLiteral("tune.jianpu"), QStringLiteral("tune.svg"));
    EXPECT_TRUE(svg.contains(QStringLiteral(">送别</text>").toUtf8()));
    EXPECT_TRUE(svg.contains(QStringLiteral(">芳</text>").toUtf8()));
    EXPECT_TRUE(exportTo(QStringLiteral("tune.jianpu"), QStringLiteral("tune.pdf")).startsWith("%PDF"));
    // The words are text in the PDF, in the order they are sung.
    QProcess pdfText;
    pdfText.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                folder.filePath(QStringLiteral("tune.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(pdfText.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(pdfText.readAllStandardOutput()).simplified().contains(QStringLiteral("长 亭 外 古 道 边 芳 草")));
    exportTo(QStringLiteral("tune.jianpu"), QStringLiteral("tune.did"));
    auto song = std::make_unique<NoteSong>();
    ASSERT_TRUE(loadDid(folder.filePath(QStringLiteral("tune.did")), *song));
    EXPECT_EQ(song->note(0, 0), 127 - 62);

    // Back to text from each: the same notes (a song keeps no rests after its last note).
    auto sounding = [](const JianpuReading &reading) {
        std::vector<ScoreNote> notes;
        for (const ScoreNote &note : reading.score.parts.at(0).voices.at(0).notes)
            if (!note.isRest())
                notes.push_back(note);
        return notes;
    };
    const std::vector<ScoreNote> melody = sounding(typed);
    for (const char *from : {"tune.did", "tune.mid", "tune.musicxml"}) {
        const QByteArray back = exportTo(QString::fromLatin1(from), QStringLiteral("back.jianpu"));
        const JianpuReading again = readJianpuText(QString::fromUtf8(back));
        ASSERT_FALSE(again.hasErrors()) << from << ": " << back.toStdString();
        ASSERT_FALSE(again.score.parts.empty()) << from;
        const std::vector<ScoreNote> notes = sounding(again);
        ASSERT_EQ(notes.size(), melody.size()) << from << ": " << back.toStdString();
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].pitch, melody[i].pitch) << from << " note " << i;
            EXPECT_EQ(notes[i].onset, melody[i].onset) << from << " note " << i;
            EXPECT_EQ(notes[i].duration, melody[i].duration) << from << " note " << i;
        }
    }
    // MusicXML keeps the words, so its jianpu has them again.
    EXPECT_TRUE(QString::fromUtf8(contents(folder.filePath(QStringLiteral("back.jianpu")))).contains(QStringLiteral("长 亭 外")));

    // A text with a mistake is refused at its place, and nothing is written.
    write(folder.filePath(QStringLiteral("bad.jianpu")), "1 2 x 3 |\n");
    const Outcome bad = runVelorin({QStringLiteral("--export"), QStringLiteral("bad.jianpu"), QStringLiteral("bad.mid")}, dir);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("第1行第5列"))) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("bad.mid"))));
    // A song is not made of a song or a drum song.
    const Outcome drums = runVelorin({QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("again.did")}, dir);
    EXPECT_EQ(drums.exitCode, 1);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("again.did"))));
}

TEST(ConversionProgram, FailuresSayWhyEndWithOneAndLeaveNoOutput)
{
    QTemporaryDir folder;
    const QString dir = folder.path();
    saveTune(folder.filePath(QStringLiteral("tune.did")));
    write(folder.filePath(QStringLiteral("broken.did")), "not a song");
    write(folder.filePath(QStringLiteral("broken.mid")), QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x40", 22));
    write(folder.filePath(QStringLiteral("old.mid")), "the old file");
    QFile::copy(QStringLiteral(VELORIN_SOURCE_DIR "/tests/drummachine/fixtures/new_song.bcf"), folder.filePath(QStringLiteral("drums.bcf")));
    const struct {
        QStringList arguments;
        const char *output;
        const char *says;
    } cases[] = {
        {{QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("tune.xyz")}, "tune.xyz", "unknown file type"},
        {{QStringLiteral("--export"), QStringLiteral("tune.txt"), QStringLiteral("tune.mid")}, "tune.mid", "unknown file type"},
        {{QStringLiteral("--export"), QStringLiteral("broken.did"), QStringLiteral("old.mid")}, "old.mid", "cannot read the song"},
        {{QStringLiteral("--export"), QStringLiteral("missing.did"), QStringLiteral("x.mid")}, "x.mid", "cannot read the song"},
        {{QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("no/folder/x.mid")}, "no/folder/x.mid", "cannot write"},
        {{QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("no/folder/x.wav")}, "no/folder/x.wav", "cannot write"},
        {{QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("no/folder/x.pdf")}, "no/folder/x.pdf", "cannot write"},
        {{QStringLiteral("--export"), QStringLiteral("broken.did"), QStringLiteral("x.pdf")}, "x.pdf", "cannot read the song"},
        {{QStringLiteral("--export"), QStringLiteral("drums.bcf"), QStringLiteral("x.svg")}, "x.svg", "note editor song"},
        {{QStringLiteral("--import"), QStringLiteral("broken.mid"), QStringLiteral("x.did")}, "x.did", "cannot import"},
        {{QStringLiteral("--import"), QStringLiteral("tune.did"), QStringLiteral("x.did")}, "x.did", "cannot import"},
        {{QStringLiteral("--import"), QStringLiteral("broken.mid"), QStringLiteral("x.wav")}, "x.wav", "cannot import into"},
        {{QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("x.pdf"), QStringLiteral("--part"), QStringLiteral("9")},
         "x.pdf", "没有第 9 个"},
        {{QStringLiteral("--export"), QStringLiteral("broken.mid"), QStringLiteral("x.svg")}, "x.svg", "cannot read"},
    };
    for (const auto &c : cases) {
        const Outcome run = runVelorin(c.arguments, dir);
        EXPECT_EQ(run.exitCode, 1) << c.says;
        // The last line is ours; a sheet's window system may warn before it.
        const QString said = run.err.trimmed().section(QLatin1Char('\n'), -1);
        EXPECT_TRUE(said.startsWith(QStringLiteral("velorin: ")) && said.contains(QString::fromUtf8(c.says)))
            << run.err.toStdString();
        if (QString::fromLatin1(c.output) == QStringLiteral("old.mid"))
            EXPECT_EQ(contents(folder.filePath(QStringLiteral("old.mid"))), QByteArray("the old file"));
        else
            EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(c.output)))) << c.output;
    }
    // Nothing else was left behind (no temporary files either).
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

namespace {

// Runs the program with arguments as raw bytes (QProcess would spell them
// as UTF-8), through the shell's printf.
Outcome runVelorinWithBytes(const QList<QByteArray> &arguments, const QString &folder)
{
    QByteArray line = "exec \"$0\"";
    for (const QByteArray &argument : arguments) {
        line += " \"$(printf '";
        for (const char c : argument)
            line += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        line += "')\"";
    }
    return runWithoutDisplay(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QString::fromLatin1(line), QStringLiteral(VELORIN_PROGRAM)}, folder);
}

}  // namespace

// An output that is the input, by a link or a second name for the same
// file, would be written over the input: refused, and the input stays.
TEST(ConversionProgram, AnOutputThatIsTheInputIsRefused)
{
    QTemporaryDir folder;
    const QString dir = folder.path();
    saveTune(folder.filePath(QStringLiteral("tune.did")));
    ASSERT_EQ(runVelorin({QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("in.mid")}, dir).exitCode, 0);
    const QByteArray midi = contents(folder.filePath(QStringLiteral("in.mid")));
    const QByteArray did = contents(folder.filePath(QStringLiteral("tune.did")));
    ASSERT_TRUE(QFile::link(QStringLiteral("in.mid"), folder.filePath(QStringLiteral("out.did"))));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("tune.did")), folder.filePath(QStringLiteral("out.mid"))));
    ASSERT_EQ(::link(QFile::encodeName(folder.filePath(QStringLiteral("in.mid"))).constData(),
                     QFile::encodeName(folder.filePath(QStringLiteral("hard.did"))).constData()), 0);
    const QStringList cases[] = {
        {QStringLiteral("--import"), QStringLiteral("in.mid"), QStringLiteral("out.did")},
        {QStringLiteral("--import"), QStringLiteral("in.mid"), QStringLiteral("hard.did")},
        {QStringLiteral("--export"), QStringLiteral("tune.did"), QStringLiteral("out.mid")},
        {QStringLiteral("--export"), QStringLiteral("./tune.did"), QStringLiteral("out.mid")},
    };
    for (const QStringList &arguments : cases) {
        const Outcome run = runVelorin(arguments, dir);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("is the input"))) << run.err.toStdString();
    }
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("in.mid"))), midi);
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("tune.did"))), did);
}

// Names that are no UTF-8 are read and written under the bytes given.
TEST(ConversionProgram, NamesPassThroughAsTheSystemGivesThem)
{
    RawFolder folder;
    const QString dir = folder.path();
    saveTune(folder.filePath(QStringLiteral("tune.did")));
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("tune.did")), folder.filePath(QStringLiteral("copy.did"))));
    ASSERT_EQ(::rename((folder.bytes() + "/copy.did").constData(), (folder.bytes() + "/\xe9.did").constData()), 0);

    Outcome run = runVelorinWithBytes({"--export", "\xe9.did", "\xff\xfe.mid"}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(folder.has("\xff\xfe.mid"));
    run = runVelorinWithBytes({"--import", "\xff\xfe.mid", "sub\xe9/\xfe.did"}, dir);
    EXPECT_EQ(run.exitCode, 1) << "no such folder";
    run = runVelorinWithBytes({"--import", "\xff\xfe.mid", "\xfe.did"}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Nothing under another name, nothing left half-written.
    QByteArrayList names = folder.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QByteArrayList{"tune.did", "\xe9.did", "\xfe.did", "\xff\xfe.mid"}));
}
