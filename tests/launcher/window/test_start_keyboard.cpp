// The launcher without a mouse: the focus ring, Tab and the arrows, Return
// and Space, Esc.

#include "FreshUser.h"
#include "CaptureMidi.h"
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

const char *const kEntries[] = {launcher::EditorEntry, launcher::DrumEntry, launcher::StageEntry, launcher::PianoEntry,
                                launcher::GameEntry};
const char *const kBottomRow[] = {launcher::HelpButton, launcher::JianpuTextButton, launcher::ExitButton, launcher::SoundButton};

class LauncherKeyboard : public test::LauncherFixture {
protected:
    // Keys go to the active window.
    void SetUp() override
    {
        // A failed ASSERT in the base set-up returns from that function alone, so the failure has
        // to be checked here before the launcher is used.
        LauncherFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_launcher->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_launcher.get()));
    }
    // A key as the user types it: to whatever has the focus.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // With no focus widget the key goes to the launcher window itself, which is how a first
        // key press can still arrive.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_launcher.get();
        QTest::keyClick(target, key, modifiers);
    }
    // The button that shows the ring (there is at most one), by name.
    std::string ringOn() const
    {
        // Names are joined with a plus sign, so a second ring by mistake gives a text such as
        // "A+B" and fails the comparison with a single name.
        std::string on;
        for (PictureButton *b : m_launcher->findChildren<PictureButton *>())
            if (b->focusRingShown())
                on += (on.empty() ? "" : "+") + b->objectName().toStdString();
        return on;
    }
    // The names of the usable ones among `names`, in order.
    template <size_t N> std::vector<std::string> usable(const char *const (&names)[N]) const
    {
        // Disabled buttons are skipped while the order of the list is kept, so the result is the
        // order in which the keys should visit them.
        std::vector<std::string> out;
        for (const char *name : names)
            if (control(name)->isEnabled())
                out.push_back(name);
        return out;
    }
};

}  // namespace

TEST_F(LauncherKeyboard, ArrowsReturnAndEscWalkTheMenu)
{
    EXPECT_EQ(ringOn(), "") << "no ring before the keyboard is used";
    type(Qt::Key_Down);
    EXPECT_EQ(ringOn(), launcher::StartButton);

    type(Qt::Key_Return);
    ASSERT_TRUE(m_launcher->menuExpanded());
    const std::vector<std::string> entries = usable(kEntries);
    // Two entries are the least that can show a step, and the index size() - 2 further down would
    // wrap below zero with fewer.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(ringOn(), entries.front()) << "the focus follows into the menu";

    // Down and Right step forward, Up and Left back, both wrapping, over the
    // entries that can be chosen only.
    for (size_t i = 1; i <= entries.size(); ++i) {
        // Odd steps use Down and even ones Right, so both keys are tried in one round. With five
        // entries the last step has i = 5, and 5 % 5 = 0 expects the ring back on the first.
        type(i % 2 ? Qt::Key_Down : Qt::Key_Right);
        EXPECT_EQ(ringOn(), entries[i % entries.size()]);
    }
    // The round ended on the first entry, so Up has to wrap to the last one and Left then goes to
    // the one before it.
    type(Qt::Key_Up);
    EXPECT_EQ(ringOn(), entries.back());
    type(Qt::Key_Left);
    EXPECT_EQ(ringOn(), entries[entries.size() - 2]);

    type(Qt::Key_Escape);
    EXPECT_FALSE(m_launcher->menuExpanded());
    EXPECT_EQ(ringOn(), launcher::StartButton);
    type(Qt::Key_Escape);  // nothing more to close
    EXPECT_FALSE(m_launcher->menuExpanded());
    EXPECT_TRUE(m_launcher->isVisible());

    // Space opens the menu as Return does.
    type(Qt::Key_Space);
    EXPECT_TRUE(m_launcher->menuExpanded());
    EXPECT_EQ(ringOn(), entries.front());
}

TEST_F(LauncherKeyboard, TabGoesThroughEveryUsableButtonOnScreen)
{
    type(Qt::Key_Down);
    ASSERT_EQ(ringOn(), launcher::StartButton);
    std::vector<std::string> collapsed{launcher::StartButton};
    for (const std::string &name : usable(kBottomRow))
        collapsed.push_back(name);
    // One Tab for each button, the last of them wrapping to the start button, which is where
    // Backtab then sets out from.
    for (size_t i = 1; i <= collapsed.size(); ++i) {
        type(Qt::Key_Tab);
        EXPECT_EQ(ringOn(), collapsed[i % collapsed.size()]);
    }
    type(Qt::Key_Backtab);
    EXPECT_EQ(ringOn(), collapsed.back());

    // With the menu open: its entries, then the buttons below it.
    m_launcher->expandMenu();
    // The start button is not in this list: with the menu open, Tab is expected to pass from the
    // last bottom button straight to the first entry.
    std::vector<std::string> expanded = usable(kEntries);
    for (const std::string &name : usable(kBottomRow))
        expanded.push_back(name);
    // Puts the focus on a known first entry with the reason a real Tab gives, so the round does
    // not depend on where opening the menu left it.
    control(expanded.front().c_str())->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i <= expanded.size(); ++i) {
        type(Qt::Key_Tab);
        EXPECT_EQ(ringOn(), expanded[i % expanded.size()]);
    }
}

TEST_F(LauncherKeyboard, ReturnOnAnEntryOpensItAndTheLauncherComesBackCollapsed)
{
    type(Qt::Key_Down);
    type(Qt::Key_Return);
    ASSERT_TRUE(m_launcher->menuExpanded());
    control(launcher::StageEntry)->setFocus(Qt::TabFocusReason);
    type(Qt::Key_Return);
    QWidget *stage = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(launcher::StageWindow) && w->isVisible())
            stage = w;
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(m_launcher->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(stage));

    stage->close();
    ASSERT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_launcher->menuExpanded());
    m_launcher->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_launcher.get()));
    EXPECT_EQ(ringOn(), launcher::StartButton) << "the focus waits on the start button";
}

TEST_F(LauncherKeyboard, ClicksShowNoRingAndTheFirstArrowShowsWhereTheFocusIs)
{
    QTest::mouseClick(control(launcher::StartButton), Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(m_launcher->menuExpanded());
    EXPECT_EQ(ringOn(), "");
    type(Qt::Key_Down);
    // The first arrow after a click reveals the ring on the entry that already has the focus; it
    // does not step on to the second.
    EXPECT_EQ(ringOn(), usable(kEntries).front());

    // A click on a button after the keyboard was used takes the ring away.
    QTest::mouseClick(control(launcher::SoundButton), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ringOn(), "");
}

TEST_F(LauncherKeyboard, RingIsDrawnAtTheEdgeAndLeavesThePictureInside)
{
    PictureButton *start = control(launcher::StartButton);
    // Taken before any key is pressed, because the first key brings up the ring.
    const QImage plain = start->grab().toImage();
    type(Qt::Key_Down);
    ASSERT_TRUE(start->focusRingShown());
    const QImage ringed = start->grab().toImage();
    ASSERT_EQ(plain.size(), ringed.size());

    const double dpr = plain.devicePixelRatio();
    // The margins are in logical pixels and the image is in device pixels, hence the factor. At a
    // ratio of 2 the inner part starts 14 pixels from the left and top and ends 18 before the
    // right and bottom.
    const QRect inside = QRect(QPoint(0, 0), plain.size()).adjusted(int(7 * dpr), int(7 * dpr), -int(9 * dpr), -int(9 * dpr));
    int changedAtEdge = 0, changedInside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != ringed.pixel(x, y))
                ++(inside.contains(x, y) ? changedInside : changedAtEdge);
    // The bound works out as width plus height, half the outline: a picture of 100 by 40 pixels
    // needs more than 140 changed ones.
    EXPECT_GT(changedAtEdge, 2 * (plain.width() + plain.height()) / 2) << "a ring all round";
    EXPECT_EQ(changedInside, 0) << "the picture itself is as it was";
}

TEST_F(LauncherKeyboard, HeldReturnChoosesOnce)
{
    type(Qt::Key_Down);
    // Built by hand because the last argument marks the event as an auto-repeat, while keyClick
    // sends a fresh press and release.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(control(launcher::StartButton), &repeat);
    EXPECT_FALSE(m_launcher->menuExpanded()) << "an auto-repeated key is not a choice";
}
