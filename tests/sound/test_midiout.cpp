/*
 * Drives MidiOut against a CaptureMidi that records what reaches it, so the tests need no sound
 * device. Each test builds its own capture, declared before the MidiOut that holds its address so
 * that it is destroyed after it. Failures are switched on through the capture's fields, and the
 * outcome is read from its recorded events, the error sink and lastErrorCode().
 */
#include "CaptureMidi.h"
#include "sound/MidiOut.h"

#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;

TEST(MidiOut, PacksChannelMessages)
{
    CaptureMidi capture;
    MidiOut out(&capture);
    ASSERT_TRUE(out.OpenDevice(-1));
    // A message packs the status in the low byte, then the two data bytes: channel 0, key 60
    // (0x3c) and velocity 127 (0x7f) give 0x007f3c90. The five calls yield six messages, because
    // the program change sends two.
    out.NoteOn(0, 60, 127);
    out.NoteOff(3, 64);
    out.NoteOn(1, 60, 0);  // stays a note-on
    out.ControlChange(2, 7, 100);
    out.ProgramChange(0, 0, 24);  // bank select always goes first
    EXPECT_EQ(capture.messages(), (std::vector<std::uint32_t>{0x007f3c90, 0x00004083, 0x00003c91, 0x006407b2,
                                                              0x000000b0, 0x000018c0}));
    // The -1 is not cut to a seven-bit data byte: shifted up eight bits it is 0xffffff00, which
    // leaves 0x90 in the low byte.
    EXPECT_EQ(MidiOut::pack(0x90, -1, 0), 0xffffff90u);  // 16-bit arithmetic wraps like the platform's callers
}

TEST(MidiOut, DeviceListPutsTheDefaultFirstAndSkipsUnreadableDevices)
{
    CaptureMidi capture({QStringLiteral("Synth"), QStringLiteral("Broken"), QStringLiteral("Port B")});
    capture.failingCaps = {1};
    MidiOut out(&capture);
    // The stale entry shows that filling replaces the list: three entries remain, the default and
    // the two readable devices.
    std::vector<DeviceEntry> list{{QStringLiteral("stale"), 7}};
    ASSERT_TRUE(out.FillDeviceList(list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, QStringLiteral("MIDI Mapper"));
    EXPECT_EQ(list[0].id, -1);
    EXPECT_EQ(list[1].id, 0);
    EXPECT_EQ(list[2].name, QStringLiteral("Port B"));
    EXPECT_EQ(list[2].id, 2);  // positions and ids no longer line up

    CaptureMidi none(QStringList{});
    none.noDefault = true;
    MidiOut empty(&none);
    EXPECT_FALSE(empty.FillDeviceList(list));
    EXPECT_TRUE(list.empty());
}

TEST(MidiOut, OpenReplacesTheOpenDeviceAndCloseIsQuietWhenNothingIsOpen)
{
    CaptureMidi capture({QStringLiteral("A"), QStringLiteral("B")});
    MidiOut out(&capture);
    int errors = 0;
    out.setErrorSink([&](const QString &) { ++errors; });
    out.CloseDevice();
    EXPECT_TRUE(capture.events().empty());
    ASSERT_TRUE(out.OpenDevice(1));
    // Opening the device that is already open still closes it first, hence two full open and close
    // pairs below.
    ASSERT_TRUE(out.OpenDevice(1));
    out.CloseDevice();
    EXPECT_EQ(capture.events(), (std::vector<MidiEvent>{{MidiEvent::Open, 1, 0},
                                                        {MidiEvent::Close, 1, 0},
                                                        {MidiEvent::Open, 1, 0},
                                                        {MidiEvent::Close, 1, 0}}));
    EXPECT_EQ(out.DeviceHandle(), 0u);
    EXPECT_EQ(errors, 0);
}

TEST(MidiOut, AFailureIsShownOnceUntilADeviceOpensAgain)
{
    CaptureMidi capture({QStringLiteral("A"), QStringLiteral("B")});
    capture.failingOpen = {1};
    MidiOut out(&capture);
    QStringList shown;
    out.setErrorSink([&](const QString &text) { shown << text; });

    EXPECT_FALSE(out.OpenDevice(1));
    EXPECT_EQ(out.DeviceHandle(), 0u);
    EXPECT_EQ(out.lastErrorCode(), MidiErrBadDeviceId);
    for (int i = 0; i < 50; ++i)  // a held key or a timer keeps sending into nothing
        out.NoteOn(0, 60, 100);
    // One text for the failed open and none for the 50 sends after it.
    EXPECT_EQ(shown, QStringList{capture.errorText(MidiErrBadDeviceId)});

    ASSERT_TRUE(out.OpenDevice(0));
    EXPECT_EQ(out.lastErrorCode(), MidiOk) << "an open clears the last failure";
    capture.failSends = true;
    out.NoteOn(0, 60, 100);
    out.NoteOn(0, 61, 100);
    // The successful open allows one more report, so two failing sends add a single text to the
    // one from before.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), capture.errorText(MidiErrPortFailed));
}

TEST(MidiOut, SendShortAtPassesTheDueTime)
{
    CaptureMidi capture;
    velorin::MidiOut out(&capture);
    ASSERT_TRUE(out.OpenDevice(0));
    // Far enough ahead that the untimed message sent right after still carries an earlier time.
    const auto due = velorin::MidiClock::now() + std::chrono::milliseconds(250);
    out.SendShortAt(0x99, 38, 100, due);
    out.SendShort(0x89, 38, 0);
    const auto timed = capture.timedMessages();
    ASSERT_EQ(timed.size(), 2u);
    EXPECT_EQ(timed[0].message, 0x00642699u);
    EXPECT_TRUE(timed[0].dueGiven);
    EXPECT_EQ(timed[0].due, due);
    EXPECT_FALSE(timed[1].dueGiven);
    EXPECT_LT(timed[1].due, due);

    // Sequencers call it off the window thread: a failure comes back with the
    // handle it went to, and nothing is shown from there.
    QStringList shown;
    out.setErrorSink([&](const QString &text) { shown << text; });
    capture.failSends = true;
    // Starts at 0, the handle value when no device is open, so the match below shows that the call
    // filled it in.
    velorin::MidiHandle sentOn = 0;
    EXPECT_EQ(out.SendShortAt(0x99, 38, 100, due, &sentOn), velorin::MidiErrPortFailed);
    EXPECT_EQ(sentOn, out.DeviceHandle());
    EXPECT_TRUE(shown.isEmpty());
    // The failure is told only through the return value and sentOn; the stored error code stays as
    // the open left it.
    EXPECT_EQ(out.lastErrorCode(), velorin::MidiOk);
}
