// Offline audio export: a timeline rendered by the built-in synth into WAV,
// FLAC or Ogg Vorbis; notes sound where the timeline puts them, and a
// cancelled or failed export leaves no file (and an old one as it was).
#include "sound/AudioExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace velorin;

namespace {

// Renders a short two-note timeline to files in a temporary folder and inspects the results. For
// WAV, the samples are read back by a small chunk parser and measured as RMS levels over
// millisecond ranges, so note positions can be checked against the timeline. FLAC and Ogg output
// is checked only by its first four bytes. The progress callback serves both to watch the reported
// progress and, by returning false, to cancel.
MidiTimeline twoNotes()
{
    MidiTimeline timeline;
    timeline.stepMs = 100;
    // Each entry is a time in milliseconds and a packed message with the status in the low byte,
    // then note and velocity: 0x90, 60 and 110 make 0x6E3C90.
    timeline.events = {
        {0, 0xC0u},                          // piano
        {200, 0x90u + (60u << 8) + (110u << 16)},
        {400, 0x80u + (60u << 8)},
        {1000, 0x90u + (72u << 8) + (110u << 16)},
        {1200, 0x80u + (72u << 8)},
    };
    timeline.endMs = 1200;
    return timeline;
}

// The samples of a 16-bit stereo WAV file, left and right mixed.
std::vector<double> wavSamples(const QString &path, int *rate)
{
    QFile file(path);
    // On failure the rate is left untouched, so the caller's initial 0 makes its check fail.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<double> samples;
    // The chunks start after the 12-byte RIFF/WAVE header.
    qsizetype at = 12;
    auto u32 = [&bytes](qsizetype i) {
        // WAV sizes are little-endian; going through quint8 keeps bytes above 127 from being
        // sign-extended.
        return quint32(quint8(bytes[i])) | quint32(quint8(bytes[i + 1])) << 8 | quint32(quint8(bytes[i + 2])) << 16 |
               quint32(quint8(bytes[i + 3])) << 24;
    };
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qsizetype(u32(at + 4));
        // The sample rate is 4 bytes into the chunk body, which itself follows the 8-byte chunk
        // header.
        if (id == "fmt ")
            *rate = int(u32(at + 12));
        if (id == "data") {
            // Steps by whole stereo frames of 4 bytes, bounded by both the chunk and the file, so
            // a data size larger than the file does not read past its end.
            for (qsizetype i = at + 8; i + 3 < at + 8 + size && i + 3 < bytes.size(); i += 4) {
                std::int16_t l, r;
                std::memcpy(&l, bytes.constData() + i, 2);
                std::memcpy(&r, bytes.constData() + i + 2, 2);
                // The average of both channels on a scale of 1: two samples of 16384 give 0.5.
                samples.push_back((l + r) / 65536.0);
            }
        }
        // RIFF pads odd chunks to an even length: a size of 5 moves on by 14 bytes.
        at += 8 + size + (size & 1);
    }
    return samples;
}

double rms(const std::vector<double> &s, int rate, int fromMs, int toMs)
{
    double sum = 0;
    const std::size_t a = std::size_t(fromMs) * std::size_t(rate) / 1000, b = std::size_t(toMs) * std::size_t(rate) / 1000;
    for (std::size_t i = a; i < b && i < s.size(); ++i)
        sum += s[i] * s[i];
    // Divides by the full requested range, so samples past the end count as silence. toMs must be
    // greater than fromMs.
    return std::sqrt(sum / double(b - a));
}

}  // namespace

TEST(AudioExport, WavHasTheNotesWhereTheTimelinePutsThem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.wav"));
    // Starts below any valid progress, so a first report of 0 counts as rising.
    double lastDone = -1;
    bool rising = true;
    const AudioExportResult result = renderAudioFile(twoNotes(), path, {}, [&](double done) {
        rising = rising && done >= lastDone;
        lastDone = done;
        return true;
    });
    ASSERT_TRUE(result.ok) << result.why.toStdString();
    EXPECT_TRUE(rising);
    EXPECT_DOUBLE_EQ(lastDone, 1.0);
    int rate = 0;
    const std::vector<double> samples = wavSamples(path, &rate);
    ASSERT_EQ(rate, 44100);
    // The end of the timeline plus the tail for the release.
    EXPECT_NEAR(double(samples.size()) / rate, 1.2 + AudioExportTailMs / 1000.0, 0.1);
    // Silence until the first note; its onset within a few ms of 200.
    EXPECT_LT(rms(samples, rate, 0, 195), 1e-4);
    std::size_t onset = 0;
    // If nothing reaches the threshold, onset ends at the sample count and the check below fails.
    while (onset < samples.size() && std::abs(samples[onset]) < 0.01)
        ++onset;
    EXPECT_NEAR(double(onset) * 1000 / rate, 200.0, 5.0);
    // The second note starts at 1000 ms over what is left of the first.
    EXPECT_GT(rms(samples, rate, 1002, 1100), 4 * rms(samples, rate, 900, 998));
}

TEST(AudioExport, FlacAndOggByExtension)
{
    QTemporaryDir folder;
    // The upper-case extension shows that the format is chosen without regard to case.
    for (const auto &[name, magic] : {std::pair{"take.flac", "fLaC"}, std::pair{"take.OGG", "OggS"}}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        const AudioExportResult result = renderAudioFile(twoNotes(), path);
        ASSERT_TRUE(result.ok) << name << ": " << result.why.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(4), QByteArray(magic)) << name;
    }
}

TEST(AudioExport, CancelledOrFailedLeavesNoFileAndTheOldOneWhole)
{
    QTemporaryDir folder;
    const QString fresh = folder.filePath(QStringLiteral("fresh.wav"));
    const AudioExportResult cancelled = renderAudioFile(twoNotes(), fresh, {}, [](double) { return false; });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(QFile::exists(fresh));

    const QString old = folder.filePath(QStringLiteral("old.wav"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Known contents, closed before the export, so that a partial overwrite would show.
    file.write("what was there");
    file.close();
    EXPECT_TRUE(renderAudioFile(twoNotes(), old, {}, [](double) { return false; }).cancelled);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("what was there"));
    file.close();

    // One path fails because its folder is missing, the other because of its extension; neither
    // may be reported as a cancellation.
    for (const QString &bad : {folder.filePath(QStringLiteral("no/such/folder/x.wav")), folder.filePath(QStringLiteral("x.mp3"))}) {
        const AudioExportResult failed = renderAudioFile(twoNotes(), bad);
        EXPECT_FALSE(failed.ok);
        EXPECT_FALSE(failed.cancelled);
        EXPECT_FALSE(failed.why.isEmpty());
        EXPECT_FALSE(QFile::exists(bad));
    }
    // Hidden files are counted too, so a leftover temporary file from any of the attempts would
    // show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // old.wav alone
}
