// Dragging a frameless window by its background: the mover follows the
// pointer (the offscreen platform has no system move), children that take
// the mouse keep it, presses a child leaves to the window move it, and a
// grip limits where a move may start.

#include "ui/PictureButton.h"
#include "ui/WindowMover.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

struct DragCase {
    const char *name;
    bool gripTopStrip;  // moves start only in the top 40 pixels
    const char *child;  // where the press lands: a child's name, or the background
    QPoint at;          // in the window, or in the child
    bool moves;
    bool clicks;        // the button's clicked() fires
};

void PrintTo(const DragCase &c, std::ostream *os)
{
    *os << c.name;
}

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, TheBackgroundMovesTheWindowAndChildrenKeepTheirClicks)
{
    const DragCase &c = GetParam();
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(300, 200);
    auto *button = new PictureButton(QStringLiteral("button"), &window);
    button->setGeometry(100, 100, 80, 30);
    auto *caption = new QLabel(QStringLiteral("caption"), &window);  // leaves presses to the window
    caption->setObjectName(QStringLiteral("caption"));
    caption->setGeometry(10, 120, 80, 30);
    WindowMover *mover = WindowMover::attach(
        &window, c.gripTopStrip ? WindowMover::Grip([](const QPoint &at) { return at.y() < 40; }) : WindowMover::Grip());
    window.move(200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &PictureButton::clicked);

    QWidget *target = c.child ? window.findChild<QWidget *>(QString::fromLatin1(c.child)) : &window;
    ASSERT_NE(target, nullptr);
    const QPoint start = window.pos();
    QTest::mousePress(target, Qt::LeftButton, {}, c.at);
    EXPECT_EQ(mover->isMoving(), c.moves);
    QTest::mouseMove(target, c.at + QPoint(30, 20));
    QTest::mouseRelease(target, Qt::LeftButton, {}, c.at + QPoint(30, 20));

    EXPECT_EQ(window.pos(), c.moves ? start + QPoint(30, 20) : start);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(clicked.count(), c.clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Drag,
    ::testing::Values(DragCase{"Background", false, nullptr, {20, 20}, true, false},
                      DragCase{"ButtonKeepsItsClick", false, "button", {10, 5}, false, true},
                      DragCase{"ALabelLeavesThePressToTheWindow", false, "caption", {5, 5}, true, false},
                      DragCase{"InsideTheGrip", true, nullptr, {150, 10}, true, false},
                      DragCase{"OutsideTheGrip", true, nullptr, {150, 80}, false, false}),
    [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

TEST(WindowMoverButtons, OnlyTheLeftButtonMoves)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(300, 200);
    WindowMover::attach(&window);
    window.move(200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(&window, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseMove(&window, QPoint(60, 60));
    QTest::mouseRelease(&window, Qt::RightButton, {}, QPoint(60, 60));
    EXPECT_EQ(window.pos(), QPoint(200, 150));
}

}  // namespace
