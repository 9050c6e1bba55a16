// The launcher's game entry and help button: the mini-game replaces the
// launcher until it closes; the help window opens over it.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "LauncherFixture.h"
#include "LauncherNames.h"
#include "RecordingPrompts.h"
#include "launcher/window/Start.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
namespace launcher = velorin::test::launcher;

namespace {

constexpr char GameWindowName[] = "sztcs";
constexpr char HelpWindowName[] = "HELP";
constexpr char HelpClose[] = "Picture9";
constexpr char GameQuit[] = "Picture1";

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
    EXPECT_EQ(visibleTopLevel(GameWindowName), nullptr);
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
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
