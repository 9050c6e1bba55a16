#pragma once
// The launcher: the program's first window. A title picture with a start
// button that opens the menu of activities, a help button and an exit
// button that ends the program.

#include "ui/WindowMover.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>

namespace velorin {

class PictureButton;

class Start : public QWidget {
    Q_OBJECT
public:
    explicit Start(QWidget *parent = nullptr);

    // How the exit button shows the home page (the desktop's browser by
    // default); tests put a recorder here.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    bool menuExpanded() const;

public slots:
    void expandMenu();
    void collapseMenu();
    // An activity window closed: come back with the menu collapsed.
    void activityClosed();
    // Shows the home page and ends the program at once, without any
    // window's close handling; an open drum window with unsaved changes
    // asks first, and Cancel keeps the program running.
    void exitProgram();
    // The drum entry (as when the program is started to open a drum song).
    void openDrumMachine();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openEntry(int index);
    void centreOnScreen();

    // Controls, named as the rest of the suite refers to them.
    PictureButton *Picture1 = nullptr;  // start button
    QWidget *Picture5 = nullptr;        // menu panel
    PictureButton *Image6 = nullptr;    // note editor
    PictureButton *Image8 = nullptr;    // drum machine
    PictureButton *Image1 = nullptr;    // stage
    PictureButton *Picture6 = nullptr;  // rhythm piano
    PictureButton *Image7 = nullptr;    // mini-game
    PictureButton *Image3 = nullptr;    // help
    PictureButton *Image4 = nullptr;    // exit

    std::array<PictureButton *, 5> m_entries{};
    std::array<PictureButton *, 6> m_controls{};  // in the order of the activity table
    // The window each entry opened, while it is open: choosing the entry
    // again brings that window forward instead of opening a second one.
    std::array<QPointer<QWidget>, 6> m_opened;
    UrlOpener m_openUrl;
    QPixmap m_backdrop;
    WindowMover m_mover;  // dragging the picture moves the window
};

}  // namespace velorin
