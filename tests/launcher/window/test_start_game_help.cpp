// The launcher's game entry and its help and jianpu text buttons: the
// mini-game replaces the launcher until it closes; help and the typed tune
// open over it, and a .jianpu file opens where it is typed.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "LauncherFixture.h"
#include "LauncherNames.h"
#include "RecordingPrompts.h"
#include "launcher/window/Start.h"
#include "noteeditor/window/JianpuTextWindow.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
namespace launcher = velorin::test::launcher;

namespace {

// Clicks the launcher's game entry and help button with the mouse, then finds the windows that
// open by object name among the application's top-level widgets. The game case follows the
// launcher from hidden back to visible with its menu folded; the help case checks that it stays
// visible while the other window opens and closes.
constexpr char GameWindowName[] = "sztcs";
constexpr char HelpWindowName[] = "HELP";
constexpr char HelpClose[] = "Picture9";
constexpr char GameQuit[] = "Picture1";

// Returns the first match that is on screen. A closed window can stay in the list until it is
// deleted, so null means that none is showing, not that none exists.
QWidget *visibleTopLevel(const char *objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName) && w->isVisible())
            return w;
    return nullptr;
}

class LauncherEntries : public test::LauncherFixture {
protected:
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(12, 10)); }
    void click(const char *name) { click(control(name)); }
};

}  // namespace

TEST_F(LauncherEntries, TheGameReplacesTheLauncherUntilQuit)
{
    click(launcher::StartButton);
    click(launcher::GameEntry);
    QWidget *game = visibleTopLevel(GameWindowName);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());

    click(game->findChild<PictureButton *>(QString::fromLatin1(GameQuit)));
    // The window is looked up afresh, because the old pointer may no longer be valid once the
    // click has closed it.
    EXPECT_EQ(visibleTopLevel(GameWindowName), nullptr);
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
    // Close must be the last event, so nothing is sent to the device after the game lets go of it.
    EXPECT_EQ(m_capture.events().back().kind, test::MidiEvent::Close);
}

TEST_F(LauncherEntries, HelpOpensOverTheLauncherOnTheStudioPage)
{
    click(launcher::HelpButton);
    QWidget *help = visibleTopLevel(HelpWindowName);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_TRUE(help->findChild<QWidget *>(QStringLiteral("Picture10"))->isVisible());

    click(help->findChild<PictureButton *>(QString::fromLatin1(HelpClose)));
    EXPECT_EQ(visibleTopLevel(HelpWindowName), nullptr);
    EXPECT_TRUE(m_launcher->isVisible());
}

// Help takes the keyboard as it opens, so its Esc works also where no
// window manager hands the keyboard over.
TEST_F(LauncherEntries, HelpTakesTheKeyboardAndEscClosesIt)
{
    QApplication::setActiveWindow(m_launcher.get());
    click(launcher::HelpButton);
    QWidget *help = visibleTopLevel(HelpWindowName);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
    EXPECT_EQ(visibleTopLevel(HelpWindowName), nullptr);
    EXPECT_TRUE(m_launcher->isVisible());
}

// One typing window however often it is asked for, over the launcher; an
// unsaved tune is asked about when the program ends, and Cancel keeps both.
TEST_F(LauncherEntries, JianpuTextOpensOnceOverTheLauncherAndItsTuneIsAskedAboutOnExit)
{
    click(launcher::JianpuTextButton);
    auto *typing = qobject_cast<JianpuTextWindow *>(visibleTopLevel(launcher::JianpuTextWindow));
    ASSERT_NE(typing, nullptr);
    EXPECT_TRUE(m_launcher->isVisible());
    click(launcher::JianpuTextButton);
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += w->objectName() == QLatin1String(launcher::JianpuTextWindow) && w->isVisible();
    EXPECT_EQ(windows, 1);

    typing->editor().setPlainText(QStringLiteral("1 2 3 4 | 5 - - - |"));
    ASSERT_TRUE(typing->document().isDirty());
    m_prompts.answers = {Prompts::Cancel};
    m_launcher->exitProgram();
    ASSERT_EQ(m_prompts.messages.size(), 1u) << "the unsaved tune is asked about";
    EXPECT_TRUE(m_prompts.openedUrls.empty()) << "Cancel keeps the program running";
    EXPECT_TRUE(typing->isVisible());

    m_prompts.answers = {Prompts::Discard};
    EXPECT_TRUE(typing->close());
    m_prompts.answers = {Prompts::Discard};
    m_launcher->exitProgram();
    EXPECT_EQ(m_prompts.messages.size(), 2u) << "a closed window's tune was asked about once";
    EXPECT_EQ(m_prompts.openedUrls.size(), 1u) << "the program ends";
}

// A .jianpu file named on the command line (a double click in a file
// manager) opens in the typing window; a second one goes to that window.
TEST_F(LauncherEntries, AJianpuFileOpensWhereItIsTyped)
{
    const QByteArray tunes[] = {"title=小星星\n1 1 5 5 | 6 6 5 - |\n", "title=送别\n5 3 5 1' - |\n"};
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        paths << m_dir.filePath(QStringLiteral("tune%1.jianpu").arg(i));
        QFile file(paths.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tunes[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const StartDocuments documents = startDocuments({paths[i]}, m_dir.path());
        EXPECT_EQ(documents.jianpuText, paths[i]);
        EXPECT_TRUE(documents.noteSong.isEmpty());
        m_launcher->openDocuments(documents);
        auto *typing = qobject_cast<JianpuTextWindow *>(visibleTopLevel(launcher::JianpuTextWindow));
        ASSERT_NE(typing, nullptr);
        EXPECT_EQ(typing->document().path(), paths[i]);
        EXPECT_EQ(typing->editor().toPlainText(), QString::fromUtf8(tunes[i]));
    }
    EXPECT_EQ(visibleTopLevel(launcher::EditorWindow), nullptr) << "not imported into the note editor";
}
