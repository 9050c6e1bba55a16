#pragma once
// Object names of the stage window's controls, as the tests find them.

#include <QString>

namespace velorin::test::StageNames {

// Title strip and keyboard.
inline constexpr const char *CloseButton = "Picture14";
inline constexpr const char *OnTop = "Picture59";
inline constexpr const char *ToBottom = "Picture60";
inline constexpr const char *Dancer = "Pic1";
inline constexpr const char *NoteLog = "Text1";
inline constexpr const char *ShowSemitones = "Picture15";
inline constexpr const char *HideSemitones = "Picture16";
inline constexpr const char *SilencePanel = "Picture17";
inline constexpr const char *InstrumentStrip = "Label1";
// On-screen key i, its legend and grid label i: the name with "_<i>" after it.
inline constexpr const char *Key = "Picture1";
inline constexpr const char *KeyLegend = "Label6";
inline constexpr const char *GridLabel = "Label65";

// Settings and status.
inline constexpr const char *InstrumentList = "List1";
inline constexpr const char *QuickChoiceFrame = "Shape1";
inline constexpr const char *QuickPiano = "Label2";
inline constexpr const char *QuickHarp = "Label26";
inline constexpr const char *KeyC = "Label12";
inline constexpr const char *VolumeMiddle = "Label31";
inline constexpr const char *KeyMarker = "Label9";
inline constexpr const char *VolumeMarker = "Label37";
inline constexpr const char *DeviceMarker = "Label4";
inline constexpr const char *Device1 = "Label34";
inline constexpr const char *Device2 = "Label35";
inline constexpr const char *Device3 = "Label36";
inline constexpr const char *LastKey = "Label155";
inline constexpr const char *InstrumentText = "Label44";
inline constexpr const char *ProgramText = "Label154";
inline constexpr const char *KeyText = "Label45";
inline constexpr const char *VolumeText = "Label46";
inline constexpr const char *DeviceText = "Label43";

// Recorder and library.
inline constexpr const char *Record = "Image6";
inline constexpr const char *Play = "Image5";
inline constexpr const char *Pause = "Image4";
inline constexpr const char *Stop = "Image3";
inline constexpr const char *Save = "Image2";
inline constexpr const char *Recording = "RecoMid";
inline constexpr const char *BackToKeys = "Picture61";
inline constexpr const char *EditRecording = "Picture62";
inline constexpr const char *PerformanceName = "MidName";
inline constexpr const char *Library = "MidList";
inline constexpr const char *LibrarySelected = "Label52";
inline constexpr const char *LibraryCount = "Label53";
inline constexpr const char *LoadedName = "Label38";
inline constexpr const char *TimeStamp = "Label54";
inline constexpr const char *DeleteSelected = "Image7";
// Recorder lamp n (1..5).
inline QString lamp(int n) { return QStringLiteral("Shape%1").arg(n + 2); }

// Accompaniment.
inline constexpr const char *ChordLabel = "Label114";
inline constexpr const char *ChordOff = "Picture18";
inline constexpr const char *MajorTonicFourFour = "Picture19";
inline constexpr const char *MinorTonicFourFour = "Picture31";
inline constexpr const char *MajorTonicTwoFour = "Picture21";
inline constexpr const char *TempoSlightlySlow = "Picture44";
inline constexpr const char *TempoFastest = "Picture49";
inline constexpr const char *BeatOff = "Picture50";
// Beat button n (1..8).
inline QString beat(int n) { return QStringLiteral("Picture%1").arg(50 + n); }
// Character button k (1..10) below the dancer.
inline QString character(int k) { return QStringLiteral("Picture%1").arg(k + 2); }

// Clocks.
inline constexpr const char *RepeatTimer = "Timer1";
inline constexpr const char *SlideTimer = "Timer3";
inline constexpr const char *FocusTimer = "Timer4";
inline constexpr const char *RecordTimer = "Recotimer";
inline constexpr const char *PlayTimer = "Playtimer";

// Numbered controls: key i is indexed(Key, i), "Picture1_<i>".
inline QString indexed(const char *name, int i) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i); }

}  // namespace velorin::test::StageNames
