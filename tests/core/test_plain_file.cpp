// Reading and writing plain files only: what is not a regular file is
// refused with what it is (never opened, so a named pipe cannot block), a
// save never replaces what a link names unless that is a regular file, a
// save the disk takes only in part fails and leaves the old file whole, and
// a settings file that is not a regular one leaves the run on its defaults.

#include "FileSizeLimit.h"
#include "core/AppPaths.h"
#include "core/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace velorin;

namespace {

class PlainFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write(path("song"), "notes");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(path("loop"), path("loop")));
        ASSERT_TRUE(QFile::link(path("song"), path("to-song")));
        ASSERT_TRUE(QFile::link(path("pipe"), path("to-pipe")));
        ASSERT_TRUE(QFile::link(path("folder"), path("to-folder")));
        ASSERT_TRUE(QFile::link(path("nothing"), path("to-nothing")));
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    static void write(const QString &p, const QByteArray &bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static mode_t kind(const QString &p)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(p).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    }

    QTemporaryDir dir;
};

const QString Folder = QStringLiteral("文件夹");
const QString Pipe = QStringLiteral("命名管道");
const QString Device = QStringLiteral("设备");

}  // namespace

TEST_F(PlainFiles, OnlyRegularFilesAreOpenedForReading)
{
    const struct {
        QString path;
        QString reason;  // empty: it opens
    } cases[] = {
        {path("song"), {}},
        {path("to-song"), {}},
        {path("folder"), Folder},
        {path("to-folder"), Folder},
        {path("pipe"), Pipe},  // would block an ordinary open for ever
        {path("to-pipe"), Pipe},
        {QStringLiteral("/dev/null"), Device},
        {path("loop"), QString::fromLocal8Bit(std::strerror(ELOOP))},
        {path("missing"), QString::fromLocal8Bit(std::strerror(ENOENT))},
    };
    for (const auto &c : cases) {
        QFile file(c.path);
        QString why;
        const bool opened = PlainFile::openForReading(file, &why);
        EXPECT_EQ(opened, c.reason.isEmpty()) << c.path.toStdString();
        if (opened) {
            EXPECT_EQ(file.readAll(), QByteArray("notes"));
        } else {
            EXPECT_FALSE(file.isOpen());
            EXPECT_TRUE(why.contains(c.reason)) << c.path.toStdString() << ": " << why.toStdString();
        }
    }
}

TEST_F(PlainFiles, SavesReplaceOnlyRegularFilesAndLeaveTheRestAsItIs)
{
    const struct {
        QString path;
        bool saves;
        mode_t kindAfter;  // of the path itself
    } cases[] = {
        {path("song"), true, S_IFREG},
        {path("new"), true, S_IFREG},
        {path("to-song"), true, S_IFLNK},  // written through the link
        {path("to-nothing"), true, S_IFLNK},
        {path("pipe"), false, S_IFIFO},
        {path("to-pipe"), false, S_IFLNK},
        {path("folder"), false, S_IFDIR},
        {path("loop"), false, S_IFLNK},
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_EQ(PlainFile::save(c.path, "saved", &why), c.saves) << c.path.toStdString();
        EXPECT_EQ(why.isEmpty(), c.saves) << why.toStdString();
        EXPECT_EQ(kind(c.path), c.kindAfter) << c.path.toStdString();
    }
    EXPECT_EQ(kind(path("pipe")), S_IFIFO) << "the link's target is left as it is";
    QFile song(path("song"));
    ASSERT_TRUE(song.open(QIODevice::ReadOnly));
    EXPECT_EQ(song.readAll(), QByteArray("saved"));
    EXPECT_TRUE(QFileInfo::exists(path("nothing"))) << "a link to nothing yet makes its file";
}

// A disk that fills up takes part of a large write and refuses the rest; Qt
// reports the part as done. Both ways to save must fail, say why, and leave
// the old file and no temporary one.
TEST_F(PlainFiles, ASaveTheDiskTakesInPartFailsAndKeepsTheOldFile)
{
    const QByteArray big(256 * 1024, 'x');
    const QString song = path("song");
    test::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.isSet());

    QString why;
    EXPECT_FALSE(PlainFile::save(song, big, &why));
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EFBIG)));

    // Many writes, as the image and PDF writers make them, each of which
    // the device reports as taken.
    PlainFile::Save streamed(song);
    ASSERT_TRUE(streamed.open(&why));
    for (int i = 0; i < 64; ++i)
        streamed.write(big.left(4096 + i));
    why.clear();
    EXPECT_FALSE(streamed.commit(&why));
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(streamed.failure(), why);

    QFile old(song);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("notes"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("song*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("song")})
        << "no temporary file left";
}

TEST_F(PlainFiles, AStreamedSaveWritesEveryByteAndRefusesWhatSaveRefuses)
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char('a' + i % 26));
    QString why;
    {
        PlainFile::Save file(path("song"));
        ASSERT_TRUE(file.open(&why));
        for (qsizetype at = 0; at < bytes.size(); at += 777)
            EXPECT_GT(file.write(bytes.mid(at, 777)), 0);
        ASSERT_TRUE(file.commit(&why)) << why.toStdString();
    }
    QFile song(path("song"));
    ASSERT_TRUE(song.open(QIODevice::ReadOnly));
    EXPECT_EQ(song.readAll(), bytes);

    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("to-device")));
    for (const char *name : {"pipe", "to-pipe", "folder", "to-device"}) {
        PlainFile::Save file(path(name));
        why.clear();
        EXPECT_FALSE(file.open(&why)) << name;
        EXPECT_FALSE(why.isEmpty()) << name;
    }
    EXPECT_EQ(kind(path("pipe")), S_IFIFO);
    EXPECT_EQ(kind(path("to-device")), S_IFLNK);

    // Left without commit(), nothing at the path changes.
    {
        PlainFile::Save file(path("song"));
        ASSERT_TRUE(file.open(&why));
        file.write("half");
    }
    ASSERT_TRUE(song.seek(0));
    EXPECT_EQ(song.readAll(), bytes);
}

// A settings file that is a named pipe would hang the first settings read
// (before any window shows): the run uses its defaults, says so, and leaves
// the pipe as it is.
TEST_F(PlainFiles, SettingsThatAreNoRegularFileLeaveTheRunOnDefaults)
{
    qputenv("VELORIN_HOME", dir.path().toUtf8());
    EXPECT_TRUE(setUpApplication().isEmpty());
    {
        QSettings settings;
        settings.setValue(QStringLiteral("Launcher/FirstStartDone"), true);
    }
    const QString ini = QSettings().fileName();
    EXPECT_TRUE(ini.startsWith(dir.path())) << ini.toStdString();
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);

    const QString problem = setUpApplication();
    EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(ini))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(Pipe)) << problem.toStdString();
    {
        QSettings settings;  // must not block
        EXPECT_FALSE(settings.value(QStringLiteral("Launcher/FirstStartDone")).toBool());
        settings.setValue(QStringLiteral("Launcher/FirstStartDone"), true);
        settings.sync();
    }
    EXPECT_EQ(kind(ini), S_IFIFO);
    qunsetenv("VELORIN_HOME");
}
