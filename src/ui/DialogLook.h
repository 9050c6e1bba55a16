#pragma once
// The suite's one look for message boxes, file dialogs and input boxes:
// ink on paper with amber default buttons, and message icons drawn for the
// box's own pixel ratio. It is set on the dialog itself, so it holds over
// whatever window the dialog opens above.

#include <QMessageBox>
#include <QPixmap>
#include <QString>

class QDialog;
class QFileDialog;

namespace velorin::DialogLook {

QString styleSheet();
// A dialog button's border and side padding in that style sheet, each side.
inline constexpr int ButtonSideRoom = 1 + 14;

// The icon of a message box kind, drawn at the given logical size and pixel
// ratio (a null pixmap for NoIcon).
QPixmap icon(QMessageBox::Icon kind, int size, double dpr);

// Any dialog: the look.
void apply(QDialog &dialog);
// A message box: the look and its icon drawn for the screen it will open on.
void apply(QMessageBox &box);
// A file dialog: the look, room for its columns in the suite's type size,
// and sizes and dates written in the program's language. After its folder
// and filters are set.
void apply(QFileDialog &dialog);

}  // namespace velorin::DialogLook
