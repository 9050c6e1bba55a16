// config.dat: the written form, what the reader accepts, where it stops, and
// a write that cannot happen.

#include "piano/PianoSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velorin;

// A number that is not negative gets a leading space where the minus sign would stand, and a space
// follows each number. Neighbours are thus two spaces apart, while -1 starts its line directly.
TEST(PianoSettingsFile, WritesThreeCrLfLinesOfSpacedNumbers)
{
    EXPECT_EQ(PianoSettings::pianoDefaults(0).format(),
              QByteArray(" 0 \r\n 0  0  0  0 \r\n 112  113  114  115  116  117  118  119  120  121  122  123 \r\n"));
    PianoSettings s = PianoSettings::scaleDefaults(-1);
    s.banks = {5, 0, 127, 40};
    EXPECT_EQ(s.format(), QByteArray("-1 \r\n 5  0  127  40 \r\n 0  0  0  0  0  0  0  0  0  0  0  0 \r\n"));
}

struct ParseCase {
    const char *name;
    QByteArray text;
    // How many values were accepted, up to 17: one device, four banks and twelve pads.
    int taken;
    int deviceId;
    std::array<int, 4> banks;
    int firstPad;
    int lastPad;
};

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, ReadsInOrderAndStopsAtTheFirstBadValue)
{
    const ParseCase &c = GetParam();
    // Device 7 and pads 112 to 123 differ from what the full inputs contain, so a value the parser
    // did not reach shows up as the old one.
    PianoSettings s = PianoSettings::pianoDefaults(7);
    EXPECT_EQ(PianoSettings::parse(c.text, s), c.taken);
    EXPECT_EQ(s.deviceId, c.deviceId);
    EXPECT_EQ(s.banks, c.banks);
    EXPECT_EQ(s.drumPads[0], c.firstPad);
    EXPECT_EQ(s.drumPads[11], c.lastPad);
}

// A bad value ends the reading and is not itself counted: "3 10 2.5 30" takes 2 values, and 2.5 is
// not cut down to 2. A bank out of range is clamped and still counted, so -5, 128 and 300 become
// 0, 127 and 127.
INSTANTIATE_TEST_SUITE_P(
    PianoSettingsFile, SettingsParse,
    ::testing::Values(
        ParseCase{"ThreeLines", " 2 \r\n 1  2  3  4 \r\n 1 2 3 4 5 6 7 8 9 10 11 12 \r\n", 17, 2, {1, 2, 3, 4}, 1, 12},
        ParseCase{"OneLine", "2 1 2 3 4 1 2 3 4 5 6 7 8 9 10 11 12", 17, 2, {1, 2, 3, 4}, 1, 12},
        ParseCase{"Commas", "2,1,2,3,4,1,2,3,4,5,6,7,8,9,10,11,12\n", 17, 2, {1, 2, 3, 4}, 1, 12},
        ParseCase{"UnixLines", "2\n1\n2\n3\n4\n1 2 3 4 5 6 7 8 9 10 11 12", 17, 2, {1, 2, 3, 4}, 1, 12},
        ParseCase{"OnlyTheDevice", "1", 1, 1, {0, 0, 0, 0}, 112, 123},
        ParseCase{"Empty", "", 0, 7, {0, 0, 0, 0}, 112, 123},
        ParseCase{"StopsAtAWord", "3 10 20 x 40", 3, 3, {10, 20, 0, 0}, 112, 123},
        ParseCase{"StopsAtAFraction", "3 10 2.5 30", 2, 3, {10, 0, 0, 0}, 112, 123},
        ParseCase{"BanksClamped", "0 -5 128 300 64", 5, 0, {0, 127, 127, 64}, 112, 123},
        ParseCase{"HugeDeviceIsUnreadable", "99999999999 1", 0, 7, {0, 0, 0, 0}, 112, 123}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PianoSettingsFile, RoundTripsThroughTheFileAndAMissingFileKeepsDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    PianoSettings missing = PianoSettings::scaleDefaults(3);
    // Zero values taken is how a missing file shows, and the settings passed in must come back
    // untouched.
    EXPECT_EQ(PianoSettings::read(path, missing), 0);
    EXPECT_EQ(missing, PianoSettings::scaleDefaults(3));

    PianoSettings s = PianoSettings::pianoDefaults(-1);
    s.banks = {1, 2, 3, 4};
    ASSERT_TRUE(s.write(path));
    // The starting values differ from the saved ones in device, banks and pads, so equality
    // afterwards proves that the file supplied them.
    PianoSettings back = PianoSettings::scaleDefaults(0);
    EXPECT_EQ(PianoSettings::read(path, back), 17);
    EXPECT_EQ(back, s);
    // Nothing but the settings file may remain in the folder, so a write must not leave a helper
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("config.dat")});
}

TEST(PianoSettingsFile, AFailedWriteLeavesThePreviousFile)
{
    QTemporaryDir dir;
    // The file's place is taken by a folder: nothing can be written there,
    // and what was there stays.
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("config.dat")));
    EXPECT_FALSE(PianoSettings::pianoDefaults(0).write(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    // A missing parent folder is likewise reported through the return value.
    EXPECT_FALSE(PianoSettings::pianoDefaults(0).write(dir.filePath(QStringLiteral("no/such/folder/config.dat"))));
}
