#pragma once
// Placeholder for the performance stage window (being built).
#include <QWidget>

namespace velorin {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

signals:
    // Emitted once as the window closes, after its device is closed.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};

}  // namespace velorin
