// The launcher's drum entry opens the drum machine over the launcher (and,
// when the drum machine cannot start, leaves the launcher running), and the
// launcher's exit asks about an unsaved drum song before the program ends;
// a song handed over by a later start opens there.

#include "FreshUser.h"
#include "CaptureMidi.h"
#include "LauncherNames.h"
#include "RecordingPrompts.h"
#include "drummachine/DrumStartup.h"
#include "drummachine/ModFileIO.h"
#include "drummachine/window/FrmBeatCell.h"
#include "drummachine/window/DrumWidgets.h"
#include "launcher/window/Start.h"
#include "core/AppPaths.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;
namespace launcher = velorin::test::launcher;

namespace {

std::vector<FrmBeatCell *> drumWindows()
{
    std::vector<FrmBeatCell *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *drum = qobject_cast<FrmBeatCell *>(w); drum && drum->isVisible())
            found.push_back(drum);
    return found;
}

class LauncherDrum : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        velorin::test::useFreshUser(m_dir.path());
        releaseInstanceLock();
        m_launcher = std::make_unique<Start>(m_launcherPrompts);
        m_launcher->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_launcher.get()));
    }
    void TearDown() override
    {
        for (FrmBeatCell *drum : drumWindows()) {
            drum->machine().song().setDirty(false);
            drum->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_launcher.reset();
        releaseInstanceLock();
    }
    void click(const char *name)
    {
        auto *c = m_launcher->findChild<PictureButton *>(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, 12));
    }
    // Runs the event loop with a click on the exit button; returns what the
    // loop ended with (99 when nothing ended it).
    int exitAndRun()
    {
        return clickAndRun(launcher::ExitButton);
    }
    // Runs the event loop with a click on the named control (after opening
    // the menu); returns what the loop ended with (99 when nothing ended it).
    int clickAndRun(const char *name)
    {
        QTimer::singleShot(0, m_launcher.get(), [this, name] {
            if (m_launcher->findChild<PictureButton *>(QString::fromLatin1(name))->parentWidget() != m_launcher.get())
                click(launcher::StartButton);
            click(name);
        });
        QTimer::singleShot(300, [] { QCoreApplication::exit(99); });
        return QCoreApplication::exec();
    }

    test::CaptureMidi m_capture;
    test::ScopedCapture m_scoped{m_capture};
    QTemporaryDir m_dir;
    test::RecordingPrompts m_launcherPrompts;
    std::unique_ptr<Start> m_launcher;
};

}  // namespace

TEST_F(LauncherDrum, DrumEntryOpensTheDrumMachineOverTheLauncher)
{
    click(launcher::StartButton);
    click(launcher::DrumEntry);
    ASSERT_EQ(drumWindows().size(), 1u);
    FrmBeatCell *drum = drumWindows().front();
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
    EXPECT_EQ(m_capture.events().front(), (test::MidiEvent{test::MidiEvent::Open, -1, 0}));

    // Chosen again while open: the same window comes forward.
    click(launcher::StartButton);
    click(launcher::DrumEntry);
    EXPECT_EQ(drumWindows().size(), 1u);

    EXPECT_TRUE(drum->close());
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_TRUE(m_launcherPrompts.messages.empty());
}

TEST_F(LauncherDrum, ExitAsksAboutAnUnsavedDrumSongAndCancelKeepsRunning)
{
    click(launcher::StartButton);
    click(launcher::DrumEntry);
    ASSERT_EQ(drumWindows().size(), 1u);
    FrmBeatCell *drum = drumWindows().front();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(drum->row(0), &press);
    QCoreApplication::sendEvent(drum->row(0), &up);
    ASSERT_TRUE(drum->machine().song().isDirty());

    m_launcherPrompts.answers = {Prompts::Cancel};
    EXPECT_EQ(exitAndRun(), 99) << "Cancel keeps the program running";
    ASSERT_EQ(m_launcherPrompts.messages.size(), 1u);
    EXPECT_EQ(m_launcherPrompts.messages[0].text, QStringLiteral("保存到 新的鼓曲？"));
    EXPECT_EQ(int(m_launcherPrompts.openedUrls.size()), 0);
    EXPECT_TRUE(drum->isVisible());

    m_launcherPrompts.answers = {Prompts::Yes};
    EXPECT_EQ(exitAndRun(), 0);
    EXPECT_EQ(int(m_launcherPrompts.openedUrls.size()), 1);
    EXPECT_TRUE(QFile::exists(dataFolder() + QStringLiteral("/新的鼓曲.bcf"))) << "the song was saved before the end";
}

TEST_F(LauncherDrum, ExitWithoutUnsavedChangesEndsAtOnce)
{
    click(launcher::StartButton);
    click(launcher::DrumEntry);
    EXPECT_EQ(exitAndRun(), 0);
    EXPECT_TRUE(m_launcherPrompts.messages.empty());
}


TEST_F(LauncherDrum, DrumMachineThatCannotStartReturnsToTheLauncher)
{
    // The start-up check fails on the default device: its message shows, and
    // the program goes on with the launcher (and whatever else is open).
    m_capture.failingOpen.insert(-1);
    EXPECT_EQ(clickAndRun(launcher::DrumEntry), 99) << "the program does not end";
    ASSERT_EQ(m_launcherPrompts.messages.size(), 1u);
    EXPECT_EQ(m_launcherPrompts.messages[0].caption, QStringLiteral("鼓点编辑器 - 错误状态"));
    EXPECT_EQ(m_launcherPrompts.messages[0].text, QStringLiteral("鼓点编辑器 - 错误状态.\n\n鼓点编辑器没有启动。"));
    EXPECT_TRUE(drumWindows().empty());
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());

    // The launcher stays usable: once the device opens, the entry works.
    m_capture.failingOpen.clear();
    click(launcher::StartButton);
    click(launcher::DrumEntry);
    EXPECT_EQ(drumWindows().size(), 1u);
}

TEST_F(LauncherDrum, StartedToOpenASongThatCannotPlayKeepsTheLauncher)
{
    // As the program does for "/open song.bcf": the drum entry from the event loop.
    const QString song = m_dir.path() + QStringLiteral("/song.bcf");
    m_capture.failingOpen.insert(-1);
    QTimer::singleShot(0, m_launcher.get(), [this, song] { m_launcher->openDrumMachine(song); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 99);
    EXPECT_EQ(m_launcherPrompts.messages.size(), 1u);
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_TRUE(drumWindows().empty());
}

// A later start of the program hands "/open PATH.bcf" to this one.
TEST_F(LauncherDrum, HandedOverSongOpensTheDrumMachineOrIsReadIntoItsOpenWindow)
{
    DrumSong song;
    for (const char *name : {"a.bcf", "b.bcf", "c.bcf"})
        ASSERT_TRUE(WriteSongFile(song, m_dir.path() + u'/' + QLatin1String(name)));
    auto handOver = [&](const char *name) {
        m_launcher->takeHandOver(startDocuments({QStringLiteral("/open"), QLatin1String(name)}, m_dir.path()));
    };

    handOver("a.bcf");
    ASSERT_EQ(drumWindows().size(), 1u);
    FrmBeatCell *drum = drumWindows().front();
    EXPECT_EQ(drum->document().path(), m_dir.path() + QStringLiteral("/a.bcf"));

    handOver("b.bcf");
    ASSERT_EQ(drumWindows().size(), 1u) << "the open drum window reads it";
    EXPECT_EQ(drumWindows().front(), drum);
    EXPECT_EQ(drum->document().path(), m_dir.path() + QStringLiteral("/b.bcf"));

    // A question waiting for an answer is answered first.
    QDialog question;
    question.setModal(true);
    question.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &question);
    handOver("c.bcf");
    QTest::qWait(50);
    EXPECT_EQ(drum->document().path(), m_dir.path() + QStringLiteral("/b.bcf"));
    question.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drum->document().path() == m_dir.path() + QStringLiteral("/c.bcf"); }));
    EXPECT_TRUE(m_launcherPrompts.messages.empty());
}

// A drum song dropped on the launcher opens the drum machine on it; one
// dropped on the drum window is read there; a note editor's song dropped on
// the drum window goes to the note editor.
TEST_F(LauncherDrum, DroppedFilesOpenWhereTheirTypeBelongs)
{
    DrumSong song;
    const QString groove = m_dir.path() + QStringLiteral("/groove.bcf");
    const QString other = m_dir.path() + QStringLiteral("/other.bcf");
    ASSERT_TRUE(WriteSongFile(song, groove));
    ASSERT_TRUE(WriteSongFile(song, other));
    const QString tune = m_dir.path() + QStringLiteral("/tune.did");
    {
        QFile file(tune);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto drop = [](QWidget *target, const QString &path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(target->width() / 2, target->height() - 8);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        QCoreApplication::processEvents();
    };

    drop(m_launcher.get(), groove);
    ASSERT_TRUE(QTest::qWaitFor([] { return drumWindows().size() == 1; }));
    FrmBeatCell *drum = drumWindows().front();
    EXPECT_EQ(drum->document().path(), groove);

    drop(drum, other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drum->document().path() == other; }));

    drop(drum, tune);
    QWidget *editor = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("mu1") && w->isVisible())
                editor = w;
        return editor != nullptr;
    }));
    EXPECT_EQ(drum->document().path(), other) << "the drum song stays";
    if (editor)
        editor->close();
}
