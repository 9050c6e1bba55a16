/*
 * Sets the widget's object name and its fixed size.
 */
#include "launcher/start.h"

namespace velorin {

start::start(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("start"));
    setFixedSize(720, 486);
}

}  // namespace velorin
