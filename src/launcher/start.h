#pragma once
// Placeholder for the launcher window (being built).
#include <QWidget>

namespace velorin {

class start : public QWidget {
    Q_OBJECT
public:
    explicit start(QWidget *parent = nullptr);
};

}  // namespace velorin
