#include "ui/CloseKeys.h"

#include <QAction>
#include <QWidget>

namespace velorin::CloseKeys {

QAction *attach(QWidget *window, const QList<QKeySequence> &more)
{
    auto *action = new QAction(window);
    action->setObjectName(QStringLiteral("CloseKeys"));
    action->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::Key_Escape)} + more);
    // Only while this window has the keyboard; a dialog over it keeps its own Esc.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, &QWidget::close);
    window->addAction(action);
    return action;
}

}  // namespace velorin::CloseKeys
