#pragma once
// The note editor's song as numbered notation (简谱): the sheet paginated at
// the window's width, with the key, time and part to show, printing and
// export. It follows the song as it is edited and the playback bar by bar;
// a click on a note asks the editor to show that column.

#include "noteeditor/JianpuSheet.h"

#include <QRect>
#include <QWidget>

class QComboBox;
class QPushButton;
class QScrollArea;
class QSizeGrip;
class QTimer;

namespace velorin {

class JianpuSheetView;
class NoteEditor;
class Prompts;
class Score;
struct ScoreSheetOptions;

// Where the window opens, and where the editor then stands.
struct JianpuPlacement {
    QRect sheet;
    QRect editor;
};

class JianpuWindow : public QWidget {
    Q_OBJECT
public:
    JianpuWindow(NoteEditor &editor, Prompts &prompts, QWidget *parent = nullptr);

    static constexpr QSize WantedSize{760, 860};
    static constexpr QSize LeastSize{460, 360};
    static constexpr int EditorControlsHeight = 136;  // the editor's rows above its grid
    // Beside the editor in the screen's free room (`room`), as wide as the
    // room there allows; when neither side has room for the least width the
    // editor moves to the left edge to make it; a screen too narrow for both
    // gets the sheet over the editor's grid, below its controls.
    static JianpuPlacement place(const QRect &room, const QRect &editor, int editorControls);

    // The song or its name changed: the sheet is rebuilt once the events
    // at hand are done, so a burst of edits costs one rebuild.
    void songChanged();
    // The column playback reached; -1 when it stopped.
    void setPlayingColumn(int column);
    JianpuSheetView &sheetView() { return *m_view; }
    JianpuOptions options() const;

    void print();
    void exportSheet();
    // The music as the sheet shows it (its key, time and part) written as
    // jianpu text, to go on editing it as text.
    void exportText();

signals:
    void columnChosen(int column);

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    // The sheet of the file just imported, while the song is as it came.
    void rebuildFromScore(const Score &score);
    void fillKeys(int bestKey);
    // The meter chosen in the list, into the options.
    void meterOf(ScoreSheetOptions &o) const;
    // Scrolls the lit bar into view (with its page's head on a first line).
    void followCursor();

    NoteEditor &m_editor;
    Prompts &m_prompts;
    QComboBox *m_key = nullptr;
    QComboBox *m_meter = nullptr;
    QComboBox *m_part = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_exportText = nullptr;
    QPushButton *m_close = nullptr;
    QSizeGrip *m_grip = nullptr;
    int m_barHeight = 44;
    QScrollArea *m_scroll = nullptr;
    JianpuSheetView *m_view = nullptr;
    QTimer *m_rebuild = nullptr;
    bool m_filling = false;
    bool m_meterChosen = false;   // the user picked a meter (else a score keeps its own)
    bool m_scoreColumns = false;  // the sheet counts twelve columns a beat, the editor four
};

}  // namespace velorin
