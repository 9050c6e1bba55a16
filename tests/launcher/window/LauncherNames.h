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
inline constexpr char StageWindow[] = "Form1";

}  // namespace velorin::test::launcher
