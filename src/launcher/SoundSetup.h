#pragma once
// What the sound settings window edits: the default output, the built-in
// synth's soundfont and its output buffer, kept in the per-user settings
// under the names the device layer reads ("Sound/DefaultPort",
// "Sound/SoundFont", "Sound/PeriodSize", "Sound/Periods"). It also plays the
// test note and asks the built-in synth whether it can sound.

#include "sound/BuiltinSynth.h"
#include "sound/MidiSystem.h"
#include "sound/RealtimePriority.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velorin {

class SoundSetup {
public:
    // Keeps a reference to midi; it must outlive this.
    explicit SoundSetup(MidiSystem &midi);
    ~SoundSetup();
    SoundSetup(const SoundSetup &) = delete;
    SoundSetup &operator=(const SoundSetup &) = delete;

    static constexpr std::array<int, 5> PeriodSizes{64, 128, 256, 512, 1024};  // frames
    static constexpr int LeastPeriods = 2;
    static constexpr int MostPeriods = 4;
    // What the synth uses while nothing is set.
    // The synth's own default, so the window shows what plays.
    static constexpr int DefaultPeriodSize = BuiltinSynth::DefaultBuffer.periodSize;
    static constexpr int DefaultPeriods = BuiltinSynth::DefaultBuffer.periods;
    static constexpr int SampleRate = 44100;

    // ------------------------------------------------------------ outputs
    // The devices a default can go to: index i is device id i (0 is the
    // built-in synth, 1..n the external ports), by their names.
    QStringList outputs() const { return m_outputs; }
    // The index of the chosen default: the port the setting names, else the
    // built-in synth (also when that port is not there now).
    int defaultOutput() const;
    // Index 0 clears the setting (the built-in synth), another index names
    // its port. False for an index out of the list.
    bool setDefaultOutput(int index);
    // When the default output is the program's own port ("Velorin"), opens
    // it once, so that other programs find it before any activity plays;
    // it stays while the program runs. Called at start and on that choice.
    static void offerOwnPort(MidiSystem &midi);

    // ------------------------------------------------------------ input
    // One entry of the default input's list; an empty source is "none".
    struct InputChoice {
        QString text;
        QString source;
        bool operator==(const InputChoice &) const = default;
    };
    // None, then the sources there are now. A chosen source that is away
    // stays listed, marked as such, so the choice still shows. The entry
    // that is the chosen source is the one MidiInput::sameSource finds.
    static QList<InputChoice> inputChoices(const QStringList &sources, const QString &chosen);

    // ------------------------------------------------------------ synth
    // Empty: the synth's own choice (the environment, else Debian's GM soundfont).
    QString soundFont() const;
    void setSoundFont(const QString &path);
    int periodSize() const;
    int periods() const;
    // Values outside the offered ones are refused (false, nothing written).
    // Either one pins the buffer.
    bool setPeriodSize(int frames);
    bool setPeriods(int count);
    // Unpinned, the synth's own output starts small and grows on an
    // under-run; the sizes above then serve only the JACK/ALSA fallbacks.
    bool bufferAdapts() const;
    void setBufferAdapts();
    // The output latency the buffer gives, in ms, and as shown ("5.8 ms").
    static double latencyMs(int periodSize, int periods);
    static QString latencyText(int periodSize, int periods);
    double latencyMs() const { return latencyMs(periodSize(), periods()); }

    // ------------------------------------------------------------ test note
    static constexpr int TestNoteMs = 400;
    static constexpr int TestKey = 60;  // middle C
    // Opens the output at index and starts middle C on channel 1. MidiOk,
    // else the device layer's code (*error its text) and nothing is open.
    int startTestNote(int index, QString *error);
    // Ends the test note and closes its output; nothing when none sounds.
    void stopTestNote();
    bool testNoteSounding() const { return m_testHandle != 0; }

    // ------------------------------------------------------------ state
    enum class SynthState { Loading, Ready, NoOutput, Failed };
    struct SynthStatus {
        SynthState state = SynthState::Loading;
        int code = MidiOk;
        QString reason;  // the device layer's text when it failed
    };
    // Opens and closes the built-in synth once. It waits while the soundfont
    // loads and the output starts, so run it off the window thread.
    static SynthStatus probeSynth(MidiSystem &midi);
    // The state in the window's words ("就绪", "正在加载音色库…", ...).
    static QString statusText(const SynthStatus &status);
    // The running output's latency and this run's under-runs, as shown.
    static QString outputNowText(const std::optional<BuiltinSynth::OutputStatus> &status);
    // When the synth's audio thread runs without realtime priority: that
    // it may drop out under load and how an ordinary user gets the
    // priority. Empty while it has it, or before the thread asked.
    static QString realtimeNotice(const std::optional<RealtimeResult> &audioThread);

private:
    MidiSystem &m_midi;
    QStringList m_outputs;
    MidiHandle m_testHandle = 0;
};

}  // namespace velorin
