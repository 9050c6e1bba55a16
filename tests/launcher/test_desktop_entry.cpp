// The first-start menu entry and the home page address.

#include "FreshUser.h"
#include "launcher/DesktopEntry.h"
#include "core/HomePage.h"
#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

using namespace velorin;

// GoogleTest finds PrintTo by looking in the namespace of the argument's type, so both overloads
// must sit where QString and QStringList live. The macros open Qt's namespace when Qt was built
// with one and expand to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// The separator shows where one argument ends and the next begins: the list "a b", "c" prints as a
// b | c.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << l.join(QStringLiteral(" | ")).toStdString();
}
QT_END_NAMESPACE

namespace {

// A missing or unreadable file gives an empty array, just as an empty file does, so a check that
// expects some content fails without a separate test for existence.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test gets its own user: fresh settings and a fresh data home.
class FreshUser : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test goes on to write
    // outside a valid temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        velorin::test::useFreshUser(m_dir.path());
    }
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // The folder and what is in it are deleted with the fixture object, and GoogleTest makes a new
    // fixture for each test, so nothing carries over between tests through the disk.
    QTemporaryDir m_dir;
};

// The same user running the program as installed: no VELORIN_HOME. The
// system's data folders are one of the test's, so that a package installed
// on this machine is not seen.
class DesktopUser : public FreshUser {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedHome = qgetenv("VELORIN_HOME");
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", path(QStringLiteral("system")).toUtf8());
        velorin::test::useFreshDefaultUser(m_dir.path());
    }
    void TearDown() override
    {
        qputenv("VELORIN_HOME", m_savedHome);
        qputenv("XDG_DATA_DIRS", m_savedDataDirs);
    }
    // Installs `bytes` as a package's file below the system data folder.
    void installSystemFile(const QString &relative, const QByteArray &bytes)
    {
        const QString file = path(QStringLiteral("system/") + relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QByteArray m_savedHome, m_savedDataDirs;
};

// Reads an Exec value back the way a desktop does: the key file's string
// escapes first, then the quoting rules, giving the argument list.
QStringList readExec(const QString &value)
{
    // The first pass undoes the key file's escapes. It has to be finished before quotes are looked
    // at, because a backslash meant for the quoting rules is itself written doubled: \\" in the
    // file becomes \" here and a plain quote in the second pass.
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            // The increment consumes the escaped character, so four backslashes give two, not
            // three. A backslash with nothing after it is kept as it is.
            const QChar c = value[++i];
            unescaped += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c == u'r' ? QChar(u'\r')
                       : c == u's' ? QChar(u' ') : c;
        } else {
            unescaped += value[i];
        }
    }
    QStringList args;
    QString current;
    // any records that an argument has begun, which current alone cannot tell: a pair of quotes
    // with nothing inside is an empty argument, while a run of spaces is none.
    bool inQuotes = false, any = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            // Inside quotes a backslash escapes just these four characters and stands for itself
            // before others. Taking the next character along keeps an escaped quote from closing
            // the argument. A doubled percent sign gives one, so 100%%u reads as 100%u, while a
            // single one would be a field code that the desktop replaces, and is reported.
            if (c == u'\\' && i + 1 < unescaped.size() && QStringLiteral("\"`$\\").contains(unescaped[i + 1]))
                current += unescaped[++i];
            else if (c == u'"')
                inQuotes = false;
            else if (c == u'%' && i + 1 < unescaped.size() && unescaped[i + 1] == u'%')
                current += unescaped[++i];
            else if (c == u'%')
                return {QStringLiteral("<field code>")};
            else
                current += c;
        } else if (c == u'"') {
            // A quote sets any at once, before a character follows, and does not end the argument:
            // text directly after the closing quote is still joined to it.
            inQuotes = any = true;
        } else if (c == u' ') {
            if (any)
                args << current;
            current.clear();
            // Values that break the quoting rules come back as a one-element list naming the
            // problem. It cannot equal the expected path, so the comparison fails and prints the
            // reason. A percent sign counts too, so this reader takes the quoted program alone,
            // without the %f that follows it in the entry.
            any = false;
        } else if (QStringLiteral("\t\n'\\><~|&;$*?#()`%").contains(c)) {
            return {QStringLiteral("<reserved character outside quotes>")};
        } else {
            current += c;
            any = true;
        }
    }
    if (inQuotes)
        return {QStringLiteral("<open quote>")};
    // The loop stores an argument when it meets a space, so the last one is still pending here.
    if (any)
        args << current;
    return args;
}

}  // namespace

TEST_F(DesktopUser, FirstStartWritesTheEntryAndIconOnlyOnce)
{
    const QString program = QStringLiteral("/opt/Velorin Suite/velorin");
    ASSERT_TRUE(DesktopEntry(program).runFirstStart());

    EXPECT_EQ(DesktopEntry::entryPath(), path(QStringLiteral("data/applications/velorin.desktop")));
    EXPECT_EQ(DesktopEntry::iconPath(), path(QStringLiteral("data/icons/hicolor/scalable/apps/velorin.svg")));
    const QStringList lines = QString::fromUtf8(readAll(DesktopEntry::entryPath())).split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const char *want : {"Type=Application", "Name=Velorin", "Exec=\"/opt/Velorin Suite/velorin\" %f",
                             "MimeType=application/x-velorin-drum-song;application/x-velorin-note-song;text/x-velorin-jianpu;audio/midi;"
                             "application/vnd.recordare.musicxml+xml;application/vnd.recordare.musicxml;",
                             "Icon=velorin", "Terminal=false", "Categories=AudioVideo;Audio;Music;"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(want))) << want;
    const auto zhName = std::find_if(lines.begin(), lines.end(),
                                     [](const QString &l) { return l.startsWith(u"Name[zh_CN]="); });
    ASSERT_NE(zhName, lines.end());
    EXPECT_TRUE(zhName->contains(QStringLiteral("音乐"))) << zhName->toStdString();
    // No key appears twice and every line is a key, a group or empty.
    QStringList keys;
    for (const QString &line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        ASSERT_TRUE(line.contains(u'=')) << line.toStdString();
        keys << line.section(u'=', 0, 0);
    }
    EXPECT_EQ(keys.removeDuplicates(), 0);

    QFile shippedIcon(QStringLiteral(":/assets/velorin.svg"));
    ASSERT_TRUE(shippedIcon.open(QIODevice::ReadOnly));
    EXPECT_EQ(readAll(DesktopEntry::iconPath()), shippedIcon.readAll());
    EXPECT_TRUE(QSettings().contains(DesktopEntry::markerKey()));

    // A user who removed the entry keeps it removed: later starts write nothing.
    QFile::remove(DesktopEntry::entryPath());
    QFile::remove(DesktopEntry::iconPath());
    EXPECT_FALSE(DesktopEntry(program).runFirstStart());
    EXPECT_FALSE(QFile::exists(DesktopEntry::entryPath()));
    EXPECT_FALSE(QFile::exists(DesktopEntry::iconPath()));
    EXPECT_TRUE(QSettings().contains(DesktopEntry::markerKey()));
}

TEST_F(DesktopUser, UnwritableDataHomeStillRecordsTheMarker)
{
    // A plain file where the data folder should be: nothing can be written.
    QFile blocker(path(QStringLiteral("data")));
    // A file in the folder's place makes creating anything below it fail even for root, which
    // permission bits would not do.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The result says that this was the first start, not that the entry was written. The false
    // from the second call shows that the marker was stored in spite of the failure, so the
    // attempt is not repeated at each start.
    EXPECT_TRUE(DesktopEntry(QStringLiteral("/usr/bin/velorin")).runFirstStart());
    EXPECT_FALSE(QFile::exists(DesktopEntry::entryPath()));
    EXPECT_FALSE(DesktopEntry(QStringLiteral("/usr/bin/velorin")).runFirstStart());
}

// A run on a data folder of its own (a test, a second checkout) is not the
// program the user's menu starts: the entry and icon stay as they are, and a
// user who never ran the program still gets them on the first start of it.
TEST_F(DesktopUser, ARunOnItsOwnDataFolderLeavesTheUsersEntryAlone)
{
    const QString checkout = QStringLiteral("/tmp/checkout/build/velorin");
    // Plays one run on a separate data folder, then returns to the default user in the same
    // temporary folder. setUpApplication has to follow the change of VELORIN_HOME so that the run
    // takes up the new folder, and the switch back is needed so that entryPath and iconPath name
    // the user's files again afterwards.
    auto runOnOwnDataFolder = [&] {
        qputenv("VELORIN_HOME", path(QStringLiteral("checkout home")).toUtf8());
        setUpApplication();
        EXPECT_FALSE(DesktopEntry::writesUserEntry());
        EXPECT_FALSE(DesktopEntry(checkout).runFirstStart());
        velorin::test::useFreshDefaultUser(m_dir.path());
    };

    // Before the user ever ran the program: no entry is made...
    runOnOwnDataFolder();
    EXPECT_FALSE(QFile::exists(DesktopEntry::entryPath()));
    EXPECT_FALSE(QFile::exists(DesktopEntry::iconPath()));
    // ...and the program's own first start still makes it.
    ASSERT_TRUE(DesktopEntry(QStringLiteral("/usr/bin/velorin")).runFirstStart());
    // The bytes are kept so that the second run can be checked for any change to the files, not
    // just for their presence.
    const QByteArray entry = readAll(DesktopEntry::entryPath());
    const QByteArray icon = readAll(DesktopEntry::iconPath());
    EXPECT_TRUE(entry.contains("Exec=\"/usr/bin/velorin\" %f"));

    // Once it is there, such a run leaves it as it is.
    runOnOwnDataFolder();
    EXPECT_EQ(readAll(DesktopEntry::entryPath()), entry);
    EXPECT_EQ(readAll(DesktopEntry::iconPath()), icon);
}

// The desktop's own tools on a home of the test's: the entry is valid, our
// files have our types, and the program is what opens them.
TEST_F(DesktopUser, DesktopToolsKnowTheSongTypesAndOpenThemWithTheProgram)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (validate.isEmpty() || xdgMime.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "desktop-file-utils, xdg-utils, gio or shared-mime-info is not installed";
    ASSERT_TRUE(DesktopEntry(QStringLiteral("/usr/bin/velorin")).runFirstStart());
    for (const DesktopEntry::SongType &type : DesktopEntry::songTypes())
        EXPECT_TRUE(QFile::exists(DesktopEntry::mimeIconPath(type))) << type.mimeType.toStdString();

    auto run = [&](const QString &program, const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        // The system's own file types (MIDI files) as the machine has them.
        if (m_savedDataDirs.isEmpty())
            env.remove(QStringLiteral("XDG_DATA_DIRS"));
        else
            env.insert(QStringLiteral("XDG_DATA_DIRS"), QString::fromLocal8Bit(m_savedDataDirs));
        // As a file manager decides: through GLib and shared-mime-info (a
        // desktop-neutral xdg-mime asks `file`, which knows no user types).
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        env.remove(QStringLiteral("DESKTOP_SESSION"));
        env.remove(QStringLiteral("KDE_FULL_SESSION"));
        env.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed());
    };
    const auto [valid, said] = run(validate, {DesktopEntry::entryPath()});
    EXPECT_EQ(valid, 0) << said.toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();

    const struct {
        const char *name;
        QByteArray bytes;
        const char *type;
    } files[] = {
        {"groove.bcf", QByteArray(" 120 \r\n 0 \r\n 35 \r\n"), "application/x-velorin-drum-song"},
        {"tune.did", QByteArray("\x01\x02velorin\x00\x00", 11), "application/x-velorin-note-song"},
        {"song.jianpu", QByteArray("title=小星星\n1 1 5 5 | 6 6 5 - |\n"), "text/x-velorin-jianpu"},
        {"take.mid", QByteArray("MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk\0\0\0\x04\0\xff\x2f\0", 26), "audio/midi"},
    };
    for (const auto &f : files) {
        const QString file = path(QString::fromLatin1(f.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        const auto [typeExit, type] = run(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), file});
        EXPECT_EQ(type, QString::fromLatin1(f.type)) << f.name;
        if (type.contains(QStringLiteral("/x-velorin"))) {
            const auto [defaultExit, app] = run(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
            EXPECT_EQ(app, QStringLiteral("velorin.desktop")) << f.name;
        }
    }
}

// A package's entry for the program that runs: the user gets no second
// entry, icon or file types. A package's entry for another program (the
// package beside the user's own build) changes nothing for that build.
TEST_F(DesktopUser, APackagedEntryOfThisProgramIsNotWrittenAgain)
{
    const QString packaged = QStringLiteral("/usr/bin/velorin");
    installSystemFile(QStringLiteral("applications/velorin.desktop"), DesktopEntry(packaged).text().toUtf8());

    EXPECT_EQ(DesktopEntry(packaged).packagedEntryPath(), path(QStringLiteral("system/applications/velorin.desktop")));
    EXPECT_TRUE(DesktopEntry(packaged).runFirstStart());
    EXPECT_TRUE(QSettings().contains(DesktopEntry::markerKey()));
    EXPECT_FALSE(QDir(path(QStringLiteral("data"))).exists(QStringLiteral("applications")));
    EXPECT_FALSE(QDir(path(QStringLiteral("data"))).exists(QStringLiteral("icons")));
    EXPECT_FALSE(QDir(path(QStringLiteral("data"))).exists(QStringLiteral("mime")));

    velorin::test::useFreshDefaultUser(m_dir.path() + QStringLiteral("/other"));
    const QString ownBuild = QStringLiteral("/home/li/.local/bin/velorin");
    EXPECT_TRUE(DesktopEntry(ownBuild).packagedEntryPath().isEmpty());
    ASSERT_TRUE(DesktopEntry(ownBuild).runFirstStart());
    EXPECT_TRUE(readAll(DesktopEntry::entryPath()).contains("Exec=\"/home/li/.local/bin/velorin\" %f"));
    EXPECT_TRUE(QFile::exists(DesktopEntry::mimePath()));
}

// Files the program wrote before a package brought the same ones only hide
// the package's: they go, at any later start. One the user changed stays.
TEST_F(DesktopUser, UserCopiesOfThePackagesFilesAreRemovedChangedOnesStay)
{
    const QString program = QStringLiteral("/usr/bin/velorin");
    ASSERT_TRUE(DesktopEntry(program).runFirstStart());
    QStringList written = {DesktopEntry::entryPath(), DesktopEntry::iconPath(), DesktopEntry::mimePath()};
    for (const DesktopEntry::SongType &type : DesktopEntry::songTypes())
        written << DesktopEntry::mimeIconPath(type);
    const QString home = path(QStringLiteral("data/"));
    for (const QString &file : written) {
        ASSERT_TRUE(file.startsWith(home)) << file.toStdString();
        installSystemFile(file.mid(home.size()), readAll(file));
    }
    // The user's own file types: an edit of the written file.
    const QByteArray edited = readAll(DesktopEntry::mimePath()).replace("</mime-info>", "<!-- mine --></mime-info>");
    {
        QFile mime(DesktopEntry::mimePath());
        ASSERT_TRUE(mime.open(QIODevice::WriteOnly));
        mime.write(edited);
    }

    EXPECT_FALSE(DesktopEntry(program).runFirstStart());
    for (const QString &file : written)
        EXPECT_EQ(QFile::exists(file), file == DesktopEntry::mimePath()) << file.toStdString();
    EXPECT_EQ(readAll(DesktopEntry::mimePath()), edited);
    for (const QString &file : written)
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("system/")) + file.mid(home.size()))) << file.toStdString();
}

struct ExecCase {
    const char *path;
    const char *exec;  // the value as written in the file
};

// Without this overload GoogleTest would print the struct as raw bytes, that is, as pointer
// values.
void PrintTo(const ExecCase &c, std::ostream *os)
{
    *os << c.path;
}

class ExecEscaping : public ::testing::TestWithParam<ExecCase> {};

// Two separate checks: the exact text pins down the written form, and reading it back shows that a
// desktop gets one argument equal to the path. The second would also catch an expected text that
// is itself wrong.
TEST_P(ExecEscaping, ValueReadsBackAsTheSinglePathArgument)
{
    const QString path = QString::fromUtf8(GetParam().path);
    const QString value = DesktopEntry::execValue(path);
    EXPECT_EQ(value, QString::fromUtf8(GetParam().exec));
    EXPECT_EQ(readExec(value), QStringList{path});
}

// Example: the dollar sign in /tmp/$HOME is written with two backslashes before it. The key file
// pass leaves one, and the quoting pass leaves the bare dollar sign. Tests are named by index
// because the paths hold characters that a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecEscaping,
    ::testing::Values(ExecCase{"/usr/bin/velorin", R"("/usr/bin/velorin")"},
                      ExecCase{"/home/li wei/Velorin/velorin", R"("/home/li wei/Velorin/velorin")"},
                      ExecCase{R"(/home/a"b/it's/velorin)", R"("/home/a\\"b/it's/velorin")"},
                      ExecCase{"/tmp/$HOME/velorin", R"("/tmp/\\$HOME/velorin")"},
                      ExecCase{"/tmp/`reboot`/velorin", R"("/tmp/\\`reboot\\`/velorin")"},
                      ExecCase{R"(/tmp/back\slash/velorin)", R"("/tmp/back\\\\slash/velorin")"},
                      ExecCase{"/tmp/100%u/velorin", R"("/tmp/100%%u/velorin")"},
                      ExecCase{"/tmp/a;b|c&d>e<f*g?h#i(j)k~/v", R"("/tmp/a;b|c&d>e<f*g?h#i(j)k~/v")"},
                      ExecCase{"/tmp/line\nbreak\ttab/v", R"("/tmp/line\nbreak\ttab/v")"},
                      ExecCase{"/opt/音乐 工坊/velorin", R"("/opt/音乐 工坊/velorin")"}),
    [](const ::testing::TestParamInfo<ExecCase> &info) { return "path" + std::to_string(info.index); });

// The real consumer: the desktop's own launcher starts exactly our program
// from an entry whose path is full of shell syntax.
TEST_F(DesktopUser, DesktopLauncherRunsTheProgramAtAnAwkwardPath)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    // (No % here: GLib checks that the program exists before it expands
    // the %% escape, so it refuses such an entry, however it is written.)
    const QString folder = path(QStringLiteral("it's a \"$HOME\" `x` \\ (b)"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/velorin");
    // The script writes to ran in the parent of its own folder, which is this path.
    const QString marker = path(QStringLiteral("ran"));
    {
        // The inner block ends the script's life before the launch. A program file still open for
        // writing cannot be executed on Linux.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script records $0, the path it was started by, so the test sees what the launcher
        // made of the Exec line.
        script.write("#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/../ran\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ASSERT_TRUE(DesktopEntry(program).runFirstStart());

    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), DesktopEntry::entryPath()});
    ASSERT_TRUE(launch.waitForFinished(10000));
    // gio may return before the launched program has done its work, so the marker is awaited for
    // up to 100 times 50 ms, or 5 seconds.
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QThread::msleep(50);
    EXPECT_EQ(QString::fromUtf8(readAll(marker)).trimmed(), program);
}

struct HomeCase {
    const char *stored;  // nullptr: nothing stored
    bool usedAsIs;
};

// A null pointer must not be streamed as text, so the case with nothing stored gets words of its
// own.
void PrintTo(const HomeCase &c, std::ostream *os)
{
    *os << (c.stored ? c.stored : "(nothing stored)");
}

// FreshUser already brings in testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base.
class HomePageAddress : public FreshUser, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomePageAddress, OnlyPagesAreOpenedOtherwiseTheShippedOne)
{
    // With nullptr the key stays absent, which is a different case from storing an empty text.
    if (GetParam().stored)
        QSettings().setValue(HomePage::settingsKey(), QString::fromUtf8(GetParam().stored));
    const QUrl url = HomePage::url();
    if (GetParam().usedAsIs) {
        EXPECT_EQ(url, QUrl(QString::fromUtf8(GetParam().stored)));
        return;
    }
    // A refused address falls back to a page in the user's folder, and its content must equal the
    // built-in one.
    EXPECT_EQ(url, QUrl::fromLocalFile(path(QStringLiteral("home/home.html"))));
    QFile shipped(QStringLiteral(":/assets/home.html"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(readAll(url.toLocalFile()), shipped.readAll());
}

// The refused addresses fail for different reasons: a scheme that is not a page's, a web address
// without a host, and a bare file name without a scheme.
INSTANTIATE_TEST_SUITE_P(Stored, HomePageAddress,
                         ::testing::Values(HomeCase{nullptr, false}, HomeCase{"", false},
                                           HomeCase{"https://velorin.example/home", true},
                                           HomeCase{"http://velorin.example/", true},
                                           HomeCase{"file:///usr/share/doc/velorin/index.html", true},
                                           HomeCase{"javascript:alert(1)", false},
                                           HomeCase{"ftp://velorin.example/", false},
                                           HomeCase{"https:///no-host", false},
                                           HomeCase{"home.html", false}),
                         [](const ::testing::TestParamInfo<HomeCase> &info) {
                             return "address" + std::to_string(info.index);
                         });

TEST_F(FreshUser, StaleShippedPageIsReplaced)
{
    QDir().mkpath(path(QStringLiteral("home")));
    QFile old(path(QStringLiteral("home/home.html")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older page");
    old.close();
    // The old text does not contain the word looked for below, so finding it means that the
    // existing file was overwritten.
    const QUrl url = HomePage::localPage();
    EXPECT_TRUE(readAll(url.toLocalFile()).contains("Velorin"));
}

int main(int argc, char **argv)
{
    // The application object must exist before the tests run and outlive them, which is why this
    // program has its own main.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
