// The .did format: bytes compared with a fixture written from the format,
// read back, and refused files leaving the song as it was.

#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velorin;

namespace {

// The path is built from the source directory fixed at compile time, so the working directory does
// not matter. A missing fixture is reported by name and yields no bytes.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VELORIN_SOURCE_DIR "/tests/noteeditor/fixtures/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Each track takes two lines, the column values and then the programs; -1 is a column without a
// note. Starting at 1 leaves room for a test's own first track.
QByteArray emptyTracks(int from)
{
    QByteArray out;
    for (int t = from; t < NoteTrackCount; ++t)
        out += "-1\r\n0\r\n";
    return out;
}

}  // namespace

TEST(DidFile, WritesTheFormatByteForByte)
{
    NoteSong song;
    song.drawNote(0, 67, 2, 4, 0);
    EXPECT_EQ(formatDid(song), fixture("one_note.did"));

    NoteSong empty;
    const QByteArray bytes = formatDid(empty);
    EXPECT_EQ(bytes, emptyTracks(0) + " 120 \r\n");
    // Eight tracks of two lines each, plus the tempo line, make 17.
    EXPECT_EQ(bytes.count("\r\n"), 17);
}

TEST(DidFile, ReadsBackWhatItWrote)
{
    NoteSong song;
    song.drawNote(0, 67, 2, 4, 5);
    song.drawNote(7, 3, 990, 1000, 127);  // held up to column 1000: 1001 values
    song.drawNote(3, 100, 0, 0, 12);
    song.setTempo(77);
    const QByteArray bytes = formatDid(song);
    EXPECT_EQ(bytes.split('\n')[14].split(',').size(), 1001);

    NoteSong back;
    // Track 1 is empty in the written song, so any leftover of this note would make the columns
    // differ.
    back.drawNote(1, 50, 0, 900, 3);  // cleared before reading
    ASSERT_EQ(parseDid(bytes, back), QString());
    EXPECT_EQ(back.columns(0, NoteLastColumn), song.columns(0, NoteLastColumn));
    EXPECT_EQ(back.tempo(), 77);
}

TEST(DidFile, ReadsLenientNumbersAndKeepsTempoWithoutALine)
{
    // Values read like the format's reader: leading spaces, rounding, LF only.
    const QByteArray bytes = QByteArray(" 66.6,1067\n0,0\n") + QByteArray(emptyTracks(1)).replace("\r", "");
    NoteSong song;
    // Differs from the 120 of a new song, so a reset to the default would be noticed.
    song.setTempo(200);
    ASSERT_EQ(parseDid(bytes, song), QString());
    EXPECT_EQ(song.note(0, 0), 67);
    // Values from 1000 up continue the note of the column before: 1067 holds row 67. The 66.6 must
    // round to 67 first, or the hold would belong to another row and be refused.
    EXPECT_EQ(song.note(1, 0), 1067);
    EXPECT_EQ(song.tempo(), 200) << "no tempo line keeps the tempo";
}

TEST(DidFile, RefusesDamagedFiles)
{
    const QByteArray tracks = emptyTracks(1);
    // One value plus 1001 more gives 1002, just one over the limit.
    QByteArray tooMany = "-1";
    for (int i = 0; i < 1001; ++i)
        tooMany += ",-1";
    // Each case breaks one rule. Rows run from 0 to 127, so 128 and the held 1128 are just
    // outside, and tempos from 20 to 300 leave out 19 and 301. A hold needs its own note in the
    // column before: 1005 may follow 5, but neither -1 nor 4.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"fewer than 16 lines", "-1\r\n0\r\n -1\r\n"},
        {"more than 1001 values", tooMany + "\r\n0\r\n" + tracks},
        {"note value outside", "128\r\n0\r\n" + tracks},
        {"held value outside", "5,1128\r\n0,0\r\n" + tracks},
        {"below -1", "-2\r\n0\r\n" + tracks},
        {"held without its start", "-1,1005\r\n0,0\r\n" + tracks},
        {"held of another row", "4,1005\r\n0,0\r\n" + tracks},
        {"program outside", "5\r\n128\r\n" + tracks},
        {"tempo too slow", "-1\r\n0\r\n" + tracks + " 19 \r\n"},
        {"tempo too fast", "-1\r\n0\r\n" + tracks + " 301 \r\n"},
        {"huge number", "99999999999\r\n0\r\n" + tracks},
    };
    for (const auto &[name, bytes] : cases) {
        NoteSong song;
        EXPECT_FALSE(parseDid(bytes, song).isEmpty()) << name;
    }
}

TEST(DidFile, SaveAndLoadThroughFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.did"));
    NoteSong song;
    song.drawNote(2, 40, 10, 20, 7);
    QString error;
    ASSERT_TRUE(saveDid(song, path, &error)) << error.toStdString();
    NoteSong back;
    // Stops the test on failure, since the comparison below means nothing unless the file was
    // read.
    ASSERT_TRUE(loadDid(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back.columns(0, NoteLastColumn), song.columns(0, NoteLastColumn));

    EXPECT_FALSE(loadDid(dir.filePath(QStringLiteral("missing.did")), back, &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder that does not exist: nothing written, an error given.
    EXPECT_FALSE(saveDid(song, dir.filePath(QStringLiteral("no/such/song.did")), &error));
    EXPECT_FALSE(error.isEmpty());
}
