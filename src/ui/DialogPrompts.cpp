#include "ui/DialogPrompts.h"

#include "ui/DialogLook.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>

#include <algorithm>

namespace velorin {

namespace {

QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

}  // namespace

Prompts::Button DialogPrompts::message(Icon icon, const QString &caption, const QString &text, Buttons buttons,
                                       Button defaultButton)
{
    QMessageBox box(QMessageBox::Icon(int(icon)), caption, text, QMessageBox::StandardButtons(int(buttons)),
                    dialogParent());
    if (defaultButton != NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(int(defaultButton)));
    DialogLook::apply(box);
    return Button(box.exec());
}

Prompts::Button DialogPrompts::messageWithDetails(Icon icon, const QString &caption, const QString &text,
                                                  const QString &details, Buttons buttons)
{
    QMessageBox box(QMessageBox::Icon(int(icon)), caption, text, QMessageBox::StandardButtons(int(buttons)),
                    dialogParent());
    box.setDetailedText(details);
    DialogLook::apply(box);
    // Qt's own name for the toggle (显示详情...) is not the one the
    // program's texts point at (the sound notice, the README): keep ours, and
    // keep it after Qt renames the button on each click.
    for (QAbstractButton *button : box.buttons()) {
        if (box.buttonRole(button) != QMessageBox::ActionRole)
            continue;
        auto *edit = box.findChild<QTextEdit *>();
        const QString show = QStringLiteral("详细信息…");
        const QString hide = QStringLiteral("隐藏详细信息");
        auto rename = [button, edit, show, hide] {
            const bool open = edit && edit->isVisible();
            button->setText(open ? hide : show);
        };
        rename();
        // Qt sizes the toggle for its own two names: room for the longer of ours.
        button->ensurePolished();
        QStyleOptionButton option;
        option.initFrom(button);
        int least = 0;
        for (const QString &text : {show, hide}) {
            option.text = text;
            const QSize content = button->fontMetrics().size(Qt::TextShowMnemonic, text);
            least = std::max(least, button->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, button).width());
        }
        button->setMinimumWidth(least);
        QObject::connect(button, &QAbstractButton::clicked, &box, rename, Qt::QueuedConnection);
    }
    return Button(box.exec());
}

QString DialogPrompts::chooseFile(const FileRequest &request)
{
    QFileDialog dialog(dialogParent(), request.caption);
    dialog.setNameFilter(request.filter);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (const QFileInfo start(request.folder); start.isDir()) {
        dialog.setDirectory(request.folder);
    } else if (!request.folder.isEmpty()) {
        // A file named in its folder: the folder, with the name suggested.
        dialog.setDirectory(start.absolutePath());
        if (request.forSave)
            dialog.selectFile(start.fileName());
    }
    dialog.setAcceptMode(request.forSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.forSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    DialogLook::apply(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Let the dialog's area repaint before the caller goes on working.
    QCoreApplication::processEvents();
    return ok ? dialog.selectedFiles().first() : QString();
}

void DialogPrompts::beep()
{
    QApplication::beep();
}

bool DialogPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace velorin
