#include "noteeditor/window/SheetDialogs.h"

#include "core/Prompts.h"
#include "noteeditor/window/JianpuExport.h"
#include "ui/DialogLook.h"
#include "ui/ExportDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace velorin {

void printSheetWithDialog(QWidget *parent, const JianpuSheet &sheet)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);  // the sheet keeps its own margins
    printer.setDocName(sheet.title);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("SheetDialogs", "打印简谱"));
    DialogLook::apply(dialog);
    if (dialog.exec() == QDialog::Accepted)
        paintSheetPages(printer, sheet);
}

void exportSheetWithDialog(QWidget *parent, Prompts &prompts, const JianpuSheet &sheet, const QString &document,
                           const QString &caption)
{
    Prompts::FileRequest request;
    request.forSave = true;
    request.caption = QCoreApplication::translate("SheetDialogs", "导出简谱");
    request.filter = QCoreApplication::translate("SheetDialogs", "PDF 文件 (*.pdf);;SVG 图片 (*.svg);;PNG 图片 (*.png)");
    const QString folder = document.isEmpty() ? QDir::homePath() : QFileInfo(document).absolutePath();
    // The sheet's title (the song's name) is the name to suggest, as printing does.
    request.folder = QDir(folder).filePath(sheet.title + QStringLiteral(".pdf"));
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = prompts.chooseFile(request);
    if (path.isEmpty())
        return;
    // Every page of a long song takes a while to draw (a PNG most): the sheet
    // is written beside the window, which goes on painting.
    runExport(
        parent, prompts, path, QCoreApplication::translate("SheetDialogs", "简谱"),
        [sheet](const QString &to, QString *why) { return writeSheetFile(sheet, to, why); },
        [&prompts, caption](const QString &why) { prompts.message(Prompts::Icon::Critical, caption, why); });
}

}  // namespace velorin
