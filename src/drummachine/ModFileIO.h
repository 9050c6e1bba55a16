#pragma once
// Drum song files (.bcf): 4902 lines of one number each, the tempo, then per
// pattern and track a step mask (step 0 = bit 15), instrument and volume,
// the loop flag and the 100 song-list entries. Lines are written as " 120 "
// + CR LF; reading accepts any mix of spaces, commas and line breaks between
// values and ignores whatever follows the last song entry.

#include "drummachine/ModBeatCell.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>

class QIODevice;

namespace velorin {

class DrumMachine;
class DrumSong;

inline constexpr int DrumFileLineCount = 4902;

// The whole file text for a song.
QByteArray FormatSong(const SongData &song);
// Reads and validates a song; nullopt on any fault (a missing or non-integer
// value, a value out of its range). Reads no further than the last song entry.
std::optional<SongData> ParseSong(QIODevice &in);
std::optional<SongData> ParseSong(const QByteArray &text);

// Saves the song through a temporary file renamed over the target, so a
// failed save leaves any previous file whole. On success the song has no
// unsaved changes; on failure they stay and the document shows
// "保存鼓点文件 " + title, then the system's reason when there is one
// (*reason, left empty otherwise).
bool WriteSongFile(DrumSong &song, const QString &path, QString *reason = nullptr);
// Reads a song file; only when it is valid throughout does the machine take
// it (DrumMachine::loadSong). On failure nothing in the machine changes;
// the document shows "打开鼓点文件 " + title, then the system's reason
// when the file could not be read (a damaged song has none).
bool ReadSongFile(DrumMachine &machine, const QString &path, QString *reason = nullptr);

// The path a song is saved under after it was opened or saved: unchanged
// here (there is no short form of a path).
QString ShortPath(const QString &path);
// The file name part of a path in proper case: the first letter of every
// space-separated word upper case, every other letter lower case
// ("/x/DRUM01.BCF" -> "Drum01.bcf").
QString DisplayTitle(const QString &path);

// Message texts the window completes with a title.
inline QString drumOpenFailedText() { return QCoreApplication::translate("DrumMachine", "打开鼓点文件 "); }
inline QString drumSaveFailedText() { return QCoreApplication::translate("DrumMachine", "保存鼓点文件 "); }

}  // namespace velorin
