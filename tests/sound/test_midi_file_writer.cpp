// The Standard MIDI File writer: its bytes for a small timeline, the
// timelines it refuses, and that writing touches nothing but the target's
// own folder.
#include "sound/MidiFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>

using namespace velorin;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The folders' entries made or moved in while it watched.
class FolderWatch {
public:
    explicit FolderWatch(const QStringList &folders) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &folder : folders)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;
    bool ok() const { return m_fd >= 0; }

    QStringList names() const
    {
        QStringList out;
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0)
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                out << QString::fromLocal8Bit(event->len ? event->name : "");
                at += sizeof(inotify_event) + event->len;
            }
        return out;
    }

private:
    int m_fd;
};

}  // namespace

TEST(MidiFileWriter, WritesTheTempoTrackThenOneTrackPerChannel)
{
    MidiTimeline timeline;
    timeline.stepMs = 125;  // division 500, a quarter 500 000 µs
    timeline.events = {
        {0, 0x05C0},            // program 5, one data byte
        {0, 0x643C90},          // note on 60
        {130, 0x7F2499},        // channel 10, sent between channel 0's messages
        {125, 0x003C80},        // note off 60
        {0, 0xF8},              // a system message has no place in a file
    };
    timeline.endMs = 250;
    const QByteArray expected = hex(
        "4D546864 00000006 0001 0003 01F4"
        "4D54726B 00000014  00 FF5103 07A120  00 FF5804 04021808  817A FF2F00"
        "4D54726B 0000000F  00 C005  00 903C64  7D 803C00  7D FF2F00"
        "4D54726B 00000009  8102 99247F  78 FF2F00");
    QString why;
    EXPECT_EQ(midiFileBytes(timeline, &why).toHex(' '), expected.toHex(' ')) << why.toStdString();

    // The longest delta a file holds takes four bytes.
    MidiTimeline longest;
    longest.endMs = 0x0FFFFFFF;
    EXPECT_TRUE(midiFileBytes(longest).contains(hex("FFFFFF7F FF2F00")));
}

struct RefusedTimeline {
    const char *name;
    MidiTimeline timeline;
};

class MidiFileWriterRefuses : public testing::TestWithParam<RefusedTimeline> {};

TEST_P(MidiFileWriterRefuses, SaysWhyAndWritesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.mid"));
    QString why;
    EXPECT_TRUE(midiFileBytes(GetParam().timeline, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(writeMidiFile(GetParam().timeline, path));
    EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, MidiFileWriterRefuses,
    testing::Values(RefusedTimeline{"NoStep", {0, {{0, 0x643C90}}, 0}},
                    RefusedTimeline{"StepTooLong", {8192, {{0, 0x643C90}}, 0}},
                    RefusedTimeline{"BeforeTheStart", {125, {{-1, 0x643C90}}, 0}},
                    RefusedTimeline{"LongerThanADeltaHolds", {125, {{0x10000000, 0x643C90}}, 0}}),
    [](const testing::TestParamInfo<RefusedTimeline> &info) { return std::string(info.param.name); });

// A killed export must leave nothing behind: the bytes are made in memory
// and only the save file beside the target reaches the disk.
TEST(MidiFileWriter, TouchesOnlyTheTargetsFolder)
{
    QTemporaryDir scratch, target;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    ASSERT_EQ(QDir::tempPath(), QDir(scratch.path()).canonicalPath());
    MidiTimeline timeline;
    for (int i = 0; i < 1000; ++i)
        timeline.events.push_back({i * 10, 0x643C90});
    {
        FolderWatch watch({scratch.path(), target.path()});
        ASSERT_TRUE(watch.ok());
        QString why;
        EXPECT_TRUE(writeMidiFile(timeline, target.filePath(QStringLiteral("song.mid")), &why)) << why.toStdString();
        const QStringList made = watch.names();
        for (const QString &name : made)
            EXPECT_TRUE(name.startsWith(QStringLiteral("song.mid"))) << name.toStdString();
        EXPECT_TRUE(made.contains(QStringLiteral("song.mid")));
    }
    EXPECT_TRUE(QDir(scratch.path()).isEmpty());
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}
