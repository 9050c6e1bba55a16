#pragma once
// The keys that close a window of ours: Esc, and whatever else the window
// names (Ctrl+W for a document's side window). Frameless windows have no
// window manager's keys, and without a window manager there are none at all,
// so each window that draws its own × takes these too.

#include <QKeySequence>
#include <QList>

class QAction;
class QWidget;

namespace velorin::CloseKeys {

// Adds one window-wide action (object name "CloseKeys") that closes
// `window` on Esc and on each of `more`; returns it.
QAction *attach(QWidget *window, const QList<QKeySequence> &more = {});

}  // namespace velorin::CloseKeys
