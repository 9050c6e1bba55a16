#pragma once
// One rhythm piano window's model, from load to unload: config.dat, the
// device, the keys, the instrument, the base key, the banks and the beat.
// The window turns events into these calls and draws what it is told.

#include "core/Prompts.h"
#include "piano/BeatPlayer.h"
#include "piano/PianoKeyboard.h"
#include "piano/PianoMidi.h"
#include "piano/PianoSettings.h"
#include "sound/MidiInputRouter.h"
#include "sound/StepTimer.h"

#include <QCoreApplication>

#include <functional>

namespace velorin {

// The instrument buttons' programs, left to right and top down.
inline constexpr std::array<int, 8> InstrumentButtonPrograms = {0, 26, 21, 43, 46, 13, 58, 71};

// A MIDI keyboard plays it as a target: its notes sound with the current
// instrument at the velocity they were played with.
class RhythmPiano : public MidiInputTarget {
    Q_DECLARE_TR_FUNCTIONS(RhythmPiano)
public:
    RhythmPiano(PianoLayout layout, MidiSystem &midi, StepTimerService &timer, Prompts &prompts,
                QString configPath = PianoSettings::defaultPath());
    ~RhythmPiano() override;  // unloads if still loaded
    RhythmPiano(const RhythmPiano &) = delete;
    RhythmPiano &operator=(const RhythmPiano &) = delete;

    // Told when a key or cap shows pressed or normal, and when the base key changes.
    void setShowKey(PianoKeyboard::ShowKey show) { m_keyboard.setShowKey(std::move(show)); }
    void setShowBaseKey(std::function<void(int)> show) { m_showBaseKey = std::move(show); }
    // Told each program selected, from a button, the menu or a bank key.
    void setShowProgram(std::function<void(int)> show) { m_showProgram = std::move(show); }

    // Reads config.dat, opens the device, loads the beat (stopped), sets the
    // velocity and the first program: 0 in the scale window, bank 1 in the
    // chromatic one.
    void load();
    // Every note this window started stops, the beat's timer ends, the device
    // closes, then config.dat is written (unless it could not be read at
    // load: then it is left as it is). Safe to call twice. A config.dat that
    // cannot be read or written is reported through the prompts.
    void unload();
    bool isLoaded() const { return m_loaded; }

    // Key events with their virtual-key codes. Events the system repeats
    // while a key is held are not passed in.
    void keyDown(int code);
    void keyUp(int code);
    // The window lost the keyboard: every held key comes up.
    void focusLost();
    void inputNoteOn(int note, int velocity) override;
    void inputNoteOff(int note) override;
    void mousePress(int button, int table, int index) { m_keyboard.mousePress(button, table, index); }
    void mouseRelease(int button) { m_keyboard.mouseRelease(button); }

    void selectProgram(int program);  // SelectProgram
    void selectBaseKey(int key);      // SelectBaseKey
    void recallBank(int bank);        // RecallBank, chromatic window

    PianoLayout layout() const { return m_keyboard.layout(); }
    PianoKeyboard &keyboard() { return m_keyboard; }
    const PianoKeyboard &keyboard() const { return m_keyboard; }
    BeatPlayer &beat() { return m_beat; }
    const PianoSettings &settings() const { return m_settings; }
    int program() const { return m_program; }  // the last program selected, -1 before load
    bool lastWriteFailed() const { return m_writeFailed; }

private:
    Prompts &m_prompts;
    PianoMidi m_midi;
    PianoKeyboard m_keyboard;
    BeatPlayer m_beat;
    QString m_configPath;
    PianoSettings m_settings;
    std::function<void(int)> m_showBaseKey;
    std::function<void(int)> m_showProgram;
    int m_program = -1;
    bool m_loaded = false;
    bool m_writeFailed = false;
    bool m_keepConfig = false;  // config.dat could not be read: left as it is
};

}  // namespace velorin
