// The tick sources the stage's models run on: the manual one tests drive,
// and the QTimer one the window gives, which must behave the same way.

#include "core/ManualTickSource.h"
#include "core/QTimerTickSource.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace velorin;

namespace {

using Fired = std::vector<std::pair<char, std::int64_t>>;  // tick, time

TEST(ManualTickSource, TicksFireAtTheirPeriodsInTimeOrder)
{
    ManualTickSource ticks;
    Fired fired;
    auto a = ticks.makeTick(QStringLiteral("A"), 30, TickSource::Precision::Precise, [&] { fired.push_back({'a', ticks.nowMs()}); });
    auto b = ticks.makeTick(QStringLiteral("B"), 20, TickSource::Precision::Coarse, [&] { fired.push_back({'b', ticks.nowMs()}); });
    ticks.advance(100);
    EXPECT_TRUE(fired.empty());  // made stopped
    a->start();
    b->start();
    ticks.advance(60);
    // At 160 both are due: the one made first fires first.
    EXPECT_EQ(fired, (Fired{{'b', 120}, {'a', 130}, {'b', 140}, {'a', 160}, {'b', 160}}));
    EXPECT_EQ(ticks.interval(QStringLiteral("A")), 30);
    EXPECT_EQ(ticks.precision(QStringLiteral("B")), TickSource::Precision::Coarse);
    EXPECT_TRUE(ticks.isActive(QStringLiteral("A")));
    EXPECT_EQ(ticks.interval(QStringLiteral("none")), 0);
}

// As a QTimer: a new interval or a start restarts a running tick's period.
TEST(ManualTickSource, NewIntervalOrStartRestartsThePeriod)
{
    ManualTickSource ticks;
    std::vector<std::int64_t> at;
    auto t = ticks.makeTick(QStringLiteral("T"), 100, TickSource::Precision::Precise, [&] { at.push_back(ticks.nowMs()); });
    t->start();
    ticks.advance(150);      // 100
    t->setInterval(100);     // unchanged, but restarted all the same: 250
    ticks.advance(100);
    t->setInterval(40);      // 290
    ticks.advance(50);
    t->start();              // 340
    ticks.advance(50);
    t->setInterval(500);     // stopped ticks only take the interval
    t->stop();
    t->setInterval(10);
    ticks.advance(100);
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 250, 290, 340}));
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(t->interval(), 10);
}

TEST(ManualTickSource, ATickMayStopOrRetimeItselfAndStartAnother)
{
    ManualTickSource ticks;
    Fired fired;
    std::unique_ptr<Tick> other = ticks.makeTick(QStringLiteral("O"), 15, TickSource::Precision::Precise,
                                                 [&] { fired.push_back({'o', ticks.nowMs()}); });
    std::unique_ptr<Tick> self;
    self = ticks.makeTick(QStringLiteral("S"), 10, TickSource::Precision::Precise, [&] {
        fired.push_back({'s', ticks.nowMs()});
        if (ticks.nowMs() == 10) {
            self->setInterval(30);
            other->start();
        } else {
            self->stop();
        }
    });
    self->start();
    ticks.advance(100);
    // At 40 the other tick, made first, fires first.
    EXPECT_EQ(fired, (Fired{{'s', 10}, {'o', 25}, {'o', 40}, {'s', 40}, {'o', 55}, {'o', 70}, {'o', 85}, {'o', 100}}));
    self.reset();  // a destroyed tick is gone from the source
    EXPECT_EQ(ticks.find(QStringLiteral("S")), nullptr);
}

// The real ticks are QTimers of the owner, found by the tick's name.
class QTimerTicks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_tick_source";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    // Spins the event loop until done() or two seconds have passed.
    template <class Done> static bool spinUntil(Done done)
    {
        QDeadlineTimer deadline(2000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    }
    QObject owner;
    QTimerTickSource ticks{&owner};
};

TEST_F(QTimerTicks, AreNamedTimersOfTheirPrecision)
{
    auto chord = ticks.makeTick(QStringLiteral("Timer2"), 260, TickSource::Precision::Precise, [] {});
    auto repeat = ticks.makeTick(QStringLiteral("Timer1"), 100, TickSource::Precision::Coarse, [] {});
    auto *timer = owner.findChild<QTimer *>(QStringLiteral("Timer2"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 260);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(owner.findChild<QTimer *>(QStringLiteral("Timer1"))->timerType(), Qt::CoarseTimer);
    EXPECT_FALSE(timer->isActive());
    chord->start();
    repeat->start();
    EXPECT_TRUE(timer->isActive());
    chord->setInterval(300);
    EXPECT_EQ(timer->interval(), 300);
    ticks.stopAll();
    EXPECT_FALSE(chord->isActive());
    EXPECT_FALSE(repeat->isActive());
    chord.reset();
    EXPECT_EQ(owner.findChild<QTimer *>(QStringLiteral("Timer2")), nullptr);
}

TEST_F(QTimerTicks, TickUntilStoppedFromTheirOwnCallback)
{
    int count = 0;
    std::unique_ptr<Tick> tick;
    tick = ticks.makeTick(QStringLiteral("T"), 5, TickSource::Precision::Precise, [&] {
        if (++count == 3)
            tick->stop();
    });
    tick->start();
    EXPECT_TRUE(spinUntil([&] { return count >= 3; }));
    EXPECT_FALSE(tick->isActive());
    QDeadlineTimer settle(50);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(count, 3);
}

}  // namespace
