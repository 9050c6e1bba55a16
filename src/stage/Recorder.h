#pragma once
// The stage's recorder: the recording text (two-character tokens, "00".."64"
// for a key, "xx" for 200 ms of time), its five modes, the record and play
// ticks, the lamps and which buttons and lists are enabled. It plays back
// through the NotePlayer, hears from it of every key played, runs its two
// ticks from the tick source it is given and tells the window what to show
// through a listener.

#include "core/TickSource.h"
#include "stage/NotePlayer.h"

#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <memory>

namespace velorin {

class PerformanceLibrary;

// Which recorder controls are enabled. Paused and saved leave them as they
// were, so this is state, not a function of the mode alone.
struct RecorderControls {
    bool recordEnabled = true;  // Image6 (录制)
    bool playEnabled = true;    // Image5 (播放)
    bool listEnabled = true;    // MidList
    bool operator==(const RecorderControls &) const = default;
};

// What the window shows for the recorder. Every call is a request to draw,
// never a question.
class RecorderListener {
public:
    virtual ~RecorderListener() = default;
    // RecoMid's whole text was replaced (emptied at Record, loaded from the library).
    virtual void recordingReplaced(const QString &text) = 0;
    // Text appended at the end of RecoMid: a key code or "xx".
    virtual void recordingAppended(const QString &token) = 0;
    virtual void moveRecordingCaretToEnd() = 0;
    // Lamp n (1..5) filled, the others hollow; 0 leaves all hollow.
    virtual void showLamp(int lamp) = 0;
    // Enable or disable Image6, Image5 and MidList as given.
    virtual void showControls(const RecorderControls &controls) = 0;
    // Recording started: empty MidName and restart the focus-keeping Timer4.
    virtual void recordingStarted() = 0;
};

// Result of the save button for the window to show.
struct RecorderSaveResult {
    bool stored = false;  // a performance was written and listed
    QString message;      // non-empty: show it in a message box (caption "Velorin")
};

class Recorder final : public KeyRecorder {
public:
    static constexpr int RecordTickMs = 200;
    static constexpr int PlayTickMs = 100;
    static constexpr const char *RecordTickName = "Recotimer";
    static constexpr const char *PlayTickName = "Playtimer";
    static constexpr int LampCount = 5;
    using TimeSource = std::function<QTime()>;

    // The player plays back; the recorder makes itself the player's
    // KeyRecorder for its lifetime. ticks runs the record and play ticks
    // (both precise). The time source gives the time of day for the time
    // stamp (tests fix it). At window load the window shows lamp() (4) and
    // controls() (all enabled); the listener hears only of later changes.
    Recorder(NotePlayer &player, TickSource &ticks, RecorderListener *listener = nullptr, TimeSource now = {});
    ~Recorder() override;

    void setListener(RecorderListener *listener) { m_listener = listener; }

    // --- buttons: the window calls these from the five recorder buttons ---
    // 录制 (Image6). Ignored while the record button is disabled.
    void record();
    // 播放 (Image5). Ignored while the play button is disabled.
    void play();
    // 暂停 (Image4).
    void pause();
    // 停止 (Image3).
    void stop();
    // 存盘 (Image2): stamps the time and, when the text and the name are both
    // non-empty, stores them in the library; mode 5 only when it stored.
    // The window shows result.message when non-empty, then the library's Label53.
    RecorderSaveResult save(PerformanceLibrary &library, const QString &name);

    // --- ticks: the tick source calls these ---
    // Record tick (every RecordTickMs while the record tick runs): appends "xx".
    void Recotimer();
    // Play tick (every PlayTickMs while the play tick runs): plays one token.
    void Playtimer();

    // --- the recording text ---
    const QString &text() const { return m_text; }
    // The window calls this when the player edits RecoMid by hand (textChanged
    // not caused by the listener calls) and with the text a library load gave.
    // Announces nothing back, so the window's own edit does not loop.
    void setText(const QString &text) { m_text = text; }
    // Load a performance into RecoMid: replaces the text and tells the listener.
    // The window calls it with PerformanceLibrary::Duqu's text on a double
    // click, also when that text is empty (the recording is emptied first).
    void loadText(const QString &text);
    // The player calls this with the code of a key played while recording.
    void appendCode(const QString &code) override;

    // --- state the window shows ---
    std::int16_t RecorderMode() const override { return m_mode; }
    int PlayPosition() const { return m_playPosition; }  // 1-based
    int lamp() const { return m_lamp; }                  // filled lamp 1..5, 0 none
    const RecorderControls &controls() const { return m_controls; }
    bool recordTimerRunning() const { return m_recordTick->isActive(); }
    bool playTimerRunning() const { return m_playTick->isActive(); }
    // The hidden time stamp "hhmmss" (Label54), set at Record and at Save.
    const QString &Label54() const { return m_label54; }

    // Fill lamp n (1..5) and make the others hollow; other n: all hollow.
    void ZTHy(int n);

    // The key a playback token plays: 0..64 for two digits "00".."64", -1 for
    // anything else ("xx", a lone character at the end, a line break, hand-typed text).
    static int tokenKey(const QString &token);

private:
    void setMode(std::int16_t mode);
    void setControls(RecorderControls controls);
    void setRecordTimer(bool running);
    void setPlayTimer(bool running);
    void append(const QString &token);
    QString stamp() const;

    NotePlayer &m_player;
    RecorderListener *m_listener;
    TimeSource m_now;
    std::unique_ptr<Tick> m_recordTick;
    std::unique_ptr<Tick> m_playTick;
    std::int16_t m_mode = RecorderStopped;
    QString m_text;
    int m_playPosition = 1;
    int m_lamp = 4;
    RecorderControls m_controls;
    QString m_label54;
};

}  // namespace velorin
