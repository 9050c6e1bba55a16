// The command line: options, --help and --version, and what the document
// arguments open (at start and when a later start hands them over).

#include "core/NativeName.h"
#include "launcher/StartArguments.h"

#include "RawFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velorin;
using Action = StartArguments::Action;

namespace {

// Checks how the command line is read and what its document arguments come to. Parsing is tested
// first, with a table of argument lists fed to parseStartArguments; the version and help texts are
// then held against the project's own CMakeLists.txt and README.md. The document tests pass what
// is left after the options to startDocuments together with a start folder, and compare the drum
// song, the note song, the missing name and the rebuilt command line. The last test runs the real
// program without a display to see its exit code and error text.
struct ParseCase {
    const char *name;
    QStringList arguments;  // after the program's name
    Action action;
    QString audioFile;
    QStringList documents;
    // A row that leaves this as {} checks nothing of the printed text, since every string contains
    // the empty one.
    QString outputHas;  // a part of the printed text
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// ParseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParseStartArguments : public ::testing::TestWithParam<ParseCase> {};

// VELORIN_SOURCE_DIR has to be a string literal from the build, as it is joined to "/" at compile
// time. An unreadable file gives an empty string, which the callers catch with their own ASSERT on
// the expected text.
QString readSource(const char *path)
{
    QFile file(QStringLiteral(VELORIN_SOURCE_DIR "/") + QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST_P(ParseStartArguments, Reads)
{
    const ParseCase &c = GetParam();
    // The list starts with the program's name, as argv does, so the parser has to skip its first
    // entry.
    const StartArguments parsed = parseStartArguments(QStringList{QStringLiteral("velorin")} + c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    // For Print and Fail the other fields are left unchecked, because the program ends without
    // using a file or document.
    if (c.action == Action::Run) {
        EXPECT_EQ(parsed.audioFile, c.audioFile);
        EXPECT_EQ(parsed.documents, c.documents);
    }
    EXPECT_TRUE(parsed.output.contains(c.outputHas)) << parsed.output.toStdString();
}

// Window system options have to be recognised along with their values: -platform, -display and
// their like take the next argument, -reverse takes none and --style=fusion carries its own, so
// only tune.did is left as a document. The lambda turns each name into part of the test's name, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseStartArguments,
    ::testing::Values(
        ParseCase{"Nothing", {}, Action::Run, {}, {}, {}},
        ParseCase{"DrumSong", {"/open", "My Beat.bcf"}, Action::Run, {}, {"/open", "My Beat.bcf"}, {}},
        ParseCase{"AudioFileThenSong", {"--audio-file", "take.wav", "/open", "a.bcf"}, Action::Run, "take.wav",
                  {"/open", "a.bcf"}, {}},
        ParseCase{"AudioFileWithEquals", {"--audio-file=take.wav"}, Action::Run, "take.wav", {}, {}},
        ParseCase{"AfterDoubleDashAllAreDocuments", {"--", "--audio-file", "-x"}, Action::Run, {},
                  {"--audio-file", "-x"}, {}},
        ParseCase{"AudioFileWithoutPath", {"--audio-file"}, Action::Fail, {}, {}, "--audio-file"},
        ParseCase{"AudioFileEmptyPath", {"--audio-file="}, Action::Fail, {}, {}, "--audio-file"},
        ParseCase{"UnknownOption", {"--volume", "3"}, Action::Fail, {}, {}, "'--volume'"},
        ParseCase{"Version", {"--version"}, Action::Print, {}, {}, "Velorin "},
        ParseCase{"ShortVersion", {"-v"}, Action::Print, {}, {}, "Velorin "},
        ParseCase{"Help", {"--help"}, Action::Print, {}, {}, "Usage: velorin"},
        ParseCase{"ShortHelp", {"-h"}, Action::Print, {}, {}, "Usage: velorin"},
        // Before the window system takes its own options off the line.
        ParseCase{"HelpBesideWindowSystemOptions", {"-platform", "offscreen", "--help"}, Action::Print, {}, {},
                  "Usage: velorin"},
        ParseCase{"WindowSystemOptionsPass",
                  {"-platform", "xcb", "--style=fusion", "-reverse", "-display", ":1", "tune.did"}, Action::Run, {},
                  {"tune.did"}, {}},
        ParseCase{"UnknownBesideWindowSystemOptions", {"-platform", "xcb", "--bogus"}, Action::Fail, {}, {},
                  "'--bogus'"}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

// The expected number is read from the project() line of CMakeLists.txt, so a version bump needs
// no change here, but rewording that line does.
TEST(StartArguments, VersionIsTheProjectsVersion)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("project\\(Velorin VERSION ([0-9.]+)")).match(readSource("CMakeLists.txt"));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(versionText(), QStringLiteral("Velorin ") + m.captured(1));
}

TEST(StartArguments, HelpNamesEveryOptionAndVariableTheReadmeDocuments)
{
    const QString readme = readSource("README.md");
    const qsizetype from = readme.indexOf(QStringLiteral("\n## Options"));
    ASSERT_GE(from, 0);
    // The search starts one character on, or it would find the "## Options" heading itself and
    // leave an empty section.
    const qsizetype to = readme.indexOf(QStringLiteral("\n## "), from + 1);
    const QString options = readme.mid(from, to - from);
    QStringList named;
    // A letter must follow the two dashes, which keeps the dashed rule lines of a Markdown table
    // from counting as options.
    const QRegularExpression token(QStringLiteral("(--[a-z][a-z-]*|VELORIN_[A-Z_]+|/open)"));
    for (auto it = token.globalMatch(options); it.hasNext();)
        named << it.next().captured(1);
    named.removeDuplicates();
    // Duplicates are gone by now, so this counts distinct names. It guards the loop below, which
    // would pass without checking anything if the section came back empty.
    EXPECT_GE(named.size(), 6) << "the README's option table was not found whole";
    const QString help = helpText();
    for (const QString &name : named)
        EXPECT_TRUE(help.contains(name)) << name.toStdString();
    for (const char *own : {"--help", "--version"})
        EXPECT_TRUE(help.contains(QLatin1String(own))) << own;
}

TEST(StartDocuments, DrumSongPathIsMadeAbsoluteAgainstTheStartsFolder)
{
    struct Case {
        QStringList documents;
        QString drumSong;
    } cases[] = {
        {{"/open", "beats/Groove 1.bcf"}, "/home/me/beats/Groove 1.bcf"},
        {{"/open", "/srv/x.BCF"}, "/srv/x.BCF"},
        {{"/open", "../up.bcf"}, "/home/up.bcf"},
        {{"/open", "notes.did"}, ""},  // not a drum song
        {{"song.bcf"}, ""},            // no /open, and nothing there
        {{}, ""},
    };
    for (const Case &c : cases) {
        const StartDocuments docs = startDocuments(c.documents, QStringLiteral("/home/me"));
        EXPECT_EQ(docs.drumSong, c.drumSong) << c.documents.join(u' ').toStdString();
    }
}

// Anything else the arguments name opens in the note editor, whose reader
// refuses what is no song (with the reason); a name with nothing there is
// said. Relative names are read against the folder of the start that named
// them.
TEST(StartDocuments, NoteSongIsWhateverIsThereElseMissingIsSaid)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("songs"));
    const QString song = dir.filePath(QStringLiteral("songs/My Tune.did"));
    const QString text = dir.filePath(QStringLiteral("songs/tune.txt"));
    for (const QString &path : {song, text}) {
        QFile file(path);
        // Opening for writing is enough to create the file. It stays empty, because startDocuments
        // decides by what is there and leaves the content to the reader.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Opening a pipe to read blocks until someone writes to it. Nobody does here, so this case
    // would hang if startDocuments opened what it finds.
    const QString pipe = dir.filePath(QStringLiteral("songs/pipe.did"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A link to itself cannot be followed, so a plain existence test would call it missing. It is
    // still expected as the note song, as something does stand under that name.
    const QString loop = dir.filePath(QStringLiteral("songs/loop.did"));
    QFile::link(loop, loop);

    // Arguments are joined with a space before the name is looked up, so "songs/My" and "Tune.did"
    // find "songs/My Tune.did", and surrounding quotes are taken off. After /open a file that is
    // no drum song is reported missing with the whole argument text, even though it exists; a .bcf
    // there leaves both fields empty.
    struct Case {
        QStringList documents;
        QString noteSong;
        QString missing;
    } cases[] = {
        {{"songs/My Tune.did"}, song, ""},
        {{"\"songs/My Tune.did\""}, song, ""},
        {{"songs/My", "Tune.did"}, song, ""},  // a name with a space, unquoted
        {{song}, song, ""},
        {{"songs/tune.txt"}, text, ""},
        {{"songs/pipe.did"}, pipe, ""},
        {{"songs/loop.did"}, loop, ""},
        {{"songs"}, dir.filePath(QStringLiteral("songs")), ""},
        {{"songs/missing.did"}, "", dir.filePath(QStringLiteral("songs/missing.did"))},
        {{"/open", "songs/My Tune.did"}, "", "/open songs/My Tune.did"},
        {{"/open", "beat.bcf"}, "", ""},  // the drum machine's
        {{}, "", ""},
    };
    for (const Case &c : cases) {
        const StartDocuments docs = startDocuments(c.documents, dir.path());
        EXPECT_EQ(docs.noteSong, c.noteSong) << c.documents.join(u' ').toStdString();
        EXPECT_EQ(docs.missing, c.missing) << c.documents.join(u' ').toStdString();
    }
    EXPECT_TRUE(missingDocumentText(QStringLiteral("/x/y.did")).contains(QStringLiteral("/x/y.did")));
}

// A file named alone (as a file manager starts the program) opens in the
// activity of its type; a MIDI file goes to the note editor.
TEST(StartDocuments, AFileOpensInTheActivityOfItsType)
{
    QTemporaryDir dir;
    for (const char *name : {"Groove 2.BCF", "tune.did", "take.mid"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        QStringList documents;
        QString drumSong, noteSong, missing;
    } cases[] = {
        {{"Groove 2.BCF"}, dir.filePath(QStringLiteral("Groove 2.BCF")), "", ""},
        {{dir.filePath(QStringLiteral("Groove 2.BCF"))}, dir.filePath(QStringLiteral("Groove 2.BCF")), "", ""},
        {{"tune.did"}, "", dir.filePath(QStringLiteral("tune.did")), ""},
        {{"take.mid"}, "", dir.filePath(QStringLiteral("take.mid")), ""},
        {{"gone.bcf"}, "", "", dir.filePath(QStringLiteral("gone.bcf"))},
    };
    for (const auto &c : cases) {
        const StartDocuments docs = startDocuments(c.documents, dir.path());
        EXPECT_EQ(docs.drumSong, c.drumSong) << c.documents.join(u' ').toStdString();
        EXPECT_EQ(docs.noteSong, c.noteSong) << c.documents.join(u' ').toStdString();
        EXPECT_EQ(docs.missing, c.missing) << c.documents.join(u' ').toStdString();
    }
}

// A wrong command line is answered before the window system starts: exit 1
// with the reason, also where no display is (Qt would abort there).
TEST(StartArguments, WrongOptionEndsTheProgramWithoutADisplay)
{
    QTemporaryDir home;
    const struct {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {{QStringLiteral("--bogus")}, "unknown option '--bogus'"},
        {{QStringLiteral("--audio-file")}, "--audio-file needs a file name"},
    };
    // The empty name leaves QT_QPA_PLATFORM unset, so that Qt would choose a platform itself;
    // "xcb" asks for one that cannot start without a display.
    for (const char *platform : {"", "xcb"}) {
        for (const auto &c : cases) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // These are taken out of the inherited environment, or a desktop session or a platform
            // set for the test run would hide a window system that starts too early.
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            if (*platform)
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
            env.insert(QStringLiteral("VELORIN_HOME"), home.path());
            QProcess program;
            program.setProcessEnvironment(env);
            program.start(QStringLiteral(VELORIN_PROGRAM), c.arguments);
            ASSERT_TRUE(program.waitForFinished(20000)) << c.says;
            const QString err = QString::fromLocal8Bit(program.readAllStandardError());
            // An abort inside Qt ends the process by a signal, which QProcess reports as
            // CrashExit. The exit code below means something only after a normal exit.
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << platform << " " << c.says;
            EXPECT_EQ(program.exitCode(), 1) << platform << " " << c.says;
            // The reason has to be the very first thing on standard error, so a Qt warning printed
            // ahead of it would fail the test too.
            EXPECT_TRUE(err.startsWith(QStringLiteral("velorin: ") + QString::fromLatin1(c.says)))
                << err.toStdString();
        }
    }
}

// A file whose name is no UTF-8 is there, and goes on under its own bytes.
TEST(StartDocuments, ANameInOtherBytesIsFound)
{
    test::RawFolder dir;
    const int fd = ::open((dir.bytes() + "/\xe9.did").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const StartDocuments docs = startDocuments({nameFromNative("\xe9.did")}, dir.path());
    EXPECT_TRUE(docs.missing.isEmpty());
    EXPECT_EQ(nameToNative(docs.noteSong), dir.bytes() + "/\xe9.did");
}
