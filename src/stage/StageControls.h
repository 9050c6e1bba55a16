#pragma once
// The player's settings around the stage keyboard: instrument of channel 0,
// key, volume and output device, with the texts the status panel shows. The
// window only places the click areas and markers; the choices and their
// effects live here so they hold without a window.

#include "sound/MidiOut.h"
#include "stage/PerformanceExport.h"

#include <QCoreApplication>
#include <QString>
#include <array>
#include <vector>

namespace velorin {

class NotePlayer;

class StageControls {
    Q_DECLARE_TR_FUNCTIONS(StageControls)
public:
    struct QuickInstrument {
        const char *control;  // the click area's name on the window
        int program;          // sent as is, whatever the catalogue calls it
        const char *name;     // shown after "所选音色：", translated in context "StageControls"
    };
    struct KeyChoice {
        const char *control;
        QString name;
        int baseNote;
    };
    struct VolumeChoice {
        const char *control;
        const char *caption;  // on the click area and the marker; these two translated in context "StageControls"
        int velocity;
        const char *shown;    // in the status panel
    };
    static constexpr int QuickCount = 14;
    static constexpr int KeyChoiceCount = 12;
    static constexpr int VolumeCount = 4;
    static constexpr int DeviceChoiceCount = 3;

    // Top row of pictures left to right, then the bottom row.
    static const std::array<QuickInstrument, QuickCount> &quickInstruments();
    // Key selector: top row left to right, then the bottom row.
    static const std::array<KeyChoice, KeyChoiceCount> &keyChoices();
    // Volume choices left to right.
    static const std::array<VolumeChoice, VolumeCount> &volumeChoices();

    // Shown for the device when the built-in synth is what plays and its
    // sound output could not start.
    static constexpr const char *NoSoundText = QT_TRANSLATE_NOOP("StageControls", "无声音输出");

    // system: the MIDI system whose device names and error texts the status
    // uses; nullptr means the process-wide one, looked up on each use.
    StageControls(MidiOut &out, NotePlayer &player, MidiSystem *system = nullptr);

    // A quick instrument: program change on channel 0 and the status text.
    void chooseQuickInstrument(int choice);
    // An entry of the 128-name list. A click (or a selection from code)
    // also shows the program number; a double click shows the bare name.
    void chooseListProgram(int program, bool doubleClick = false);
    // Key and volume take effect with the next note.
    void chooseKey(int choice);
    void chooseVolume(int choice);
    // Device choice n (1..3) opens entry n - 1 of the device list. Without
    // such an entry nothing changes and the status says so; returns false.
    bool chooseDevice(int n, const std::vector<DeviceEntry> &devices);
    // The device list's entry was selected by other means (load).
    void deviceSelected(int entry, const std::vector<DeviceEntry> &devices);

    // Where the default device (-1) plays: the port the "Sound/DefaultPort"
    // setting names when the device list has it, else the built-in synth
    // (the device layer's own rule). id is that device's id; name is empty
    // when the device has no readable name.
    struct Route {
        int id = MidiBuiltinSynth;
        QString name;
    };
    Route defaultRoute();

    int quickInstrument() const { return m_quick; }
    int key() const { return m_key; }
    int volume() const { return m_volume; }
    int deviceChoice() const { return m_device; }
    QString instrumentText() const { return m_instrumentText; }  // Label44
    QString programText() const { return m_programText; }        // Label154
    // The program channel 0 plays, as last chosen (the stage starts on StageStartProgram).
    int program() const { return m_program; }
    QString keyName() const { return keyChoices()[m_key].name; } // Label9, Label45
    QString volumeText() const { return tr(volumeChoices()[m_volume].shown); }  // Label46
    // Label43: the open device's name; for the default device the name of
    // what it plays through; NoSoundText when the synth has no sound output.
    QString deviceText() const { return m_deviceText; }
    bool noSound() const { return m_noSound; }
    // Set when the last device choice had no entry, else empty.
    QString deviceNotice() const { return m_deviceNotice; }
    void clearDeviceNotice() { m_deviceNotice.clear(); }

private:
    MidiSystem &system() { return m_system ? *m_system : midiSystem(); }

    MidiOut &m_out;
    NotePlayer &m_player;
    MidiSystem *m_system;
    int m_quick = 0;
    int m_program = StageStartProgram;
    int m_key = 3;      // C
    int m_volume = 3;   // 高
    int m_device = 1;
    QString m_instrumentText;
    QString m_programText = QStringLiteral("12");
    QString m_deviceText;
    QString m_deviceNotice;
    bool m_noSound = false;
};

}  // namespace velorin
