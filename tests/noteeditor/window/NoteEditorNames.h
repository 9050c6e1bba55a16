#pragma once
// Object names of the note editor's controls, as tests find them.

namespace velorin::test::noteeditor {

inline constexpr char MusicBox[] = "MusicBox";
inline constexpr char Ruler[] = "TopBarOverlay";
inline constexpr char HScroll1[] = "HScroll1";
inline constexpr char VScroll1[] = "VScroll1";
inline constexpr char HScroll2[] = "HScroll2";
inline constexpr char TempoLabel[] = "TempoLabel";
inline constexpr char Combo1[] = "Combo1";
inline constexpr char InstLabel[] = "InstLabel";
inline constexpr char PlayBut[] = "PlayAndStop0";
inline constexpr char StopBut[] = "PlayAndStop1";
inline constexpr char CopyBut[] = "CopyBut";
inline constexpr char MnuUndo[] = "MnuUndo";
inline constexpr char MnuRedo[] = "MnuRedo";
inline constexpr char JianpuBut[] = "JianpuBut";
inline constexpr char MnuJianpu[] = "MnuJianpu";
inline constexpr char JianpuKey[] = "JianpuKey";
inline constexpr char JianpuMeter[] = "JianpuMeter";
inline constexpr char JianpuPart[] = "JianpuPart";
inline constexpr char JianpuExport[] = "JianpuExport";
inline constexpr char JianpuExportText[] = "JianpuExportText";

}  // namespace velorin::test::noteeditor
