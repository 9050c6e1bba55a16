#pragma once
// Recent files and the last working folder of the drum machine, as stored in
// the per-user settings (QSettings, INI in the data folder). The stored keys
// are read and removed when the drum window opens; nothing here stores them.
//
// Layout: the key paths become nested QSettings groups,
//   [Software/Zentrix/BeatCell/Recent%20Files]  values "1.", "2.", "3.", "4."
//   [Software/Zentrix/BeatCell/LastDir]         value  "LWD"

#include <QString>

class QSettings;

namespace velorin {

inline const QString RecentFilesGroup = QStringLiteral("Software/Zentrix/BeatCell/Recent Files");
inline const QString LastDirGroup = QStringLiteral("Software/Zentrix/BeatCell/LastDir");

// Reads and deletes the values "1." .. "4." of the recent-files key, if the
// key exists; the paths read are not used. Creates nothing.
void ConsumeRecentFiles(QSettings &settings);
void ConsumeRecentFiles();  // on the application's QSettings

// Makes appFolder the current folder, then, if the "LWD" value exists, its
// text up to the first NUL, when that is a folder that can be made current;
// deletes "LWD" either way. Returns the folder that is current afterwards
// (where the file dialogs start and a new song is saved), or appFolder when
// neither folder could be made current.
QString ConsumeLastDir(QSettings &settings, const QString &appFolder);
QString ConsumeLastDir();  // on the application's QSettings and the data folder

// Called after a successful load or Save As; the drum machine keeps no
// recent-file list, so it stores nothing (the File menu's recent separator
// stays hidden).
void NoteRecentFile(const QString &path);

}  // namespace velorin
