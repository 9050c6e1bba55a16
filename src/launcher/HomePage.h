#pragma once
// The product's home page, opened as the program ends: the address held in
// the settings, or the page shipped inside the program.

#include <QUrl>

namespace velorin {

namespace HomePage {

QString settingsKey();  // "Launcher/HomePage"

// The address to open. A stored address is used when it is a web page
// (http, https) or a local file; anything else, or nothing stored, gives the
// shipped page, written into the data folder when it is missing or stale.
QUrl url();

// Writes the shipped page to dataFolder()/home.html (if its content differs)
// and returns its file URL.
QUrl localPage();

}  // namespace HomePage

}  // namespace velorin
