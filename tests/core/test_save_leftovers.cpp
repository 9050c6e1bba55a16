// Temporary files of saves that were cut off: which names are such files,
// and what a sweep of a folder removes and leaves.

#include "core/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velorin;

namespace {

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

}  // namespace

// The names Qt itself gives (QTemporaryFile and QSaveFile name their files
// alike): if Qt's pattern changes, this fails before the sweep misses them.
TEST(SaveLeftovers, TheNamesQtGivesAreRecognised)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *target;
        const char *saved;
    } cases[] = {{"config.dat", "config.dat"}, {"Velorin.ini", "Velorin.ini"}, {"一首 歌.did", "*.did"},
                 {"lb.tnr", "*.tnr"}};
    for (const auto &c : cases) {
        for (int i = 0; i < 20; ++i) {
            QTemporaryFile file(dir.path() + u'/' + QString::fromUtf8(c.target));
            ASSERT_TRUE(file.open());
            const QString name = QFileInfo(file.fileName()).fileName();
            EXPECT_TRUE(isSaveLeftover(name, {QString::fromUtf8(c.saved)})) << name.toStdString();
        }
    }
}

TEST(SaveLeftovers, OnlyTheTemporaryPatternBesideASavedNameCounts)
{
    const struct {
        const char *name;
        const char *saved;
        bool leftover;
    } cases[] = {
        {"config.dat.AbCdEf", "config.dat", true},
        {"config.dat.qwerty", "config.dat", true},
        {"take 1.tnr.XyZabc", "*.tnr", true},
        {"SONG.DID.abcdef", "*.did", true},   // the editor keeps the extension as typed
        {"config.dat", "config.dat", false},  // the saved file itself
        {"config.dat.abc123", "config.dat", false},
        {"config.dat.AbCdE", "config.dat", false},
        {"config.dat.AbCdEfG", "config.dat", false},
        {"config.dat.bak", "config.dat", false},
        {"config.dat~", "config.dat", false},
        {"config.datAbCdEf", "config.dat", false},
        {"my config.dat.AbCdEf", "config.dat", false},
        {"notes.txt.AbCdEf", "config.dat", false},
        {"notes.txt.AbCdEf", "*.tnr", false},
        {"take.tnr.AbCdEf.AbCdEf", "*.tnr", false},
        {"take.tnr.Ab-dEf", "*.tnr", false},
        {"take.tnr.ÄbCdEf", "*.tnr", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSaveLeftover(QString::fromUtf8(c.name), {QString::fromUtf8(c.saved)}), c.leftover)
            << c.name << " beside " << c.saved;
}

TEST(SaveLeftovers, ASweepRemovesOnlyLeftoverRegularFilesOfThatFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/below")));
    auto at = [&](const char *name) { return folder + u'/' + QString::fromUtf8(name); };

    writeFile(at("config.dat"));
    writeFile(at("config.dat.AbCdEf"));
    writeFile(at("song.did.QwErTy"));
    writeFile(at("notes.txt.AbCdEf"));
    writeFile(at("below/config.dat.AbCdEf"));
    // A link, a folder and a pipe named like leftovers are not files we wrote.
    const QString outside = dir.path() + QStringLiteral("/precious");
    writeFile(outside, "keep");
    ASSERT_TRUE(QFile::link(outside, at("config.dat.LinkTo")));
    ASSERT_TRUE(QDir().mkdir(at("config.dat.Folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("config.dat.PipeXy")).constData(), 0600), 0);

    QStringList removed = removeSaveLeftovers(folder, {QStringLiteral("config.dat"), QStringLiteral("*.did")});
    removed.sort();
    EXPECT_EQ(removed, (QStringList{QStringLiteral("config.dat.AbCdEf"), QStringLiteral("song.did.QwErTy")}));
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("below"), QStringLiteral("config.dat"),
                                 QStringLiteral("config.dat.Folder"), QStringLiteral("config.dat.LinkTo"),
                                 QStringLiteral("config.dat.PipeXy"), QStringLiteral("notes.txt.AbCdEf")}));
    EXPECT_TRUE(QFile::exists(at("below/config.dat.AbCdEf")));
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));

    EXPECT_TRUE(removeSaveLeftovers(dir.path() + QStringLiteral("/missing"), {QStringLiteral("*")}).isEmpty());
}
