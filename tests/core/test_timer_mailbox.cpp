// Values posted from other threads reach the window thread whole, in each
// sender's order, woken by the event loop alone; a full ring drops and counts.

#include "core/TimerMailbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace velorin;

namespace {

struct Report {
    int sender;
    int sequence;
};

class TimerMailboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_timer_mailbox";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    // Runs the event loop until pred holds or two seconds pass.
    template <typename Pred> static bool spinUntil(Pred pred)
    {
        QDeadlineTimer deadline(2000);
        while (!pred() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return pred();
    }
};

TEST_F(TimerMailboxTest, ValuesFromTwoThreadsArriveWholeAndInEachSendersOrder)
{
    constexpr int PerSender = 5000;  // more than the ring holds: each value is delivered or counted as dropped
    std::vector<Report> received;
    TimerMailbox<Report, 1024> mailbox([&](const Report &r) { received.push_back(r); });

    std::atomic<bool> go{false};
    auto sender = [&](int id) {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < PerSender; ++i) {
            mailbox.post({id, i});
            if (i % 64 == 63)  // a sequencer posts a few values per step, not a flood
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    std::thread a(sender, 0), b(sender, 1);
    go = true;
    const std::size_t expected = 2 * PerSender;
    EXPECT_TRUE(spinUntil([&] { return received.size() + mailbox.dropped() >= expected; }));
    a.join();
    b.join();
    mailbox.drain();

    EXPECT_EQ(received.size() + mailbox.dropped(), expected);
    int last[2] = {-1, -1};
    for (const Report &r : received) {
        ASSERT_TRUE(r.sender == 0 || r.sender == 1);
        EXPECT_GT(r.sequence, last[r.sender]) << "sender " << r.sender;
        last[r.sender] = r.sequence;
    }
}

TEST_F(TimerMailboxTest, AFullRingDropsTheNewestAndKeepsWhatItHolds)
{
    std::vector<int> received;
    TimerMailbox<int, 4> mailbox([&](const int &v) { received.push_back(v); });
    for (int i = 0; i < 6; ++i)
        mailbox.post(i);
    EXPECT_EQ(mailbox.dropped(), 2u);
    EXPECT_TRUE(received.empty()) << "nothing is delivered on the sending thread";
    EXPECT_TRUE(spinUntil([&] { return received.size() == 4; }));
    EXPECT_EQ(received, (std::vector<int>{0, 1, 2, 3}));
    mailbox.post(9);  // room again once drained
    EXPECT_TRUE(spinUntil([&] { return received.size() == 5; }));
    EXPECT_EQ(received.back(), 9);
}

}  // namespace
