// The stage's settings driven through the real window: quick instruments,
// the full instrument list, key, volume, device, semitones and window order.

#include "form1_fixture.h"
#include "sound/InstrumentCatalogue.h"

using namespace velorin;
using namespace velorin::test;
using Messages = std::vector<std::uint32_t>;

namespace {

// One quick button: its object name, the program it must send, and the caption it must show, in
// UTF-8.
struct QuickCase {
    const char *control;
    int program;
    const char *shown;
};

// Adds just the parameter interface, because StageWindow already brings the test base class;
// TestWithParam would bring in a second one.
class QuickInstrument : public StageWindow, public testing::WithParamInterface<QuickCase> {};

// With no listed device the default one, number -1, is the single entry, so the second device
// button has nothing behind it.
class StageWithOnlyTheMapper : public StageWindow {
protected:
    StageWithOnlyTheMapper() : StageWindow(QStringList()) {}
};
}  // namespace

TEST_P(QuickInstrument, SendsItsProgramAndShowsItsName)
{
    const QuickCase c = GetParam();
    open();
    click(c.control);
    // open() leaves the capture empty, so this exact comparison also shows that the click sends
    // nothing besides the program change.
    EXPECT_EQ(capture.messages(), programChange(0, c.program));
    EXPECT_EQ(text(StageNames::InstrumentText), QString::fromUtf8(c.shown));
    // The frame marks the choice by taking the button's exact place and size.
    EXPECT_EQ(child(StageNames::QuickChoiceFrame)->geometry(), child(QString::fromLatin1(c.control))->geometry());
    EXPECT_EQ(text(StageNames::ProgramText), QStringLiteral("12"));  // only the list changes the number
}

// Programs 2, 42 and 43 go out as listed although the catalogue names differ.
INSTANTIATE_TEST_SUITE_P(AllFourteen, QuickInstrument,
                         testing::Values(QuickCase{"Label2", 2, "所选音色：钢琴"}, QuickCase{"Label7", 21, "所选音色：手风琴"},
                                         QuickCase{"Label21", 43, "所选音色：大提琴"}, QuickCase{"Label23", 42, "所选音色：中提琴"},
                                         QuickCase{"Label24", 40, "所选音色：小提琴"}, QuickCase{"Label47", 73, "所选音色：长笛"},
                                         QuickCase{"Label50", 58, "所选音色：大号"}, QuickCase{"Label25", 13, "所选音色：木琴"},
                                         QuickCase{"Label26", 46, "所选音色：竖琴"}, QuickCase{"Label27", 24, "所选音色：古典吉他"},
                                         QuickCase{"Label28", 25, "所选音色：民谣吉他"}, QuickCase{"Label29", 26, "所选音色：电吉他"},
                                         QuickCase{"Label48", 71, "所选音色：黑管"}, QuickCase{"Label49", 72, "所选音色：短笛"}));

TEST_F(StageWindow, LoadShowsTheStartingChoices)
{
    open();
    EXPECT_EQ(text(StageNames::InstrumentText), QStringLiteral("所选音色：钢琴"));
    EXPECT_EQ(text(StageNames::ProgramText), QStringLiteral("12"));
    EXPECT_EQ(text(StageNames::KeyMarker), QStringLiteral("C"));
    // Markers sit one pixel right of and below the label they cover.
    EXPECT_EQ(child(StageNames::KeyMarker)->pos(), child(StageNames::KeyC)->pos() + QPoint(1, 1));
    EXPECT_EQ(text(StageNames::KeyText), QStringLiteral("C"));
    EXPECT_EQ(text(StageNames::VolumeMarker), QStringLiteral("高"));
    EXPECT_EQ(text(StageNames::VolumeText), QStringLiteral("高"));
    EXPECT_EQ(text(StageNames::DeviceMarker), QStringLiteral("1"));
    EXPECT_EQ(child(StageNames::QuickChoiceFrame)->geometry(), child(StageNames::QuickPiano)->geometry());
    auto *list = child<QListWidget>(StageNames::InstrumentList);
    // One row for each program from 0 to 127; the count must hold before the last item is read.
    ASSERT_EQ(list->count(), 128);
    EXPECT_EQ(list->item(127)->text(), InstrumentCatalogue::melodicName(127));
    // The piano comes from the quick buttons at the start, so no list row stands for it.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // There are two entries, the default device and the synth, so the third button stays hidden.
    EXPECT_FALSE(child(StageNames::Device3)->isVisible());
}

TEST_F(StageWindow, InstrumentListClickDoubleClickAndSelectionFromCode)
{
    open();
    // The row number is the program number: row 40 sends program 40.
    clickItem(StageNames::InstrumentList, 40);
    EXPECT_EQ(capture.messages(), programChange(0, 40));
    EXPECT_EQ(text(StageNames::InstrumentText), QStringLiteral("所选音色：") + InstrumentCatalogue::melodicName(40));
    EXPECT_EQ(text(StageNames::ProgramText), QStringLiteral("40"));

    capture.clear();
    // The last argument asks for a double click, whose first half already counts as a click.
    clickItem(StageNames::InstrumentList, 13, true);
    // the click's change, then the double click's; the bare name stays
    Messages twice = programChange(0, 13);
    twice.insert(twice.end(), twice.begin(), twice.end());
    EXPECT_EQ(capture.messages(), twice);
    EXPECT_EQ(text(StageNames::InstrumentText), InstrumentCatalogue::melodicName(13));
    EXPECT_EQ(text(StageNames::ProgramText), QStringLiteral("13"));

    capture.clear();
    // Selecting from code gives the same result as a single click, with one program change and the
    // prefixed name, and moves the list's current row as well.
    form->selectInstrument(127);
    EXPECT_EQ(capture.messages(), programChange(0, 127));
    EXPECT_EQ(text(StageNames::InstrumentText), QStringLiteral("所选音色：") + InstrumentCatalogue::melodicName(127));
    EXPECT_EQ(text(StageNames::ProgramText), QStringLiteral("127"));
    EXPECT_EQ(child<QListWidget>(StageNames::InstrumentList)->currentRow(), 127);
}

// Each case picks a key and a volume, checks that nothing is sent, then plays W and Q to see both
// take effect. The cases build on each other: each one ends on key 12, which the next one expects
// as the last key.
TEST_F(StageWindow, KeyAndVolumeChangeOnlyTheNextNote)
{
    struct Case {
        const char *key;
        const char *keyName;
        int baseNote;
        const char *volume;
        const char *volumeCaption;
        const char *volumeShown;
        int velocity;
    };
    // C is base 36. D, D# and G# lie 2, 3 and 8 above it, while A lies 3 below at 33 and not 9
    // above. Velocity 0 is still sent as a note-on, which MIDI treats as a release. The first
    // volume is the one whose marker and full text differ.
    const Case cases[] = {
        {"Label8", "A", 33, "Label22", "无", "无声", 0},
        {"Label14", "D", 38, "Label30", "低", "低", 30},
        {"Label20", "G#", 44, "Label31", "中", "中", 70},
        {"Label15", "D#", 39, "Label32", "高", "高", 127},
    };
    open();
    key(Qt::Key_Q);  // key 12 sounds under C
    // The note key 12 had under the base before the current case, 48 at first.
    int previous = 12 + 36;
    for (const Case &c : cases) {
        capture.clear();
        click(c.key);
        click(c.volume);
        EXPECT_TRUE(capture.messages().empty()) << c.key;  // choosing sends nothing
        EXPECT_EQ(text(StageNames::KeyMarker), QString::fromUtf8(c.keyName));
        EXPECT_EQ(text(StageNames::KeyText), QString::fromUtf8(c.keyName));
        EXPECT_EQ(child(StageNames::KeyMarker)->pos(), child(QString::fromLatin1(c.key))->pos() + QPoint(1, 1));
        EXPECT_EQ(text(StageNames::VolumeMarker), QString::fromUtf8(c.volumeCaption));
        EXPECT_EQ(text(StageNames::VolumeText), QString::fromUtf8(c.volumeShown));
        EXPECT_EQ(child(StageNames::VolumeMarker)->x(), child(QString::fromLatin1(c.volume))->x() + 1);
        // the next note: releases key 12 at the new base (not the old pitch), sounds at the new volume
        key(Qt::Key_W);
        key(Qt::Key_Q);
        const Messages m = capture.messages();
        // Two presses, each a release and a note; the count guards the indices below.
        ASSERT_EQ(m.size(), 4u) << c.key;
        // In the first case, under A, key 12 is released as 12 + 33 = 45 although it was sounded
        // as 48. W then sounds 46, and Q sounds 45 again.
        EXPECT_EQ(m[0], noteOff(0, 12 + c.baseNote)) << c.key;
        EXPECT_EQ(m[1], noteOn(0, 13 + c.baseNote, c.velocity)) << c.key;
        EXPECT_EQ(m[3], noteOn(0, 12 + c.baseNote, c.velocity)) << c.key;
        // Means something because neighbouring cases, and the starting C, have different base
        // notes.
        EXPECT_NE(m[0], noteOff(0, previous)) << c.key;
        previous = 12 + c.baseNote;
    }
}

TEST_F(StageWindow, DeviceChoiceOpensThatEntry)
{
    open();
    ASSERT_EQ(form->deviceList().size(), 2u);
    click(StageNames::Device2);
    const auto events = capture.events();
    ASSERT_FALSE(events.empty());
    // Button 2 stands for the second entry, which is MIDI device 0, since the first entry is the
    // default device at -1.
    EXPECT_EQ(events.back(), (MidiEvent{MidiEvent::Open, 0, 0}));
    EXPECT_EQ(text(StageNames::DeviceText), QStringLiteral("Test Synth"));
    EXPECT_EQ(text(StageNames::DeviceMarker), QStringLiteral("2"));
    EXPECT_EQ(child(StageNames::DeviceMarker)->x(), child(StageNames::Device2)->x() + 1);
    click(StageNames::Device1);
    EXPECT_EQ(capture.events().back(), (MidiEvent{MidiEvent::Open, -1, 0}));
    EXPECT_EQ(text(StageNames::DeviceText), QStringLiteral("Test Synth"));  // what the default device plays through
}

TEST_F(StageWithOnlyTheMapper, DeviceChoiceWithoutAnEntryDoesNothingAndSaysSo)
{
    open();
    ASSERT_EQ(form->deviceList().size(), 1u);
    click(StageNames::Device2);
    // Neither a close nor an open was sent, so the choice is turned down before the current device
    // is touched.
    EXPECT_TRUE(capture.events().empty());  // the open device stays open
    EXPECT_EQ(text(StageNames::DeviceMarker), QStringLiteral("1"));
    // The device label names the number that could not be chosen, while the marker stays on 1.
    EXPECT_TRUE(text(StageNames::DeviceText).contains(QLatin1Char('2'))) << text(StageNames::DeviceText).toStdString();
    EXPECT_TRUE(messages().isEmpty());
    key(Qt::Key_Q);
    // The release of key 0 and the note of key 12.
    EXPECT_EQ(capture.events().size(), 2u);  // still playing on the mapper
    EXPECT_EQ(capture.events().front().device, -1);
    click(StageNames::Device1);
    // With no synth listed the default device is shown under its own name; with one listed, the
    // label names that synth.
    EXPECT_EQ(text(StageNames::DeviceText), QStringLiteral("MIDI Mapper"));
}

TEST_F(StageWindow, HiddenSemitonesCannotBePlayedUntilShownAgain)
{
    open();
    // Presses grid label 0 and drags to label 3, a sharp. Label 0 is the grid's last key at the
    // start, so the press sends nothing and any message comes from reaching the sharp.
    auto dragFromKeyToSharp = [&] {
        QWidget *pressed = child(StageNames::indexed(StageNames::GridLabel, 0));
        QWidget *sharp = child(StageNames::indexed(StageNames::GridLabel, 3));
        QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(pressed, pressed->mapFrom(form, sharp->geometry().center()));
        QTest::mouseRelease(pressed, Qt::LeftButton);
    };
    click(StageNames::HideSemitones);
    for (int i = 0; i < 65; ++i) {
        // Key 0 is a C, so the remainder is the step within the octave: key 13 gives 1, a C#, and
        // is hidden, while key 12 gives 0 and stays.
        const int pc = i % 12;
        const bool sharp = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
        EXPECT_EQ(child(StageNames::indexed(StageNames::GridLabel, i))->isVisible(), !sharp) << i;
    }
    dragFromKeyToSharp();
    EXPECT_TRUE(capture.messages().empty());
    click(StageNames::ShowSemitones);
    EXPECT_TRUE(child(StageNames::indexed(StageNames::GridLabel, 3))->isVisible());
    dragFromKeyToSharp();
    // The first drag left key 0 as the grid's last key, so this one releases 36 and sounds 3 + 36
    // = 39.
    EXPECT_EQ(capture.messages(), (Messages{noteOff(0, 36), noteOn(0, 39, 127)}));
}

TEST_F(StageWindow, WindowOrderButtons)
{
    open();
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    click(StageNames::ToBottom);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnBottomHint);
    // Qt hides a window when its flags are changed, so it has to be shown again after each switch.
    EXPECT_TRUE(form->isVisible());
    click(StageNames::OnTop);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnBottomHint);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StageWindow, InstrumentLabelShowsItsOwnCaptionAsToolTip)
{
    open();
    // Choosing another instrument first shows that the tool tip follows the caption; one set at
    // the start would still name the piano.
    click(StageNames::QuickHarp);
    EXPECT_EQ(child(StageNames::InstrumentText)->toolTip(), QStringLiteral("所选音色：竖琴"));
}
