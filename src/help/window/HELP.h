#pragma once
// The help window: two text pages (introduction and operating tips) and the
// studio page, a picture whose hot areas open web pages in the desktop's
// browser. Opens on the studio page, over the launcher.

#include "core/Prompts.h"
#include "help/HelpLinks.h"
#include "help/HelpPages.h"

#include <QWidget>

class QLabel;

namespace velorin {

class PictureButton;

class HELP : public QWidget {
    Q_OBJECT
public:
    // prompts opens the addresses; it must outlive the window.
    explicit HELP(Prompts &prompts, QWidget *parent = nullptr);

    bool studioShown() const;
    // The text page last put into the text area.
    HelpPage page() const { return m_page; }
    static QRect twips(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

public slots:
    void showPage(velorin::HelpPage page);
    void showStudio();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitText();

    Prompts &m_prompts;
    QLabel *Label10 = nullptr;      // page text
    QWidget *Picture10 = nullptr;   // studio page
    PictureButton *Picture2 = nullptr;
    PictureButton *Picture3 = nullptr;
    PictureButton *Picture5 = nullptr;
    PictureButton *Picture9 = nullptr;
    HelpPage m_page = HelpPage::Introduction;
    QPixmap m_backdrop;
    bool m_closed = false;
};

}  // namespace velorin
