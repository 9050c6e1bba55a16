// One open handle on the MIDI system: what each device layer stands on.

#include "sound/MidiPort.h"
#include "sound/ShortMessage.h"

#include "CaptureMidi.h"

#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;

TEST(MidiPort, OpensSendsResetsAndClosesOneHandle)
{
    CaptureMidi midi({QStringLiteral("Synth"), QStringLiteral("Port")});
    MidiPort port(midi);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.send(midi::noteOn(0, 60, 100)), MidiErrInvalidHandle);
    EXPECT_EQ(port.reset(), MidiOk);
    EXPECT_EQ(port.close(), MidiOk);
    EXPECT_TRUE(midi.events().empty()) << "nothing reaches the system without a handle";

    ASSERT_EQ(port.open(0), MidiOk);
    MidiHandle sentOn = 0;
    EXPECT_EQ(port.sendAt(midi::noteOn(0, 60, 100), MidiClock::now(), &sentOn), MidiOk);
    EXPECT_EQ(sentOn, port.handle());
    // Opening another device closes the first.
    ASSERT_EQ(port.open(1), MidiOk);
    EXPECT_EQ(port.deviceId(), 1);
    EXPECT_EQ(port.send(midi::noteOn(0, 62, 100)), MidiOk);
    EXPECT_EQ(port.silenceAndClose(), MidiOk);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(midi.events(), (std::vector<MidiEvent>{
                                 {MidiEvent::Open, 0, 0},
                                 {MidiEvent::Short, 0, midi::noteOn(0, 60, 100)},
                                 {MidiEvent::Close, 0, 0},
                                 {MidiEvent::Open, 1, 0},
                                 {MidiEvent::Short, 1, midi::noteOn(0, 62, 100)},
                                 {MidiEvent::Reset, 1, 0},
                                 {MidiEvent::Close, 1, 0},
                             }));
}

TEST(MidiPort, AFailedOpenLeavesNoHandleAndSaysWhy)
{
    CaptureMidi midi;
    midi.failingOpen = {0};
    MidiPort port(midi);
    const int result = port.open(0);
    EXPECT_NE(result, MidiOk);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.errorText(result), midi.errorText(result));
    EXPECT_EQ(port.send(midi::noteOn(0, 60, 100)), MidiErrInvalidHandle);
}
