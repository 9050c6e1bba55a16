#pragma once
// The program's entry in the desktop's application menu: a freedesktop
// desktop entry and our icon, written once per user on the first start.

#include <QString>

namespace velorin {

class DesktopEntry {
public:
    // programPath: the absolute path of the program the entry starts.
    explicit DesktopEntry(QString programPath);

    // Writes the entry and the icon when this user has never started the
    // program, then records that a start happened. Failures are ignored: a
    // missing menu entry must never keep the program from starting, and the
    // marker is recorded anyway so later starts do not try again.
    // Returns whether this was the first start. Does nothing at all unless
    // writesUserEntry().
    bool runFirstStart() const;

    // False for a run on a data folder of its own (VELORIN_HOME set: a test,
    // a second checkout): the user's menu entry and icon stay as they are,
    // pointing at the program the user runs.
    static bool writesUserEntry();

    // The text of velorin.desktop.
    QString text() const;

    // The Exec value that runs `programPath` with no arguments: quoted and
    // escaped so that no character of the path is read as shell syntax,
    // a field code or a string escape.
    static QString execValue(const QString &programPath);

    // $XDG_DATA_HOME/applications/velorin.desktop and the scalable icon.
    static QString entryPath();
    static QString iconPath();
    // The settings key whose presence means "started before".
    static QString markerKey();

private:
    QString m_programPath;
};

}  // namespace velorin
