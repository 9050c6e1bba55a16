// Short messages as the device layer carries them: status + data1 * 256 +
// data2 * 65536, built with each field kept to its byte and read apart again.

#include "sound/ShortMessage.h"

#include <gtest/gtest.h>

using namespace velorin;

TEST(ShortMessage, BuildsTheWireValues)
{
    EXPECT_EQ(midi::noteOn(0, 60, 100), 0x00643C90u);
    EXPECT_EQ(midi::noteOn(9, 36, 0), 0x00002499u) << "velocity 0 stays a note-on";
    EXPECT_EQ(midi::noteOff(3, 60), 0x00003C83u);
    EXPECT_EQ(midi::controlChange(1, 7, 127), 0x007F07B1u);
    EXPECT_EQ(midi::bankSelect(2, 0), 0x000000B2u);
    EXPECT_EQ(midi::bankSelectFine(2, 0), 0x000020B2u);
    EXPECT_EQ(midi::programChange(15, 24), 0x000018CFu);
    EXPECT_EQ(midi::allNotesOff(4), 0x00007BB4u);
    // A stray value stays in its field instead of turning into another
    // channel, status or data byte.
    EXPECT_EQ(midi::noteOn(17, 128 + 60, 256 + 100), midi::noteOn(1, 60, 100));
    EXPECT_EQ(midi::noteOn(-1, 60, 100), midi::noteOn(15, 60, 100));
    // The 16-bit callers' sum wraps as theirs did.
    EXPECT_EQ(midi::shortMessageSum(0x90, -1, 0), 0xFFFFFF90u);
    EXPECT_EQ(midi::shortMessageSum(0x90, 60, 100), midi::noteOn(0, 60, 100));
}

TEST(ShortMessage, ReadsMessagesApart)
{
    const std::uint32_t on = midi::noteOn(5, 64, 90);
    EXPECT_EQ(midi::status(on), 0x95u);
    EXPECT_EQ(midi::kind(on), midi::NoteOn);
    EXPECT_EQ(midi::channel(on), 5);
    EXPECT_EQ(midi::data1(on), 64u);
    EXPECT_EQ(midi::data2(on), 90u);
    EXPECT_TRUE(midi::isNoteOn(on));
    EXPECT_FALSE(midi::isNoteOff(on));
    EXPECT_TRUE(midi::isNoteOff(midi::noteOn(5, 64, 0)));
    EXPECT_FALSE(midi::isNoteOn(midi::noteOn(5, 64, 0)));
    EXPECT_TRUE(midi::isNoteOff(midi::noteOff(5, 64)));
    EXPECT_TRUE(midi::endsAllNotes(midi::allNotesOff(2)));
    EXPECT_TRUE(midi::endsAllNotes(midi::controlChange(2, int(midi::AllSoundOff), 0)));
    EXPECT_FALSE(midi::endsAllNotes(midi::controlChange(2, int(midi::Sustain), 127)));
    EXPECT_TRUE(midi::isChannelMessage(midi::programChange(3, 1)));
    EXPECT_TRUE(midi::isChannelMessage(0x004020E5u));
    EXPECT_FALSE(midi::isChannelMessage(0x000000F8u));
    EXPECT_FALSE(midi::isChannelMessage(0x0000003Cu));

    struct Case {
        std::uint32_t message;
        int length;
    };
    const Case cases[] = {
        {midi::noteOn(0, 60, 100), 3}, {midi::programChange(0, 5), 2}, {0x000040D0u, 2},
        {0x000000F8u, 1},              {0x00000AF3u, 2},                {0x00402AF2u, 3},
        {0x00003C10u, 0},  // no status byte
        {0x000000F0u, 0},  // system exclusive is no short message
        {0x00008090u, 0},  // a data byte above 127
        {0x00804AB0u, 0},  // a second data byte above 127
        {0x00FF05C0u, 2},  // a program change has no second byte to check
    };
    for (const Case &c : cases)
        EXPECT_EQ(midi::wireLength(c.message), c.length) << std::hex << c.message;
}
