// The help window: its pages, its buttons and the studio page's hot areas.

#include "FreshUser.h"
#include "RecordingPrompts.h"
#include "help/HelpLinks.h"
#include "help/HelpPages.h"
#include "help/window/HELP.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

namespace Names {
constexpr char Text[] = "Label10";
constexpr char Studio[] = "Picture10";
constexpr char Introduction[] = "Picture2";
constexpr char Tips[] = "Picture3";
constexpr char StudioButton[] = "Picture5";
constexpr char Close[] = "Picture9";
}  // namespace Names

class HelpWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        test::useFreshUser(m_dir.path());
        window = std::make_unique<HELP>(prompts);
        window->show();
    }
    template <class T = QWidget> T *child(const char *name)
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char *name) { QTest::mouseClick(child(name), Qt::LeftButton, {}, QPoint(10, 10)); }
    QString shownText() { return child<QLabel>(Names::Text)->text(); }
    static QString expected(HelpPage page) { return HelpPages::paragraphs(page).join(u'\n') + u'\n'; }

    QTemporaryDir m_dir;
    test::RecordingPrompts prompts;
    std::unique_ptr<HELP> window;
};

}  // namespace

TEST_F(HelpWindow, OpensCentredOnTheStudioPage)
{
    EXPECT_EQ(window->size(), QSize(802, 433));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->geometry().center(), window->screen()->geometry().center());
    EXPECT_TRUE(child(Names::Studio)->isVisible());
    EXPECT_EQ(child(Names::Studio)->geometry(), QRect(268, 45, 517, 375));
    for (const char *name : {Names::Introduction, Names::Tips, Names::StudioButton, Names::Close})
        EXPECT_EQ(child(name)->cursor().shape(), Art::handCursor().shape()) << name;
}

TEST_F(HelpWindow, PageButtonsSwitchPagesAndRebuildTheTextEachTime)
{
    auto *intro = child<PictureButton>(Names::Introduction);
    QTest::mousePress(intro, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(intro->state(), PictureButton::Pressed);
    QTest::mouseRelease(intro, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(intro->state(), PictureButton::Normal);
    EXPECT_FALSE(child(Names::Studio)->isVisible());
    EXPECT_EQ(shownText(), expected(HelpPage::Introduction));
    // The whole page fits the text area.
    auto *label = child<QLabel>(Names::Text);
    EXPECT_LE(label->heightForWidth(label->width()), label->height());

    click(Names::Tips);
    EXPECT_EQ(shownText(), expected(HelpPage::Tips));
    click(Names::Introduction);
    EXPECT_EQ(shownText(), expected(HelpPage::Introduction));
    click(Names::StudioButton);
    EXPECT_TRUE(child(Names::Studio)->isVisible());
}

TEST_F(HelpWindow, EveryHotAreaOpensItsAddressTheTopOneTakingTheClick)
{
    QWidget *studio = child(Names::Studio);
    const struct {
        QPoint pixel;  // in the studio picture
        HelpLink link;
        const char *control;
    } cases[] = {
        {{100, 100}, HelpLink::Product1, "Label16"}, {{250, 100}, HelpLink::Home, "Label17"},
        {{380, 100}, HelpLink::Product2, "Label18"}, {{100, 180}, HelpLink::Product3, "Label2"},
        {{250, 180}, HelpLink::Product4, "Label4"},  {{380, 180}, HelpLink::Home, "Label5"},
        {{100, 280}, HelpLink::Product5, "Label6"},  {{300, 260}, HelpLink::Product2, "Label7"},
        {{480, 260}, HelpLink::Product2, "Label1"},
    };
    for (const auto &c : cases) {
        QWidget *hot = studio->childAt(c.pixel);
        ASSERT_NE(hot, nullptr) << c.control;
        EXPECT_EQ(hot->objectName(), QLatin1String(c.control));
        EXPECT_EQ(hot->cursor().shape(), Art::handCursor().shape());
        prompts.openedUrls.clear();
        QTest::mouseClick(hot, Qt::LeftButton, {}, hot->mapFrom(studio, c.pixel));
        ASSERT_EQ(prompts.openedUrls.size(), 1u) << c.control;
        EXPECT_EQ(prompts.openedUrls[0], HelpLinks::url(c.link)) << c.control;
    }
    EXPECT_TRUE(QFile::exists(HelpLinks::url(HelpLink::Product5).toLocalFile()));
    EXPECT_EQ(studio->childAt(QPoint(20, 20)), nullptr);

    // No browser answering changes nothing.
    prompts.urlOpens = false;
    QTest::mouseClick(studio->childAt(QPoint(100, 100)), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(HelpWindow, TheCrossClosesIt)
{
    QSignalSpy closed(window.get(), &HELP::closed);
    click(Names::Close);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HelpWindow, EscClosesIt)
{
    QSignalSpy closed(window.get(), &HELP::closed);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
}
