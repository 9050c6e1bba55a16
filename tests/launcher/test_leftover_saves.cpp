// A start removes what saves cut off by a kill left in the program's own
// folders, and nothing else.

#include "launcher/LeftoverSaves.h"

#include "FreshUser.h"
#include "core/AppPaths.h"
#include "launcher/DesktopEntry.h"
#include "piano/PianoSettings.h"
#include "stage/PerformanceLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Makes the folders as well, since a fresh user has none of them yet. The content does not matter,
// as the sweep is judged by names.
void writeFile(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

class LeftoverSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Which user to set up is left to each test, so just the variable is saved here, before
        // either kind of user changes it.
        m_savedHome = qgetenv("VELORIN_HOME");
    }
    void TearDown() override { qputenv("VELORIN_HOME", m_savedHome); }

    // Makes each file, sweeps, and checks that exactly the leftovers went.
    void expectSweep(const QStringList &leftovers, const QStringList &kept)
    {
        for (const QString &path : leftovers + kept)
            writeFile(path);
        // Both lists are sorted before the comparison, because the order in which the folders are
        // swept is no part of the promise.
        QStringList removed = removeLeftoverSaves();
        removed.sort();
        QStringList want = leftovers;
        want.sort();
        EXPECT_EQ(removed, want);
        // The returned list is not taken at its word: the disk must agree with it in both
        // directions.
        for (const QString &path : leftovers)
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        for (const QString &path : kept)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }

    QTemporaryDir m_dir;
    QByteArray m_savedHome;
};

}  // namespace

TEST_F(LeftoverSaves, EveryPlaceTheProgramSavesIsSweptAndTheUsersFilesStay)
{
    test::useFreshUser(m_dir.path());
    // These paths depend on the current user, so they are asked for after useFreshUser.
    const QString data = dataFolder();
    const QString library = PerformanceLibrary::defaultFolder();
    const QString settings = QSettings().fileName();
    const QString entry = DesktopEntry::entryPath();
    // What goes depends on the folder as well as the name: take 2.tnr.GhIjKl is removed from the
    // library, but take.tnr.AbCdEf stays in the data folder and in the library's subfolder old.
    // The finished take 2.tnr stays beside its leftover.
    expectSweep({PianoSettings::defaultPath() + QStringLiteral(".AbCdEf"), data + QStringLiteral("/home.html.QwErTy"),
                 data + QStringLiteral("/product3.html.zzzzzz"), data + QStringLiteral("/新 歌.did.AbCdEf"),
                 data + QStringLiteral("/Beat 1.bcf.XyZabc"), library + QStringLiteral("/lb.tnr.AbCdEf"),
                 library + QStringLiteral("/take 2.tnr.GhIjKl"), settings + QStringLiteral(".MnOpQr")},
                {PianoSettings::defaultPath(), data + QStringLiteral("/config.dat.abc123"),
                 data + QStringLiteral("/notes.txt.AbCdEf"), data + QStringLiteral("/take.tnr.AbCdEf"),
                 library + QStringLiteral("/take 2.tnr"), library + QStringLiteral("/old/take.tnr.AbCdEf"),
                 library + QStringLiteral("/config.dat.AbCdEf"),
                 // This run does not write the user's menu entry, so another
                 // program of the user's may be saving it.
                 entry + QStringLiteral(".AbCdEf")});
}

TEST_F(LeftoverSaves, TheUsersOwnProgramAlsoSweepsItsMenuEntryAndIcon)
{
    test::useFreshDefaultUser(m_dir.path());
    ASSERT_TRUE(DesktopEntry::writesUserEntry());
    // The sweep deletes files, so the test stops here unless the default user's data folder lies
    // inside the temporary one.
    ASSERT_TRUE(dataFolder().startsWith(m_dir.path()));
    // The applications folder is shared with other programs, so a leftover of another entry must
    // stay there.
    expectSweep({DesktopEntry::entryPath() + QStringLiteral(".AbCdEf"),
                 DesktopEntry::iconPath() + QStringLiteral(".AbCdEf"),
                 QSettings().fileName() + QStringLiteral(".AbCdEf")},
                {QFileInfo(DesktopEntry::entryPath()).absolutePath() + QStringLiteral("/other.desktop.AbCdEf")});
}
