#pragma once
// A tune typed as jianpu text: the text on the left, its sheet on the right
// following every keystroke, each problem underlined with its message where
// the cursor stands, a click on a note of the sheet putting the cursor on
// its word and the cursor's note lit on the sheet; New, Open, Save, Save As
// of .jianpu files, and the sheet printed or exported.

#include "noteeditor/JianpuTextDocument.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace velorin {

class JianpuSheetView;

class JianpuTextWindow : public QWidget {
    Q_OBJECT
public:
    explicit JianpuTextWindow(Prompts &prompts, QWidget *parent = nullptr);

    static constexpr QSize WantedSize{1180, 760};

    JianpuTextDocument &document() { return m_document; }
    QPlainTextEdit &editor() { return *m_text; }
    JianpuSheetView &sheetView() { return *m_view; }
    // The message shown for the cursor's place (its problem, or how many there are).
    QString problemText() const;

    bool openFile(const QString &path);
    void exportSheet();

protected:
    void closeEvent(QCloseEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void textEdited();
    void documentChanged();  // after a file command
    void rebuildSheet();
    void underline();
    void cursorMoved();
    void sheetClicked(int column);

    Prompts &m_prompts;
    JianpuTextDocument m_document;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_problem = nullptr;
    QScrollArea *m_scroll = nullptr;
    JianpuSheetView *m_view = nullptr;
    std::vector<QPushButton *> m_buttons;
    QPushButton *m_close = nullptr;
    bool m_loading = false;
};

}  // namespace velorin
