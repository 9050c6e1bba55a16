/*
 * Lists the folders this program saves into, each with the file names or wildcards it uses there,
 * and has the leftovers of interrupted saves removed from them. The list takes its paths from the
 * same functions the saving code uses, so a changed path carries over by itself. A new kind of
 * saved file has to be added to the list by hand.
 */
#include "launcher/LeftoverSaves.h"

#include "core/AppPaths.h"
#include "core/SaveLeftovers.h"
#include "launcher/DesktopEntry.h"
#include "piano/PianoSettings.h"
#include "stage/PerformanceLibrary.h"

#include <QFileInfo>
#include <QSettings>

namespace velorin {

namespace {

SavePlace placeOf(const QString &path)
{
    const QFileInfo file(path);
    return {file.absolutePath(), {file.fileName()}};
}

}  // namespace

std::vector<SavePlace> savePlaces()
{
    std::vector<SavePlace> places;
    places.push_back({dataFolder(),
                      {QFileInfo(PianoSettings::defaultPath()).fileName(), QStringLiteral("*.html"),
                       QStringLiteral("*.did"), QStringLiteral("*.bcf")}});
    places.push_back({PerformanceLibrary::defaultFolder(), {QStringLiteral("*.tnr")}});
    places.push_back(placeOf(QSettings().fileName()));
    if (DesktopEntry::writesUserEntry()) {
        places.push_back(placeOf(DesktopEntry::entryPath()));
        places.push_back(placeOf(DesktopEntry::iconPath()));
        places.push_back(placeOf(DesktopEntry::mimePath()));
        // The types' icons share one folder and differ only in file name, such as
        // application-x-velorin-note-song.svg, so the first type's folder serves for all. This
        // needs at least one song type.
        SavePlace typeIcons{QFileInfo(DesktopEntry::mimeIconPath(DesktopEntry::songTypes().front())).absolutePath(), {}};
        for (const DesktopEntry::SongType &type : DesktopEntry::songTypes())
            typeIcons.savedNames << QFileInfo(DesktopEntry::mimeIconPath(type)).fileName();
        places.push_back(typeIcons);
    }
    return places;
}

QStringList removeLeftoverSaves()
{
    QStringList removed;
    for (const SavePlace &place : savePlaces()) {
        // The names come back without their folder, so it is put in front to give full paths.
        for (const QString &name : removeSaveLeftovers(place.folder, place.savedNames))
            removed << place.folder + u'/' + name;
    }
    return removed;
}

}  // namespace velorin
