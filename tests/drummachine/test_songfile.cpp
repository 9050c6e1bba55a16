// The .bcf song file: exact bytes of a new song, round trip, rejected files
// leaving the song untouched, and saves that fail without harming the old file.

#include "drummachine/DrumMachine.h"
#include "drummachine/ModFileIO.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <random>

using namespace velorin;
using velorin::test::CaptureMidi;

namespace {

// Reads the reference song from the source tree; VELORIN_SOURCE_DIR must be a string literal,
// since it is joined to the rest of the path at compile time. A failed open is recorded as a
// non-fatal failure and gives empty bytes, so the calling test carries on and its own checks fail
// as well.
QByteArray fixture()
{
    QFile f(QStringLiteral(VELORIN_SOURCE_DIR "/tests/drummachine/fixtures/new_song.bcf"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A file that cannot be opened reads as empty bytes, so comparing the result with known non-empty
// content also catches a file that has disappeared.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT leaves only this helper, not the test that calls it. The bytes are flushed when f
// goes out of scope, so the file is complete by the time the caller reads it.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Compares tempo, loop, song list and the cells of all patterns. The cell check is an ASSERT so
// that the first difference ends the comparison instead of printing a line for each of thousands
// of cells.
void expectSameSong(const SongData &a, const SongData &b)
{
    EXPECT_EQ(a.tempo, b.tempo);
    EXPECT_EQ(a.loop, b.loop);
    EXPECT_EQ(a.songList, b.songList);
    for (int step = 0; step < DrumStepCount; ++step)
        for (int t = 0; t < DrumTrackCount; ++t)
            ASSERT_EQ(a.cells[step][t], b.cells[step][t]) << "step " << step << " track " << t;
}

// midi and timer are passed to the machine by name, so they are declared before it and destroyed
// after it. Each test gets a new machine and an empty temporary folder.
class SongFile : public ::testing::Test {
protected:
    CaptureMidi midi;
    ManualStepTimer timer;
    std::unique_ptr<DrumMachine> m = std::make_unique<DrumMachine>(midi, timer);
    QTemporaryDir dir;

    // Every pattern and track with its own instrument and volume, random hits
    // (inactive steps keep theirs too), tempo, loop and a song list with a gap.
    void randomSong(std::uint32_t seed)
    {
        // The output of mt19937 is fixed by the C++ standard and is reduced with % rather than a
        // library distribution, so a seed gives the same song on all platforms.
        std::mt19937 rng(seed);
        for (int p = 1; p <= 100; ++p) {
            m->selectPattern(p);
            for (int t = 0; t < 16; ++t) {
                // rng() % 47 is 0 to 46, so instruments run from 35 to 81. The rejected values 34
                // and 82 lie just outside that range.
                m->setTrackInst(t, 35 + int(rng() % 47));
                m->setTrackVol(t, int(rng() % 128));
                for (int s = 0; s < 16; ++s)
                    if (rng() % 3 == 0)
                        m->toggleCell(s, t);
            }
        }
        m->selectPattern(1);
        // 40 + (0 to 215) covers tempos 40 to 255, the neighbours of the rejected 39 and 256.
        m->song().setTempo(40 + int(rng() % 216));
        m->song().setLoop(true);
        for (int i = 0; i < 100; ++i)
            m->song().setSongEntry(i, std::int16_t(i == 50 ? 0 : rng() % 101));
        // Fixing the last entry at 100 puts the highest pattern number on the last line of the
        // file, so a reader that stops one value early is noticed.
        m->song().setSongEntry(99, 100);
    }
};

}  // namespace

TEST_F(SongFile, NewSongIsTheGoldenFile)
{
    const QString path = dir.filePath("新的鼓曲.bcf");
    ASSERT_TRUE(WriteSongFile(m->song(), path));
    const QByteArray golden = fixture();
    // 1 tempo + 100 patterns x 16 tracks x 3 values + 1 loop flag + 100 song entries = 4902 lines,
    // each ended by CR LF. This also guards against a checkout that has changed the line endings
    // of the fixture.
    ASSERT_EQ(golden.count("\r\n"), 4902);
    EXPECT_EQ(readAll(path), golden);
    EXPECT_EQ(FormatSong(m->song().snapshot()), golden);

    // Reading the golden file into an edited song gives a new song back.
    const SongData fresh = m->song().snapshot();
    // Must come after fresh is taken: the edits make the song differ from a new one, so the
    // comparison below can hold only if the read replaced them.
    randomSong(4);
    ASSERT_TRUE(ReadSongFile(*m, path));
    expectSameSong(m->song().snapshot(), fresh);
}

TEST_F(SongFile, RoundTripKeepsEverything)
{
    for (std::uint32_t seed : {1u, 2u}) {
        randomSong(seed);
        const SongData written = m->song().snapshot();
        const QString path = dir.filePath(QStringLiteral("song%1.bcf").arg(seed));
        ASSERT_TRUE(WriteSongFile(m->song(), path));
        EXPECT_FALSE(m->song().isDirty());
        const QByteArray text = readAll(path);
        EXPECT_EQ(text.count("\r\n"), 4902);

        auto other = std::make_unique<DrumMachine>(midi, timer);
        // Pattern 30 begins at step (30 - 1) x 16 = 464. Leaving the new machine there, with a hit
        // of its own, shows that reading clears old cells and returns both the shown and the
        // playing pattern to step 0.
        other->selectPattern(30);
        other->toggleCell(1, 1);
        ASSERT_TRUE(ReadSongFile(*other, path));
        expectSameSong(other->song().snapshot(), written);
        EXPECT_EQ(other->song().wantedPeriod(), drumPeriodForTempo(written.tempo));
        EXPECT_EQ(other->sequencer().currentFirst(), 0);
        EXPECT_EQ(other->shownFirst(), 0);
        EXPECT_FALSE(other->song().isDirty());
    }
}

TEST_F(SongFile, ReaderAcceptsSeparatorsAndIgnoresTrailingValues)
{
    // The text ends in a line break, so split gives 4903 pieces, the last one empty. Without
    // removeLast that piece would become an extra value.
    QList<QByteArray> values = fixture().split('\n');
    values.removeLast();  // after the last CR LF
    for (auto &v : values)
        v = v.trimmed();
    // 65535 sets all 16 bits of the mask, one for each step of the pattern.
    values[1] = "65535";  // every step of track 1
    // Index 0 is the tempo and 4801 the loop flag, so 4802 is the first song entry and 4804 the
    // third.
    values[4802] = "5";
    values[4804] = "7";
    // Commas, runs of spaces, bare LF, all mixed; then junk after the song list.
    QByteArray text;
    for (int i = 0; i < values.size(); ++i)
        text += values[i] + (i % 3 == 0 ? QByteArray(" ,\n") : i % 3 == 1 ? QByteArray(",") : QByteArray("   "));
    // The junk includes a word and a number too large for an integer type. It must not matter,
    // because the 4902 expected values have already been read.
    text += "\r\n12 banana -7 99999999999999999999";
    const auto song = ParseSong(text);
    ASSERT_TRUE(song.has_value());
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(song->cells[s][0].Active, -1);
    // Step 16 is the first step of pattern 2, whose mask was left at 0, so the full mask of
    // pattern 1 must not spill over into it.
    EXPECT_EQ(song->cells[16][0].Active, 0);
    EXPECT_EQ(song->songList[0], 5);
    EXPECT_EQ(song->songList[1], 0);
    EXPECT_EQ(song->songList[2], 7);
}

// ------------------------------------------------------------------ rejected files

struct Rejected {
    const char *name;
    int line;  // 1-based line to replace; 0 for an edit of the whole text
    // When line is 0, the word "truncated" selects the shortened text, and other values become the
    // whole content of the file.
    const char *value;
};

class RejectedFile : public SongFile, public ::testing::WithParamInterface<Rejected> {};

TEST_P(RejectedFile, LeavesTheSongUntouched)
{
    const Rejected c = GetParam();
    QByteArray text = fixture();
    if (c.line > 0) {
        QList<QByteArray> lines = text.split('\n');
        // The replacement keeps the file's own form, a space on each side and CR before the LF
        // that join puts back, so the value alone can be the cause of the rejection.
        lines[c.line - 1] = QByteArray(" ") + c.value + " \r";
        text = lines.join('\n');
    } else if (QByteArray(c.value) == "truncated") {
        text.chop(5);  // the last song entry, " 0 " CR LF
    } else {
        text = c.value;
    }
    const QString path = dir.filePath("bad.bcf");
    writeAll(path, text);

    randomSong(11);
    // Pattern 3 begins at step 32. Being away from the first pattern shows that a rejected read
    // does not move the view either.
    m->selectPattern(3);
    const SongData before = m->song().snapshot();
    EXPECT_FALSE(ReadSongFile(*m, path));
    expectSameSong(m->song().snapshot(), before);
    EXPECT_TRUE(m->song().isDirty());
    EXPECT_EQ(m->shownFirst(), 32);
    EXPECT_EQ(m->song().wantedPeriod(), drumPeriodForTempo(before.tempo));
}

// Line 2 + 3k: mask of group k; 3 + 3k instrument; 4 + 3k volume; 4802 loop; 4803.. song.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedFile,
    ::testing::Values(Rejected{"tempo39", 1, "39"}, Rejected{"tempo256", 1, "256"},
                      Rejected{"tempo16bit", 1, "65656"}, Rejected{"inst82group17", 3 + 3 * 16, "82"},
                      Rejected{"inst34", 3, "34"}, Rejected{"vol128", 4 + 3 * 1599, "128"},
                      Rejected{"maskMinus1", 2, "-1"}, Rejected{"mask65536", 2 + 3 * 800, "65536"},
                      Rejected{"loop2", 4802, "2"}, Rejected{"song101", 4803 + 99, "101"},
                      Rejected{"songMinus1", 4803, "-1"}, Rejected{"huge", 1, "99999999999999999999999"},
                      Rejected{"letters", 2 + 3 * 5, "x"}, Rejected{"trailingLetter", 1, "120a"},
                      Rejected{"fraction", 4, "127.5"}, Rejected{"truncated", 0, "truncated"},
                      Rejected{"empty", 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SongFile, MissingFileOrFolderIsRejected)
{
    m->toggleCell(0, 0);
    const SongData before = m->song().snapshot();
    EXPECT_FALSE(ReadSongFile(*m, dir.filePath("none.bcf")));
    // A folder exists but cannot be opened as a file, so it has to fail in the same way as a
    // missing path.
    EXPECT_FALSE(ReadSongFile(*m, dir.path()));
    expectSameSong(m->song().snapshot(), before);
}

// ------------------------------------------------------------------ failed saves

TEST_F(SongFile, FailedSaveKeepsTheOldFile)
{
    const QString path = dir.filePath("keep.bcf");
    randomSong(5);
    ASSERT_TRUE(WriteSongFile(m->song(), path));
    const QByteArray old = readAll(path);

    // The disk fills up in the middle of writing: a file size limit makes
    // the write fail after some bytes, even for root.
    m->toggleCell(0, 0);
    ASSERT_TRUE(m->song().isDirty());
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead, so this has to come before the limit is
    // lowered.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The shortest possible line, " 0 " with CR LF, takes 5 bytes, so 4902 lines need at least
    // 24510 and 1000 is always passed. Only the soft limit is lowered, which lets the process
    // raise it again without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = WriteSongFile(m->song(), path);
    // The limit applies to the whole process, so it is lifted before the checks, whose own output
    // may go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(m->song().isDirty()) << "a failed save leaves the song unsaved";
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.bcf"}) << "no temporary left behind";

    // A folder that cannot be written (not for root, who may write anyway).
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(WriteSongFile(m->song(), path));
        // Write permission has to come back before the mkdir below and before the temporary folder
        // is removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(readAll(path), old);
    }

    // The path names a folder, or a folder that does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bcf"));
    for (const QString &bad : {dir.filePath("folder.bcf"), dir.filePath("gone/x.bcf")}) {
        EXPECT_FALSE(WriteSongFile(m->song(), bad)) << bad.toStdString();
        EXPECT_TRUE(m->song().isDirty());
    }
    // A save that replaces its target by renaming must not put a file in place of the folder.
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.bcf")).isDir());
    EXPECT_EQ(readAll(path), old);
}

// ------------------------------------------------------------------ names

TEST(SongFileNames, DisplayTitleIsTheNameInProperCase)
{
    // The title is the last path component with the first letter of each word raised and the rest
    // lowered. Runs of spaces and characters without case stay as they are, and the extension
    // comes out in lower case because a dot does not begin a word.
    const std::pair<const char *, const char *> cases[] = {
        {"/songs/DRUM01.BCF", "Drum01.bcf"},
        {"/songs/my FUNKY beat.bcf", "My Funky Beat.bcf"},
        {"新的鼓曲.bcf", "新的鼓曲.bcf"},
        {"/a b/x.Bcf", "X.bcf"},
        {"/songs/  two  spaces.bcf", "  Two  Spaces.bcf"},
    };
    for (auto [path, title] : cases)
        EXPECT_EQ(DisplayTitle(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
    EXPECT_EQ(ShortPath("/a b/DRUM01.BCF"), "/a b/DRUM01.BCF");
}
