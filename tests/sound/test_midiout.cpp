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
    out.NoteOn(0, 60, 127);
    out.NoteOff(3, 64);
    out.NoteOn(1, 60, 0);  // stays a note-on
    out.ControlChange(2, 7, 100);
    out.ProgramChange(0, 0, 24);
    EXPECT_EQ(capture.messages(), (std::vector<std::uint32_t>{0x007f3c90, 0x00004083, 0x00003c91, 0x006407b2,
                                                              0x000000b0, 0x000018c0}));
}
