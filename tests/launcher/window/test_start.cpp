// The launcher window: menu, entries, the stage round trip and exit.

#include "FreshUser.h"
#include "CaptureMidi.h"
#include "LauncherFixture.h"
#include "LauncherNames.h"
#include "RecordingPrompts.h"
#include "core/HomePage.h"
#include "launcher/window/Start.h"
#include "core/AppPaths.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velorin;
namespace launcher = velorin::test::launcher;

namespace {

// Finds a window by object name, so the tests need not know its class. Hidden windows are passed
// over, including closed ones still waiting for deletion; null means none is showing.
QWidget *visibleTopLevel(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

// Each match adds 1, because the whole condition converts to 0 or 1. Unlike visibleTopLevel(),
// this also reveals a window opened twice.
int countTopLevels(const QString &objectName)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == objectName && w->isVisible();
    return n;
}

// Adds a short way to press the launcher's picture buttons by name. The point is given explicitly,
// so it must lie inside each button clicked this way.
class Launcher : public test::LauncherFixture {
protected:
    void click(const char *name) { QTest::mouseClick(control(name), Qt::LeftButton, {}, QPoint(20, 12)); }
};

}  // namespace

TEST_F(Launcher, OpensCentredWithTheMenuCollapsedAndStartExpandsIt)
{
    EXPECT_EQ(m_launcher->size(), QSize(720, 486));
    EXPECT_TRUE(m_launcher->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = m_launcher->screen()->geometry();
    // QRect::center() rounds to whole pixels. On a screen 1920 wide the centre is 959, and a
    // window 720 wide has its centre there when its left edge is at 600.
    EXPECT_EQ(m_launcher->geometry().center(), screen.center()) << "centred on the screen";

    EXPECT_FALSE(m_launcher->menuExpanded());
    EXPECT_TRUE(control(launcher::StartButton)->isVisible());
    EXPECT_FALSE(control<QWidget>(launcher::MenuPanel)->isVisible());

    click(launcher::StartButton);
    EXPECT_TRUE(m_launcher->menuExpanded());
    EXPECT_FALSE(control(launcher::StartButton)->isVisible());
    EXPECT_TRUE(control<QWidget>(launcher::MenuPanel)->isVisible());
    // isVisible() on a child is true only if its parents are showing too, so this covers the panel
    // as well as the entry.
    EXPECT_TRUE(control(launcher::StageEntry)->isVisible());
    EXPECT_TRUE(control(launcher::StageEntry)->isEnabled());
    EXPECT_EQ(control(launcher::StageEntry)->cursor().shape(), Art::handCursor().shape());
}

TEST_F(Launcher, PointerLightsOnlyWhatItIsOver)
{
    auto *start = control(launcher::StartButton);
    QTest::mouseMove(start, QPoint(30, 30));
    EXPECT_EQ(start->state(), PictureButton::Hover);
    // The pointer goes to bare launcher background, which must take the light off the button
    // without a click.
    QTest::mouseMove(m_launcher.get(), QPoint(40, 200));
    EXPECT_EQ(start->state(), PictureButton::Normal);

    // Press and release are sent apart so that the Pressed state can be seen between them.
    // Together they still count as a click, which is why the menu is expanded afterwards.
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(start->state(), PictureButton::Pressed);
    QTest::mouseRelease(start, Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_TRUE(m_launcher->menuExpanded());

    auto *stage = control(launcher::StageEntry);
    QTest::mouseMove(stage, QPoint(30, 10));
    EXPECT_EQ(stage->state(), PictureButton::Hover);
    QTest::mouseMove(control<QWidget>(launcher::MenuPanel), QPoint(240, 10));  // the panel's title row
    EXPECT_EQ(stage->state(), PictureButton::Normal);
}

// The piano entry opens the scale window; its switch button swaps the two
// piano windows as often as the player likes, and the launcher only comes
// back when the piano is left.
TEST_F(Launcher, PianoReplacesTheLauncherAcrossSwitchesUntilItsExit)
{
    // By default Qt ends the program when its last window closes, so this signal must stay silent
    // while one window takes over from another.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    click(launcher::StartButton);
    click(launcher::PianoEntry);
    QWidget *scale = visibleTopLevel(QString::fromLatin1(launcher::PianoScaleWindow));
    ASSERT_NE(scale, nullptr);
    EXPECT_FALSE(m_launcher->isVisible());

    // Four names describe three switches: scale to chromatic, back to scale, then to chromatic
    // again. Going round more than once catches a window that can only be swapped the first time.
    const char *order[] = {launcher::PianoScaleWindow, launcher::PianoChromaticWindow, launcher::PianoScaleWindow,
                           launcher::PianoChromaticWindow};
    for (int i = 0; i + 1 < int(std::size(order)); ++i) {
        // Looked up afresh in each round, because the window of the round before has been deleted
        // by then.
        QWidget *from = visibleTopLevel(QString::fromLatin1(order[i]));
        ASSERT_NE(from, nullptr) << i;
        auto *switcher = from->findChild<PictureButton *>(QString::fromLatin1(launcher::PianoSwitch));
        ASSERT_NE(switcher, nullptr);
        QTest::mouseClick(switcher, Qt::LeftButton, {}, QPoint(20, 10));
        // Runs the queued deletion of the window just left, so the next round meets only the new
        // one. The pointers from and switcher must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(countTopLevels(QString::fromLatin1(order[i])), 0) << i;
        EXPECT_EQ(countTopLevels(QString::fromLatin1(order[i + 1])), 1) << i;
        EXPECT_FALSE(m_launcher->isVisible()) << i;
    }
    QWidget *last = visibleTopLevel(QString::fromLatin1(launcher::PianoChromaticWindow));
    ASSERT_NE(last, nullptr);
    QTest::mouseClick(last->findChild<PictureButton *>(QString::fromLatin1(launcher::PianoExit)), Qt::LeftButton, {},
                      QPoint(20, 10));
    // Checked before the deferred deletions run: the launcher has to be back by the time the exit
    // click returns.
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
    EXPECT_EQ(lastClosed.count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(countTopLevels(QString::fromLatin1(launcher::PianoScaleWindow)), 0);
    EXPECT_EQ(countTopLevels(QString::fromLatin1(launcher::PianoChromaticWindow)), 0);
}

TEST_F(Launcher, StageReplacesTheLauncherUntilItCloses)
{
    // Must be in place before the stage opens, since it records only signals sent after it was
    // made.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    click(launcher::StartButton);
    click(launcher::StageEntry);

    QWidget *stage = visibleTopLevel(QString::fromLatin1(launcher::StageWindow));
    ASSERT_NE(stage, nullptr);
    // The launcher's user closes the stage by its window, and with this attribute closing also
    // frees it.
    EXPECT_TRUE(stage->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());

    // close() returns false when a window refuses to close, and the checks below would then mean
    // nothing.
    ASSERT_TRUE(stage->close());
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
    EXPECT_TRUE(control(launcher::StartButton)->isVisible());
    // The launcher was back before the stage was gone, so the program
    // never counted as having no window left.
    EXPECT_EQ(lastClosed.count(), 0);

    // The closed stage is gone; choosing it again opens a fresh one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(countTopLevels(QString::fromLatin1(launcher::StageWindow)), 0);
    // The launcher came back with its menu collapsed, so the start button has to be pressed again
    // before the entry can be reached.
    click(launcher::StartButton);
    click(launcher::StageEntry);
    EXPECT_EQ(countTopLevels(QString::fromLatin1(launcher::StageWindow)), 1);
    EXPECT_FALSE(m_launcher->isVisible());
}

TEST_F(Launcher, NoteEditorReplacesTheLauncherUntilItCloses)
{
    click(launcher::StartButton);
    EXPECT_TRUE(control(launcher::EditorEntry)->isEnabled());
    click(launcher::EditorEntry);
    QWidget *editor = visibleTopLevel(QString::fromLatin1(launcher::EditorWindow));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
    // The editor is closed directly, as a window manager would do it, so the launcher's return
    // must not depend on a button inside the editor.
    ASSERT_TRUE(editor->close());
    EXPECT_TRUE(m_launcher->isVisible());
}

// Files named on the command line or handed over: a name with nothing there
// is said and opens nothing; a file that is no song (here a named pipe, which
// must not block) opens the note editor, which says why it cannot read it.
TEST_F(Launcher, NamedFilesAreOpenedOrSaidWhyNot)
{
    // The relative name is resolved against the folder passed along with it, which is why the
    // message is expected to hold the full path.
    m_launcher->openDocuments(startDocuments({QStringLiteral("nothing-here.did")}, m_dir.path()));
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_TRUE(m_prompts.messages[0].text.contains(QDir(m_dir.path()).filePath(QStringLiteral("nothing-here.did"))));
    EXPECT_EQ(visibleTopLevel(QString::fromLatin1(launcher::EditorWindow)), nullptr);

    const QString pipe = QDir(m_dir.path()).filePath(QStringLiteral("pipe.did"));
    // Nothing ever opens the pipe for writing, so a plain blocking open for reading would hang the
    // test here. If the pipe could not be made, the rest would only repeat the missing-file case,
    // hence the ASSERT.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Clears the message of the first half, so the count of one below belongs to the pipe alone.
    m_prompts.messages.clear();
    m_launcher->openDocuments(startDocuments({QStringLiteral("pipe.did")}, m_dir.path()));
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_TRUE(m_prompts.messages[0].text.contains(QStringLiteral("命名管道"))) << m_prompts.messages[0].text.toStdString();
    QWidget *editor = visibleTopLevel(QString::fromLatin1(launcher::EditorWindow));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Velorin多声道乐曲编辑器")) << "nothing loaded";
    editor->close();
}

// A stage that closes while the launcher still lets events run (a failed
// start, a quick user) must not take the launcher away with it.
TEST_F(Launcher, StageClosingDuringItsOpeningLeavesTheLauncherUp)
{
    struct CloseOnShow : QObject {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String(launcher::StageWindow))
                QTimer::singleShot(0, static_cast<QWidget *>(watched), &QWidget::close);
            return false;
        }
    } closer;
    qApp->installEventFilter(&closer);
    click(launcher::StartButton);
    click(launcher::StageEntry);
    qApp->removeEventFilter(&closer);

    EXPECT_TRUE(QTest::qWaitFor([] { return !visibleTopLevel(QString::fromLatin1(launcher::StageWindow)); }));
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
}

TEST_F(Launcher, ExitShowsTheHomePageAndEndsTheEventLoop)
{
    // With the setting absent, the exit must fall back to the page in the data folder.
    QSettings().remove(HomePage::settingsKey());
    // The click is queued because asking an event loop to exit has no effect before exec() has
    // started.
    QTimer::singleShot(0, m_launcher.get(), [this] { click(launcher::ExitButton); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // only if exit was never asked
    // 0 means the exit button ended the loop; 99 would mean the timer above had to, turning a hang
    // into a plain failure.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ASSERT_EQ(m_prompts.openedUrls.size(), 1u);
    EXPECT_EQ(m_prompts.openedUrls.front(), QUrl::fromLocalFile(dataFolder() + QStringLiteral("/home.html")));
    // The address alone is not enough: the page has to exist on disk by the time it is opened.
    EXPECT_TRUE(QFile::exists(m_prompts.openedUrls.front().toLocalFile()));

    // The same launcher exits a second time, now with a stored address, which must win over the
    // local page. The count of two shows that each exit opens one page.
    QSettings().setValue(HomePage::settingsKey(), QStringLiteral("https://velorin.example/"));
    QTimer::singleShot(0, m_launcher.get(), [this] { click(launcher::ExitButton); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ASSERT_EQ(m_prompts.openedUrls.size(), 2u);
    EXPECT_EQ(m_prompts.openedUrls.back(), QUrl(QStringLiteral("https://velorin.example/")));
}

// The pictures follow the state.
TEST_F(Launcher, PicturesFollowTheMenuAndThePointer)
{
    auto grab = [&] { return m_launcher->grab().toImage(); };
    const QImage collapsed = grab();
    click(launcher::StartButton);
    const QImage expanded = grab();
    QTest::mouseMove(control(launcher::StageEntry), QPoint(40, 12));
    const QImage hovered = grab();

    const QRect panel = control<QWidget>(launcher::MenuPanel)->geometry();
    // The entry's geometry is relative to the panel, so it is moved by the panel's corner to match
    // the grabbed picture. An entry at (10, 30) in a panel at (200, 100) is found at (210, 130).
    const QRect entry = control(launcher::StageEntry)->geometry().translated(panel.topLeft());
    const qreal dpr = collapsed.devicePixelRatio();
    // Geometry is in logical units and the image in device pixels. At a ratio of 2, a region at
    // (100, 50) sized 200 by 30 is copied from (200, 100) at 400 by 60; unscaled, the wrong part
    // would be compared.
    auto region = [dpr](const QImage &image, const QRect &r) {
        return image.copy(QRect((r.topLeft() * dpr), (r.size() * dpr)));
    };
    EXPECT_NE(region(collapsed, panel), region(expanded, panel));
    EXPECT_NE(region(expanded, entry), region(hovered, entry));
    // Outside the panel nothing changed.
    const QRect corner(0, 0, 200, 120);
    // Compares the first picture with the last, so it covers both the menu opening and the hover
    // in one step.
    EXPECT_EQ(region(collapsed, corner), region(hovered, corner));
}

