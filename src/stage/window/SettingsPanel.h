#pragma once
// The player's settings and the status they show: the instrument strip with
// its fourteen quick choices and the full list, the key, volume and output
// device choices with their markers, and the status panel (key number,
// instrument, program, key, volume, device).

#include "sound/MidiOut.h"
#include "stage/StageControls.h"

#include <QObject>
#include <array>
#include <vector>

class QLabel;
class QListWidget;
class QWidget;

namespace velorin {

class ChoiceFrame;
class HoverArea;
class NotePlayer;
class PictureButton;
class StageHost;

class SettingsPanel : public QObject {
    Q_OBJECT
public:
    // Builds its controls on stage. Choices go to controls; devices are
    // chosen from the window's device list.
    SettingsPanel(QWidget *stage, StageHost &host, StageControls &controls, NotePlayer &player,
                  const std::vector<DeviceEntry> &devices);

    // Lists the 128 melodic instruments.
    void fillInstrumentList();
    // Shows the choices and the status as the controls hold them.
    void showSettings();
    void selectDevice(int entry);
    void selectInstrument(int program);
    // The key played last (Label155).
    void showLastKey(int index);

private:
    void buildInstruments();
    void buildChoices();
    void buildStatus();
    void chooseDeviceButton(int n);

    QWidget *m_stage;
    StageHost &m_host;
    StageControls &m_controls;
    NotePlayer &m_player;
    const std::vector<DeviceEntry> &m_devices;

    HoverArea *Label1 = nullptr;
    std::array<PictureButton *, StageControls::QuickCount> m_quick{};
    ChoiceFrame *Shape1 = nullptr;
    QListWidget *List1 = nullptr;
    std::array<PictureButton *, StageControls::KeyChoiceCount> m_keys{};
    std::array<PictureButton *, StageControls::VolumeCount> m_volumes{};
    std::array<PictureButton *, StageControls::DeviceChoiceCount> m_deviceButtons{};
    QLabel *Label9 = nullptr;
    QLabel *Label37 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label155 = nullptr;
    QLabel *Label44 = nullptr;
    QLabel *Label154 = nullptr;
    QLabel *Label45 = nullptr;
    QLabel *Label46 = nullptr;
    QLabel *Label43 = nullptr;
};

}  // namespace velorin
