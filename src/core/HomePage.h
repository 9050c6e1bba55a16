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

// Shared with the help window's pages:
// The address stored under the settings key when it is a page to show
// (http or https with a host, or a local file); empty otherwise.
QUrl storedPage(const QString &settingsKey);
// Writes page to dataFolder()/fileName when the file's content differs, and
// returns its file URL. A page that cannot be written is not reported: the
// browser says so when it is opened.
QUrl writeLocalPage(const QString &fileName, const QByteArray &page);

}  // namespace HomePage

}  // namespace velorin
