#pragma once
// The note editor's song as numbered notation (简谱): the sheet paginated at
// the window's width, with the key, time and part to show, printing and
// export. It follows the song as it is edited and the playback bar by bar;
// a click on a note asks the editor to show that column.

#include "noteeditor/JianpuSheet.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QScrollArea;
class QTimer;

namespace velorin {

class JianpuSheetView;
class NoteEditor;
class Prompts;

class JianpuWindow : public QWidget {
    Q_OBJECT
public:
    JianpuWindow(NoteEditor &editor, Prompts &prompts, QWidget *parent = nullptr);

    // The song or its name changed: the sheet is rebuilt once the events
    // at hand are done, so a burst of edits costs one rebuild.
    void songChanged();
    // The column playback reached; -1 when it stopped.
    void setPlayingColumn(int column);
    JianpuSheetView &sheetView() { return *m_view; }
    JianpuOptions options() const;

    void print();
    void exportSheet();

signals:
    void columnChosen(int column);

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    void fillKeys(int bestKey);

    NoteEditor &m_editor;
    Prompts &m_prompts;
    QComboBox *m_key = nullptr;
    QComboBox *m_meter = nullptr;
    QComboBox *m_part = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QScrollArea *m_scroll = nullptr;
    JianpuSheetView *m_view = nullptr;
    QTimer *m_rebuild = nullptr;
    bool m_filling = false;
};

}  // namespace velorin
