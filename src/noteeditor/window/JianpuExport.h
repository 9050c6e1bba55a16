#pragma once
// A jianpu sheet out of the program: printed, or written as PDF, SVG or PNG
// on A4 portrait pages with the title and page numbers. PDF and SVG keep
// the degrees as text. Needs a QGuiApplication (fonts); without a display
// the offscreen platform will do (QT_QPA_PLATFORM=offscreen).

#include "noteeditor/JianpuSheet.h"
#include "noteeditor/ScoreSheet.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace velorin {

// The output extensions, lower case without the dot: "pdf", "svg", "png".
QStringList sheetExportExtensions();

// Writes the sheet to path, in the format its extension names, through a
// temporary file: on failure (*error set, in the program's words, with the
// reason) nothing is left at path and an older file there is untouched. A
// path that is no plain file (a pipe, a device, a folder) is refused, and a
// file the disk takes only in part is a failure. SVG and PNG stack the
// pages one below the other.
bool writeSheetFile(const JianpuSheet &sheet, const QString &path, QString *error = nullptr);

// The song file's sheet (every track with notes, its best key, 4/4) into
// outPath; a damaged song or an unknown extension fails with *error set
// and writes nothing.
bool exportSheetFile(const QString &songPath, const QString &outPath, QString *error = nullptr);

// The sheet of a score (see ScoreSheet.h) into outPath; options that do
// not fit the score, a score with no part to write (drums only) or an
// unknown extension fail with *error set and write nothing.
bool exportScoreSheetFile(const Score &score, const ScoreSheetOptions &options, const QString &outPath,
                          QString *error = nullptr);

// Every page onto a printer or PDF writer, its page size taken as A4.
void paintSheetPages(QPagedPaintDevice &device, const JianpuSheet &sheet);

}  // namespace velorin
