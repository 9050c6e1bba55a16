#pragma once
// The places this program saves into, so that a start can remove what saves
// cut off by a kill left there (see core/SaveLeftovers.h). Only the
// program's own folders: songs the user saved elsewhere are not looked for.

#include <QString>
#include <QStringList>

#include <vector>

namespace velorin {

struct SavePlace {
    QString folder;
    QStringList savedNames;  // what is saved there (wildcards)
};

// The data folder (piano settings, local pages, songs saved where the file
// dialogs start), the performance library, the settings file, and the
// desktop entry and icon when this run writes them.
std::vector<SavePlace> savePlaces();

// Removes the leftovers in every place; returns their paths. Call only while
// this process holds the program's lock, so no other start of the same data
// folder is saving.
QStringList removeLeftoverSaves();

}  // namespace velorin
