#include "stage/Form1.h"

#include <QCloseEvent>

namespace velorin {

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(800, 570);
}

void Form1::closeEvent(QCloseEvent *event)
{
    emit closed();
    event->accept();
}

}  // namespace velorin
