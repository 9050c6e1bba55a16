/*
 * Gives the window tests one spelling for each control they look up with findChild or
 * findChildren, which match the whole name exactly, so a name that differs from the window's shows
 * up only when a test runs.
 */
#pragma once
// Object names of the drum windows' controls, as tests find them.

namespace velorin::test::drum {

// FrmBeatCell
inline constexpr char PicPlay[] = "PicPlay";
inline constexpr char PicStop[] = "PicStop";
inline constexpr char PicOpen[] = "PicOpen";
inline constexpr char PicNew[] = "PicNew";
inline constexpr char PicSave[] = "PicSave";
inline constexpr char PicSaveAs[] = "PicSaveAs";
// Controls that exist once per track share one name, here and in the other track names below;
// tests tell them apart by the control's "index" property, which counts from 0.
inline constexpr char LblInst[] = "LblInst";
inline constexpr char VsbInst[] = "VsbInst";
inline constexpr char LblVol[] = "LblVol";
inline constexpr char VsbVol[] = "VsbVol";
inline constexpr char LblTrack[] = "LblTrack";
inline constexpr char LblTempo[] = "LblTempo";
inline constexpr char VsbTempo[] = "VsbTempo";
inline constexpr char LblPtrnNo[] = "LblPtrnNo";
inline constexpr char VsbPtrnNo[] = "VsbPtrnNo";
inline constexpr char CmdPatternRun[] = "CmdPatternRun";
inline constexpr char CmdPatternStop[] = "CmdPatternStop";

// FrmSong
inline constexpr char LstSong[] = "LstSong";
inline constexpr char VsbSongPtrn[] = "VsbSongPtrn";
inline constexpr char LblSongPtrn[] = "LblSongPtrn";
inline constexpr char CmdAdd[] = "CmdAdd";
inline constexpr char CmdReplace[] = "CmdReplace";
inline constexpr char CmdDelete[] = "CmdDelete";
inline constexpr char ChkLoop[] = "ChkLoop";
inline constexpr char CmdSongRun[] = "CmdSongRun";
inline constexpr char CmdSongStop[] = "CmdSongStop";

}  // namespace velorin::test::drum
