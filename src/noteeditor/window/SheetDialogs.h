#pragma once
// A jianpu sheet printed or exported as the user asks: the print dialog, or
// the save dialog for PDF, SVG or PNG with the sheet written beside the
// window. Both sheet windows (the song's and the typed tune's) use them.

#include "noteeditor/JianpuSheet.h"

#include <QString>

class QWidget;

namespace velorin {

class Prompts;

// The print dialog over parent (in the suite's look), then every page.
void printSheetWithDialog(QWidget *parent, const JianpuSheet &sheet);

// Asks where, suggesting the sheet's title beside `document` (its file; the
// home folder when it has none), then writes the sheet off the window
// thread; the end is said over parent, a failure under `caption`.
void exportSheetWithDialog(QWidget *parent, Prompts &prompts, const JianpuSheet &sheet, const QString &document,
                           const QString &caption);

}  // namespace velorin
