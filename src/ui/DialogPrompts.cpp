#include "ui/DialogPrompts.h"

#include "ui/DialogLook.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace velorin {

namespace {

// Keeps a widget at least this wide: QMessageBox sets its details toggle's
// size again as it shows it.
class KeepWidth : public QObject {
public:
    KeepWidth(QWidget *widget, int least) : QObject(widget), m_least(least)
    {
        widget->installEventFilter(this);
        apply(widget);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            apply(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void apply(QWidget *widget) const
    {
        if (widget->minimumWidth() < m_least)
            widget->setMinimumWidth(m_least);
    }
    int m_least;
};

QWidget *dialogParent()
{
    // A modal dialog comes first, so a prompt raised from it opens above it; with no active window
    // either, the dialog has no parent.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

}  // namespace

Prompts::Button DialogPrompts::message(Icon icon, const QString &caption, const QString &text, Buttons buttons,
                                       Button defaultButton)
{
    // Icon and buttons are passed on by number, as is the result of exec(), so the Prompts values
    // have to equal those of QMessageBox.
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
        const QString show = tr("详细信息…");
        const QString hide = tr("隐藏详细信息");
        auto rename = [button, edit, show, hide] {
            const bool open = edit && edit->isVisible();
            button->setText(open ? hide : show);
        };
        rename();
        // Qt sizes the toggle for its own two names: room for the longer of ours.
        box.ensurePolished();  // the style sheet's font
        const QFontMetrics metrics = button->fontMetrics();
        const int least = std::max(metrics.horizontalAdvance(show), metrics.horizontalAdvance(hide)) +
                          2 * DialogLook::ButtonSideRoom + 4;
        new KeepWidth(button, least);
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
