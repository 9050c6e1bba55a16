#pragma once
// The object names of the launcher's controls and of the windows it opens,
// as the launcher tests find them.

namespace velorin::test::launcher {

inline constexpr char StartButton[] = "Picture1";
inline constexpr char MenuPanel[] = "Picture5";
inline constexpr char EditorEntry[] = "Image6";
inline constexpr char DrumEntry[] = "Image8";
inline constexpr char StageEntry[] = "Image1";
inline constexpr char PianoEntry[] = "Picture6";
inline constexpr char GameEntry[] = "Image7";
inline constexpr char HelpButton[] = "Image3";
inline constexpr char ExitButton[] = "Image4";
inline constexpr char JianpuTextButton[] = "JianpuTextButton";
inline constexpr char JianpuTextWindow[] = "JianpuTextWindow";
inline constexpr char StageWindow[] = "Form1";
inline constexpr char PianoScaleWindow[] = "quanynFRM";
inline constexpr char PianoChromaticWindow[] = "frmPiano";
inline constexpr char PianoSwitch[] = "Picture14";  // in either piano window
inline constexpr char PianoExit[] = "Picture6";     // in either piano window
inline constexpr char EditorWindow[] = "mu1";
inline constexpr char SoundButton[] = "SoundSettingsButton";

// The sound settings window and its controls.
inline constexpr char SoundWindow[] = "SoundSettings";
inline constexpr char DefaultOutput[] = "DefaultOutput";
inline constexpr char SoundFontPath[] = "SoundFontPath";
inline constexpr char ChooseSoundFont[] = "ChooseSoundFont";
inline constexpr char PeriodSize[] = "PeriodSize";
inline constexpr char Periods[] = "Periods";
inline constexpr char Latency[] = "Latency";
inline constexpr char RestartNote[] = "RestartNote";
inline constexpr char SynthState[] = "SynthState";
inline constexpr char TestNote[] = "TestNote";
inline constexpr char CloseSettings[] = "CloseSettings";

}  // namespace velorin::test::launcher
