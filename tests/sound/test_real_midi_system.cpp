// The real MIDI system: device list and routing (with ports that exist only in
// the test), handles, error texts, the WAV output of the built-in synth, and
// the trace lines.

#include "CaptureMidi.h"
#include "sound/RealMidiSystem.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

using namespace velorin;
using namespace std::chrono_literals;

namespace {

// Ports that record what each open connection was sent.
struct FakePorts : PortBackend {
    // Holds only a borrowed pointer to its log. FakePorts::sent owns the log, so a test can still
    // read what was sent after the connection is closed and destroyed.
    struct Connection : PortConnection {
        std::vector<std::vector<unsigned char>> *log;
        // Reports success every time and leaves the error text alone. Each call adds one entry, so
        // the log keeps message boundaries as well as bytes.
        bool send(const unsigned char *bytes, std::size_t size, QString *) override
        {
            log->emplace_back(bytes, bytes + size);
            return true;
        }
    };
    std::vector<std::string> names;
    // The logs sit behind unique_ptr so that their addresses stay put when a later open grows the
    // outer vector. Connection::log and the references tests take into a log rely on that.
    std::vector<std::unique_ptr<std::vector<std::vector<unsigned char>>>> sent;   // one log per open
    // Runs parallel to sent: opened[i] is the port whose messages are in sent[i].
    std::vector<PortId> opened;

    std::vector<PortId> list() override
    {
        std::vector<PortId> out;
        for (const std::string &n : names)
            out.push_back({1, n});
        return out;
    }
    std::unique_ptr<PortConnection> open(const PortId &port, QString *error) override
    {
        // The match goes by name alone. A refused open returns null and adds nothing to opened or
        // sent, so their sizes count successful opens.
        if (std::find(names.begin(), names.end(), port.name) == names.end()) {
            *error = QStringLiteral("gone");
            return nullptr;
        }
        opened.push_back(port);
        sent.push_back(std::make_unique<std::vector<std::vector<unsigned char>>>());
        auto c = std::make_unique<Connection>();
        c->log = sent.back().get();
        return c;
    }
};

// Settings go to a private INI file, so "Sound/DefaultPort" can be set.
class RealMidiSystemTest : public ::testing::Test {
protected:
    // The names, format and path must be set before the first QSettings() is built, because the
    // default constructor takes its file location from them. Otherwise clear() would act on some
    // other settings file.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("VelorinTest"));
        QCoreApplication::setApplicationName(QStringLiteral("RealMidiSystem"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        QSettings().clear();
    }

    // Builds a system on a new fake and points ports at it. The raw pointer is taken before the
    // move, since fake is null afterwards. Output stays None even with an audio file, and the WAV
    // tests still expect that file to be written.
    std::unique_ptr<RealMidiSystem> make(std::vector<std::string> portNames = {}, QString audioFile = {},
                                     QString soundFont = {})
    {
        auto fake = std::make_unique<FakePorts>();
        fake->names = std::move(portNames);
        ports = fake.get();
        BuiltinSynth::Config config;
        config.audioFile = audioFile;
        config.soundFont = soundFont;
        config.output = BuiltinSynth::Output::None;
        return std::make_unique<RealMidiSystem>(config, std::move(fake));
    }

    // One directory per test, as the fixture is built anew for each. It is removed with the
    // fixture, after the test body has finished with its files.
    QTemporaryDir home;
    // Borrowed from the system that make() returned last. It must not be used once that system is
    // gone.
    FakePorts *ports = nullptr;
};

TEST_F(RealMidiSystemTest, ListsTheSynthThenPortsWithShortNames)
{
    // 49 characters long, so it must be cut. The first 32 are "A Very Long Hardware Synthesizer".
    const std::string longName = "A Very Long Hardware Synthesizer Port Name:0 24:0";
    auto midi = make({"Port A:0 20:0", longName});
    // The synth and two ports make three. The mapper answers to id -1 but is not counted, so valid
    // ids run from -1 to 2.
    ASSERT_EQ(midi->deviceCount(), 3);
    const std::vector<std::pair<int, QString>> expected = {
        {-1, QStringLiteral("MIDI Mapper")},
        {0, QStringLiteral("内置合成器 (GM)")},
        {1, QStringLiteral("Port A:0 20:0")},
        {2, QString::fromStdString(longName).left(32)},
    };
    for (const auto &[id, name] : expected) {
        QString got;
        ASSERT_EQ(midi->deviceName(id, &got), MidiOk) << id;
        EXPECT_EQ(got, name);
        EXPECT_LE(got.size(), 32);
    }
    QString unused;
    // 3 and -2 are the nearest ids outside the valid range on either side. Both deviceName and
    // open must refuse them.
    EXPECT_EQ(midi->deviceName(3, &unused), MidiErrBadDeviceId);
    EXPECT_EQ(midi->deviceName(-2, &unused), MidiErrBadDeviceId);
    MidiHandle handle = 0;
    EXPECT_EQ(midi->open(3, &handle), MidiErrBadDeviceId);
    EXPECT_EQ(midi->open(-2, &handle), MidiErrBadDeviceId);
}

TEST_F(RealMidiSystemTest, DefaultDeviceFollowsTheSettingOnlyToAPortThatExists)
{
    auto midi = make({"Port A:0 20:0", "Port B:0 24:0"});
    struct Case {
        QString setting;
        int port;   // index into the fake's ports, -1 = built-in synth
    };
    // An empty setting and a port that is not in the list both fall back to the synth. Only a name
    // that matches a listed port is followed.
    const Case cases[] = {
        {QString(), -1},
        {QStringLiteral("Port B:0 24:0"), 1},
        {QStringLiteral("Unplugged:0 30:0"), -1},
    };
    for (const Case &c : cases) {
        // The setting changes while the system already exists, so this passes only if the value is
        // looked up at open and not kept from construction.
        QSettings().setValue(QStringLiteral("Sound/DefaultPort"), c.setting);
        const std::size_t opensBefore = ports->opened.size();
        MidiHandle handle = 0;
        ASSERT_EQ(midi->open(MidiDefaultDevice, &handle), MidiOk) << c.setting.toStdString();
        // The status is in the lowest byte and the data bytes follow upwards: 0x00643c90 goes out
        // as 90 3c 64.
        ASSERT_EQ(midi->sendShort(handle, 0x00643c90), MidiOk);
        if (c.port < 0) {
            // The fake cannot see the synth, so that choice shows only as no new port open.
            EXPECT_EQ(ports->opened.size(), opensBefore) << c.setting.toStdString();
        } else {
            ASSERT_EQ(ports->opened.size(), opensBefore + 1);
            EXPECT_EQ(ports->opened.back().name, ports->names[c.port]);
            // Comparing the whole log also proves that opening the port sent nothing of its own
            // before the note.
            EXPECT_EQ(*ports->sent.back(), (std::vector<std::vector<unsigned char>>{{0x90, 0x3c, 0x64}}));
        }
        EXPECT_EQ(midi->close(handle), MidiOk);
    }
}

TEST_F(RealMidiSystemTest, PortHandleResetSilencesOnlyItsOwnSoundingNotes)
{
    auto midi = make({"Port A:0 20:0"});
    MidiHandle a = 0, b = 0;
    ASSERT_EQ(midi->open(1, &a), MidiOk);
    ASSERT_EQ(midi->open(1, &b), MidiOk);
    midi->sendShort(a, 0x00643c90);   // 60 on
    midi->sendShort(a, 0x00644091);   // 64 on, channel 1
    midi->sendShort(a, 0x00004091);   // 64 off by velocity 0
    midi->sendShort(a, 0x000018c0);   // program change: two bytes on the wire
    midi->sendShort(b, 0x00644390);
    // Logs are in order of opening, so sent[0] belongs to a and sent[1] to b.
    auto &sentA = *ports->sent[0];
    auto &sentB = *ports->sent[1];
    // Dropping the setup messages leaves just what reset and close add.
    sentA.clear();
    sentB.clear();

    EXPECT_EQ(midi->reset(a), MidiOk);
    // One note-off, for note 60 (0x3c). Note 64 already ended with its velocity-0 note-on, so
    // releasing it again would show here as an extra message.
    EXPECT_EQ(sentA, (std::vector<std::vector<unsigned char>>{{0x80, 0x3c, 0x00}}));
    EXPECT_TRUE(sentB.empty());
    // Closing releases sounding notes just as reset does: b's note 67 (0x43) had to survive a's
    // reset to be released here.
    EXPECT_EQ(midi->close(b), MidiOk);
    EXPECT_EQ(sentB, (std::vector<std::vector<unsigned char>>{{0x80, 0x43, 0x00}}));

    // A reset handle stays open and goes on taking messages.
    sentA.clear();
    midi->sendShort(a, 0x000018c0);
    midi->sendShort(a, 0x00ff3c90);   // a data byte above 127 never reaches the wire
    EXPECT_EQ(sentA, (std::vector<std::vector<unsigned char>>{{0xc0, 0x18}}));
}

// Bytes a port is sent for one short message (three-byte messages only).
std::vector<unsigned char> wire(std::uint32_t message)
{
    // Lowest byte first: 0x00404590 becomes 90 45 40.
    return {static_cast<unsigned char>(message & 0xFF), static_cast<unsigned char>((message >> 8) & 0xFF),
            static_cast<unsigned char>((message >> 16) & 0xFF)};
}

// The k-th message of a stream: a control change whose two data bytes count
// k, so a lost, doubled or reordered message shows in the log.
std::uint32_t numbered(int k)
{
    // The low 6 bits of k go in the first data byte and the next 7 in the second: k = 100 gives 36
    // and 1, so 0x000124b3. Both bytes stay below 128. Values repeat after 8192 messages, so
    // longer streams must be checked by position.
    return 0xb3u | (std::uint32_t(k & 0x3F) << 8) | (std::uint32_t((k >> 6) & 0x7F) << 16);
}

// A step timer sends while a window lists the devices and opens and closes
// others, and then a window closes the very handle being sent on. Run under
// ThreadSanitizer this also checks that no route is torn down under a send.
TEST_F(RealMidiSystemTest, SendsRacingOpensClosesAndListsArriveWholeOnTheirOwnPort)
{
    auto midi = make({"Port A:0 20:0"});
    MidiHandle streamed = 0, synth = 0;
    ASSERT_EQ(midi->open(1, &streamed), MidiOk);
    ASSERT_EQ(midi->open(0, &synth), MidiOk);
    constexpr int Messages = 4000;
    // Cleared by the timer thread after its last message, which ends the window loop below.
    std::atomic<bool> sending{true};
    // Sends to the synth only queue a message, so the whole stream can be over
    // before the window thread is scheduled at all: start it once the window
    // side is in its loop.
    std::atomic<bool> windowStarted{false};
    std::thread timer([&] {
        while (!windowStarted)
            std::this_thread::yield();
        for (int k = 0; k < Messages; ++k) {
            // EXPECT and not ASSERT: a failed ASSERT would return from the lambda with sending
            // still true, and the window loop would never end.
            EXPECT_EQ(midi->sendShort(streamed, numbered(k)), MidiOk);
            // Even steps switch note 60 on and odd steps switch it off, so the resets at every
            // 500th step land in a stream of changing notes.
            EXPECT_EQ(midi->sendShort(synth, k % 2 ? 0x00003c80u : 0x00503c90u), MidiOk);
            if (k % 500 == 0) {
                EXPECT_EQ(midi->reset(synth), MidiOk);
            }
        }
        sending = false;
    });
    int windowOpens = 0;
    while (sending) {
        // The timer thread waits for this flag, so sending is still true on the first check and at
        // least one full round of opens runs beside the stream.
        windowStarted = true;
        EXPECT_EQ(midi->deviceCount(), 2);
        QString name;
        EXPECT_EQ(midi->deviceName(1, &name), MidiOk);
        // The settings are empty here, so the default device is the synth. Each round therefore
        // opens the port once and adds one log to sent.
        for (int id : {1, 0, MidiDefaultDevice}) {
            MidiHandle other = 0;
            if (midi->open(id, &other) != MidiOk) {
                ADD_FAILURE() << "open " << id;   // no ASSERT: the timer thread still runs
                continue;
            }
            EXPECT_NE(other, streamed);
            // Left sounding on purpose, so that the close must add the note-off 81 3c 00 that is
            // looked for below.
            EXPECT_EQ(midi->sendShort(other, 0x00403c91), MidiOk);
            EXPECT_EQ(midi->close(other), MidiOk);
        }
        ++windowOpens;
    }
    // FakePorts has no lock, so the logs are read only after the thread writing to them has ended.
    timer.join();
    EXPECT_GT(windowOpens, 0);

    // The streamed log must hold these messages and nothing else: a note-off from the synth's
    // resets or from another handle's close would break the match.
    std::vector<std::vector<unsigned char>> expected;
    for (int k = 0; k < Messages; ++k)
        expected.push_back(wire(numbered(k)));
    ASSERT_GE(ports->sent.size(), 1u);
    EXPECT_EQ(*ports->sent[0], expected) << "the streamed handle lost or reordered a message";
    for (std::size_t i = 1; i < ports->sent.size(); ++i) {
        EXPECT_EQ(*ports->sent[i], (std::vector<std::vector<unsigned char>>{{0x91, 0x3c, 0x40}, {0x81, 0x3c, 0x00}}))
            << "open " << i << " got another handle's messages";
    }

    // Closed while sent on: every send that was taken reaches the port
    // before the close's note-off, and none after it.
    auto &log = *ports->sent[0];
    log.clear();
    ASSERT_EQ(midi->sendShort(streamed, 0x00404590), MidiOk);   // a note for the close to release
    std::atomic<int> accepted{0};
    std::thread late([&] {
        // Has no limit of its own. The loop ends when the close makes a send fail, and the code
        // must then be that of an invalid handle.
        for (int k = 0;; ++k) {
            const int rc = midi->sendShort(streamed, numbered(k));
            if (rc != MidiOk) {
                EXPECT_EQ(rc, MidiErrInvalidHandle);
                return;
            }
            // Counted only after the send was taken. Once the thread is joined, this is the exact
            // number of stream messages the port should have.
            accepted = k + 1;
        }
    });
    // Makes sure the close lands in the middle of a running stream and not before it.
    while (accepted < 100)
        std::this_thread::yield();
    EXPECT_EQ(midi->close(streamed), MidiOk);
    late.join();
    // The two extra entries are the held note-on in front and its release at the end. With 150
    // accepted sends the log has 152 entries, and message k sits at index k + 1.
    ASSERT_EQ(log.size(), std::size_t(accepted) + 2);
    EXPECT_EQ(log.front(), wire(0x00404590));
    for (int k = 0; k < accepted; ++k)
        EXPECT_EQ(log[k + 1], wire(numbered(k))) << k;
    EXPECT_EQ(log.back(), (std::vector<unsigned char>{0x80, 0x45, 0x00}));
    EXPECT_EQ(midi->close(synth), MidiOk);
}

TEST_F(RealMidiSystemTest, UnknownHandlesAreRefused)
{
    auto midi = make({"Port A:0 20:0"});
    MidiHandle synth = 0, port = 0;
    ASSERT_EQ(midi->open(0, &synth), MidiOk);
    ASSERT_EQ(midi->open(1, &port), MidiOk);
    EXPECT_NE(synth, 0u);
    EXPECT_NE(port, 0u);
    EXPECT_NE(synth, port);
    ASSERT_EQ(midi->close(synth), MidiOk);
    ASSERT_EQ(midi->close(port), MidiOk);
    // Zero, two handles that were valid until closed, and a value that open did not return must
    // all be refused by every call.
    for (MidiHandle h : {MidiHandle(0), synth, port, MidiHandle(0xdeadbeef)}) {
        EXPECT_EQ(midi->sendShort(h, 0x00643c90), MidiErrInvalidHandle) << h;
        EXPECT_EQ(midi->reset(h), MidiErrInvalidHandle) << h;
        EXPECT_EQ(midi->close(h), MidiErrInvalidHandle) << h;
    }
    // If a closed value were handed out again, an owner still holding the old handle could send to
    // or close somebody else's connection.
    MidiHandle again = 0;
    ASSERT_EQ(midi->open(0, &again), MidiOk);
    EXPECT_NE(again, synth) << "a closed handle's value came back";
}

TEST_F(RealMidiSystemTest, EveryCodeHasItsOwnReadableText)
{
    auto midi = make();
    // 99 stands for a code outside the named ones. Its text has to carry the number, so that an
    // unknown error can still be told apart.
    const int codes[] = {MidiOk, MidiErrUnspecified, MidiErrBadDeviceId, MidiErrAllocated, MidiErrInvalidHandle,
                         MidiErrNoAudioOutput, MidiErrNoSoundFont, MidiErrPortFailed, MidiErrNoDevice, 99};
    QStringList seen;
    for (int code : codes) {
        const QString text = midi->errorText(code);
        EXPECT_FALSE(text.isEmpty()) << code;
        EXPECT_FALSE(seen.contains(text)) << code;
        seen << text;
    }
    EXPECT_TRUE(midi->errorText(99).contains(QLatin1String("99")));
}

TEST_F(RealMidiSystemTest, UnusableSoundFontFailsTheSynthWithTheFileNamed)
{
    const QString missing = home.filePath(QStringLiteral("missing.sf2"));
    const QString broken = home.filePath(QStringLiteral("broken.sf2"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text contains zero bytes, at which a plain string write
    // would stop after five. The 36 bytes include the literal's closing zero.
    file.write("RIFF\x10\0\0\0sfbk not really a soundfont", 36);
    // Closed before the synth is built, so that the buffered bytes are on disk when it reads the
    // file.
    file.close();
    for (const QString &path : {missing, broken}) {
        auto midi = make({}, {}, path);
        MidiHandle handle = 0;
        // Building the system with an unusable file is not an error in itself. The failure is
        // reported when the synth is opened.
        EXPECT_EQ(midi->open(0, &handle), MidiErrNoSoundFont) << path.toStdString();
        // With no port set, the default device leads to the synth and must fail with the same
        // code.
        EXPECT_EQ(midi->open(-1, &handle), MidiErrNoSoundFont);
        EXPECT_TRUE(midi->errorText(MidiErrNoSoundFont).contains(path)) << midi->errorText(MidiErrNoSoundFont).toStdString();
    }
}

TEST_F(RealMidiSystemTest, UnwritableAudioFileFailsTheSynthWithTheFileNamed)
{
    // The folder is never created, so the file cannot be either.
    const QString path = home.filePath(QStringLiteral("no-such-folder/out.wav"));
    auto midi = make({}, path);
    MidiHandle handle = 0;
    EXPECT_EQ(midi->open(0, &handle), MidiErrNoAudioOutput);
    EXPECT_TRUE(midi->errorText(MidiErrNoAudioOutput).contains(path));
}

// A WAV file as the writer leaves it: its data chunk as mono levels.
struct Wav {
    // Stays false for a file that is missing, shorter than its 44-byte header or inconsistent. The
    // samples are then empty.
    bool valid = false;
    std::uint32_t declaredData = 0;
    std::vector<std::int16_t> samples;   // interleaved stereo, as declared
};

// Expects the plain layout with a 44-byte header and the data chunk directly after it.
Wav readWav(const QString &path)
{
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wav;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44)
        return wav;
    // Copies the bytes because the offset need not be aligned for the type. The value is read in
    // the machine's own byte order, which matches WAV on a little-endian one.
    auto u32 = [&](int at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.constData() + at, 4);
        return v;
    };
    auto u16 = [&](int at) {
        std::uint16_t v;
        std::memcpy(&v, bytes.constData() + at, 2);
        return v;
    };
    wav.declaredData = u32(40);
    // Accepts 16-bit stereo PCM at 44100 Hz. The header may declare less data than the file holds,
    // which a file still being written can show, but not more. The size must be whole 4-byte
    // frames.
    wav.valid = bytes.startsWith("RIFF") && bytes.mid(8, 8) == "WAVEfmt " && u16(20) == 1 && u16(22) == 2
                && u32(24) == 44100 && u16(34) == 16 && bytes.mid(36, 4) == "data" && u32(4) == 36 + wav.declaredData
                && wav.declaredData <= std::uint32_t(bytes.size() - 44) && wav.declaredData % 4 == 0;
    if (wav.valid) {
        wav.samples.resize(wav.declaredData / 2);
        std::memcpy(wav.samples.data(), bytes.constData() + 44, wav.declaredData);
    }
    return wav;
}

// Mean level of both channels between two times in seconds, in dB below full scale. A constant
// 16384 is half of full scale and gives about -6 dB.
double levelDb(const Wav &wav, double from, double to)
{
    // The time is cut to a whole frame before doubling, so the range starts on a left sample.
    // Times past the end are clamped to it.
    const std::size_t a = std::min(wav.samples.size(), std::size_t(from * 44100) * 2);
    const std::size_t b = std::min(wav.samples.size(), std::size_t(to * 44100) * 2);
    double energy = 0;
    for (std::size_t i = a; i < b; ++i)
        energy += double(wav.samples[i]) * wav.samples[i];
    // The lower bound of 1 avoids dividing by zero on an empty range, and the tiny addend turns
    // pure silence into -300 dB instead of minus infinity.
    return 10 * std::log10(energy / std::max<std::size_t>(1, b - a) / (32768.0 * 32768.0) + 1e-30);
}

TEST_F(RealMidiSystemTest, AudioFileGetsTheNotesInRealTimeAndStaysValidWhileWritten)
{
    const QString path = home.filePath(QStringLiteral("out.wav"));
    auto midi = make({}, path);
    // Opening right away has to wait for the soundfont, not fail.
    EXPECT_FALSE(midi->synth().loadFinished());
    MidiHandle handle = 0;
    ASSERT_EQ(midi->open(0, &handle), MidiOk);
    ASSERT_EQ(midi->sendShort(handle, 0x007f3c90), MidiOk);
    std::this_thread::sleep_for(1200ms);

    const Wav partial = readWav(path);   // what a killed program would leave
    EXPECT_TRUE(partial.valid);
    // 88200 bytes are half a second of audio, well under the 1.2 s that have passed, which leaves
    // room for a slow start.
    EXPECT_GT(partial.declaredData, 44100u * 4 / 2);

    ASSERT_EQ(midi->sendShort(handle, 0x00003c80), MidiOk);
    // Gives the released note time to die away before the file ends.
    std::this_thread::sleep_for(1800ms);
    midi.reset();   // stops the writer and finishes the header

    const Wav wav = readWav(path);
    ASSERT_TRUE(wav.valid);
    const double seconds = wav.samples.size() / 2 / 44100.0;
    EXPECT_GT(seconds, 2.0);   // paced by the clock (3 s), not rendered as fast as possible
    EXPECT_LT(seconds, 6.0);
    // This range lies inside the 1.2 s the note was held. The last 0.3 s must be practically
    // silent.
    EXPECT_GT(levelDb(wav, 0.1, 1.0), -45.0);
    EXPECT_LT(levelDb(wav, seconds - 0.3, seconds), -80.0);
}

// The output buffer is a setting, kept within what drivers accept, and the
// synth's latency follows its period.
TEST_F(RealMidiSystemTest, OutputBufferComesFromTheSettings)
{
    struct Case {
        QVariant periodSize, periods;
        int wantSize, wantPeriods;
    };
    const BuiltinSynth::Buffer fallback = BuiltinSynth::DefaultBuffer;
    // Numbers stored as text count as numbers. Values out of range move to the nearest limit: 16
    // and 1 become 64 and 2, 100000 and 50 become 8192 and 8. Text that is no number gives the
    // default.
    const Case cases[] = {
        {{}, {}, fallback.periodSize, fallback.periods},
        {512, 3, 512, 3},
        {QStringLiteral("128"), QStringLiteral("4"), 128, 4},
        {16, 1, 64, 2},
        {100000, 50, 8192, 8},
        {QStringLiteral("many"), QStringLiteral(""), fallback.periodSize, fallback.periods},
    };
    for (const Case &c : cases) {
        QSettings settings;
        // Without this, a case that leaves a key unset would still see the one before it.
        settings.clear();
        if (c.periodSize.isValid())
            settings.setValue(QStringLiteral("Sound/PeriodSize"), c.periodSize);
        if (c.periods.isValid())
            settings.setValue(QStringLiteral("Sound/Periods"), c.periods);
        const BuiltinSynth::Buffer buffer = BuiltinSynth::bufferSetting();
        EXPECT_EQ(buffer.periodSize, c.wantSize) << c.periodSize.toString().toStdString();
        EXPECT_EQ(buffer.periods, c.wantPeriods) << c.periods.toString().toStdString();
    }
    QSettings settings;
    settings.clear();
    EXPECT_FALSE(BuiltinSynth::bufferPinned()) << "nothing set: the buffer adapts";
    settings.setValue(QStringLiteral("Sound/Periods"), 2);
    EXPECT_TRUE(BuiltinSynth::bufferPinned()) << "either setting pins it";
    settings.setValue(QStringLiteral("Sound/PeriodSize"), 441);
    // 2 periods of 441 frames are 882 frames, which at 44100 Hz last 20 ms.
    EXPECT_DOUBLE_EQ(BuiltinSynth::bufferSetting().latencyMs(), 20.0);
    // Not opened, so no output starts: sequenced messages wait the floor.
    BuiltinSynth synth({QString(), QString(), BuiltinSynth::Output::Device});
    EXPECT_EQ(synth.latency(), BuiltinSynth::SequencedFloor);
    EXPECT_FALSE(synth.outputStatus().has_value());
}

TEST_F(RealMidiSystemTest, RealSystemOffersTheSynthWhateverMidiApisTheMachineHas)
{
    // Where /dev/snd/seq or a JACK server is missing, the ports are simply
    // fewer; nothing throws out of construction or listing.
    std::vector<PortId> listed;
    EXPECT_NO_THROW(listed = createExternalPorts()->list());
    auto midi = createRealMidiSystem(SoundOptions{});
    // The synth takes id 0, so the external ports start at 1.
    ASSERT_EQ(midi->deviceCount(), 1 + static_cast<int>(listed.size()));
    QString name;
    ASSERT_EQ(midi->deviceName(0, &name), MidiOk);
    EXPECT_EQ(name, QStringLiteral("内置合成器 (GM)"));
    for (int id = 1; id < midi->deviceCount(); ++id) {
        ASSERT_EQ(midi->deviceName(id, &name), MidiOk);
        EXPECT_LE(name.size(), 32);
        EXPECT_FALSE(name.startsWith(QLatin1String("Velorin:")));
    }
}

TEST(MidiTrace, WritesOneLinePerEventWithTheDevice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    auto capture = std::make_unique<test::CaptureMidi>(QStringList{QStringLiteral("Synth"), QStringLiteral("Port")});
    auto traced = wrapWithTrace(std::move(capture), path);
    MidiHandle a = 0, b = 0;
    ASSERT_EQ(traced->open(1, &a), MidiOk);
    ASSERT_EQ(traced->open(-1, &b), MidiOk);
    traced->sendShort(a, 0x007f3c90);
    traced->sendShort(b, 0x000018c0);
    traced->reset(a);
    traced->close(a);
    traced->sendShort(a, 0x00003c80);   // after close: traced under -2
    // Destroying the wrapper finishes the trace file, so it must come before the file is read.
    traced.reset();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The device is the id passed to open, so the mapper stays -1 and is not replaced by what it
    // leads to.
    const QStringList expected = {QStringLiteral("1 open"),        QStringLiteral("-1 open"),
                                  QStringLiteral("1 0x007f3c90"),  QStringLiteral("-1 0x000018c0"),
                                  QStringLiteral("1 reset"),       QStringLiteral("1 close"),
                                  QStringLiteral("-2 0x00003c80")};
    ASSERT_EQ(lines.size(), expected.size());
    // Group 1 is the time stamp and group 2 the device with its event. Messages must have eight
    // lower-case hex digits, leading zeros included.
    const QRegularExpression line(QStringLiteral("^(\\d+) (-?\\d+ (?:open|reset|close|0x[0-9a-f]{8}))$"));
    long long last = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const auto m = line.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(2), expected[i]);
        EXPECT_GE(m.captured(1).toLongLong(), last);
        last = m.captured(1).toLongLong();
    }
}

// A message sent ahead of its due time reaches the system with that time,
// while an external port gets it and the trace stamps it at once.
TEST_F(RealMidiSystemTest, PortsAndTraceSeeADueMessageWhenItIsSent)
{
    const auto due = MidiClock::now() + 10s;
    auto midi = make({"Port A:0 20:0"});
    MidiHandle port = 0;
    ASSERT_EQ(midi->open(1, &port), MidiOk);
    ASSERT_EQ(midi->sendShortAt(port, 0x007f3c90, due), MidiOk);
    ASSERT_EQ(ports->sent.size(), 1u);
    // Checked without any waiting, while the due time is still about ten seconds away.
    EXPECT_EQ(*ports->sent[0], (std::vector<std::vector<unsigned char>>{{0x90, 0x3c, 0x7f}}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    auto owned = std::make_unique<test::CaptureMidi>();
    // Ownership moves into the wrapper, so this reference is good only until traced.reset(). The
    // messages are copied out before that.
    test::CaptureMidi &capture = *owned;
    auto traced = wrapWithTrace(std::move(owned), path);
    MidiHandle synth = 0;
    ASSERT_EQ(traced->open(0, &synth), MidiOk);
    ASSERT_EQ(traced->sendShortAt(synth, 0x007f3c90, due), MidiOk);
    const std::vector<test::TimedMessage> timed = capture.timedMessages();
    ASSERT_EQ(timed.size(), 1u);
    EXPECT_TRUE(timed[0].dueGiven);
    EXPECT_EQ(timed[0].due, due);
    traced.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = lines[1].split(QLatin1Char(' '));
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[2], QStringLiteral("0x007f3c90"));
    EXPECT_LT(fields[0].toLongLong(), 5000000) << "stamped with the due time, not the sending time";
}

// Two threads trace more events than the trace keeps in memory at once:
// every event still gets its line, each thread's in its own order.
TEST(MidiTrace, KeepsEveryEventOfSeveralThreadsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    auto traced = wrapWithTrace(std::make_unique<test::CaptureMidi>(QStringList{QStringLiteral("Synth"),
                                                                               QStringLiteral("Port")}),
                                path);
    MidiHandle handles[2] = {};
    ASSERT_EQ(traced->open(0, &handles[0]), MidiOk);
    ASSERT_EQ(traced->open(1, &handles[1]), MidiOk);
    constexpr int PerThread = 12000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            // Each thread keeps to its own handle, so the device id in a line tells which thread
            // wrote it.
            for (int k = 0; k < PerThread; ++k)
                traced->sendShort(handles[t], numbered(k));
        });
    // The threads use the wrapper until they end, so they are joined before it is destroyed.
    for (std::thread &t : threads)
        t.join();
    traced.reset();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + 2 * PerThread);
    // The number expected next from each device. The two threads may mix in any way, but each
    // one's messages must count up without a gap or repeat.
    int next[2] = {0, 0};
    long long last = 0;
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        // Time stamps may be equal but must not go back, even between lines of different threads.
        EXPECT_GE(fields[0].toLongLong(), last);
        last = fields[0].toLongLong();
        const int device = fields[1].toInt();
        // Also keeps the index into next within its two entries.
        ASSERT_TRUE(device == 0 || device == 1) << line.toStdString();
        ASSERT_EQ(fields[2], QStringLiteral("0x%1").arg(numbered(next[device]), 8, 16, QLatin1Char('0')))
            << line.toStdString();
        ++next[device];
    }
    EXPECT_EQ(next[0], PerThread);
    EXPECT_EQ(next[1], PerThread);
}

}  // namespace
