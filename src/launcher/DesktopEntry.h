#pragma once
// The program's entry in the desktop's application menu: a freedesktop
// desktop entry and our icon, written once per user on the first start,
// with the file types of our songs (a shared-mime-info description and an
// icon for each), so that a file manager opens a drum song or a song of the
// note editor with the program.

#include "core/FileTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace velorin {

class DesktopEntry {
public:
    // A file type the program declares as its own: the file-type table's
    // rows with a MIME type of ours (comments and an icon).
    using SongType = FileType;
    static const std::vector<SongType> &songTypes();
    // Every type the entry accepts: ours, and those others open in an
    // activity (MIDI files for the note editor).
    static QStringList acceptedTypes();

    // programPath: the absolute path of the program the entry starts.
    explicit DesktopEntry(QString programPath);

    // Writes the entry, the icons and the file types when this user has
    // never started the program (or has the entry of an older version, which
    // lacked the file types), then records that a start happened. Failures are ignored: a
    // missing menu entry must never keep the program from starting, and the
    // marker is recorded anyway so later starts do not try again.
    // When a package installed the entry for this program, nothing is
    // written, and the user's files that are exact copies of the package's
    // (they only hide them) are removed.
    // Returns whether this was the first start. Does nothing at all unless
    // writesUserEntry().
    bool runFirstStart() const;

    // The entry a package installed in a system data folder
    // ($XDG_DATA_DIRS) that starts this program, else empty.
    QString packagedEntryPath() const;

    // False for a run on a data folder of its own (VELORIN_HOME set: a test,
    // a second checkout): the user's menu entry and icon stay as they are,
    // pointing at the program the user runs.
    static bool writesUserEntry();

    // The text of velorin.desktop.
    QString text() const;

    // The shared-mime-info description of songTypes().
    static QString mimeText();

    // The Exec value that runs `programPath` with no arguments: quoted and
    // escaped so that no character of the path is read as shell syntax,
    // a field code or a string escape. The entry adds the file (%f).
    static QString execValue(const QString &programPath);

    // $XDG_DATA_HOME/applications/velorin.desktop and the scalable icon.
    static QString entryPath();
    static QString iconPath();
    // $XDG_DATA_HOME/mime/packages/velorin.xml and a type's icon.
    static QString mimePath();
    static QString mimeIconPath(const SongType &type);
    // The settings key whose presence means "started before".
    static QString markerKey();

private:
    // The desktop's caches of file types and of the entries' types, so the
    // new types count at once; skipped where the tools are not installed.
    static void refreshDesktopCaches();
    // Removes the user's entry, icons and file types where each is the same
    // as the package's file of that name; returns whether any went.
    static bool removeCopiesOf(const QString &packagedEntry);

    QString m_programPath;
};

}  // namespace velorin
