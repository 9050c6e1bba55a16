#pragma once
// The manual page velorin(1), in roff: the options and variables of
// --help from the same table, with the files the program keeps and
// examples around them.

#include <QString>

namespace velorin {

// `date` is the page's date as it stands in its header (the release's).
QString manualPage(const QString &date);

}  // namespace velorin
