#pragma once
// A tune typed as jianpu text: the text on the left, its sheet on the right
// following every keystroke, each problem underlined with its message where
// the cursor stands, a click on a note of the sheet putting the cursor on
// its word and the cursor's note lit on the sheet; New, Open, Save, Save As
// of .jianpu files, the sheet printed or exported, and the tune played
// with the bar and the word being played lit.

#include "noteeditor/JianpuTextDocument.h"
#include "noteeditor/TimelinePlayer.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QTimer;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace velorin {

class JianpuSheetView;

class JianpuTextWindow : public QWidget {
    Q_OBJECT
public:
    JianpuTextWindow(MidiSystem &midi, StepTimerService &timer, Prompts &prompts, QWidget *parent = nullptr);

    static constexpr QSize WantedSize{1180, 760};

    JianpuTextDocument &document() { return m_document; }
    QPlainTextEdit &editor() { return *m_text; }
    JianpuSheetView &sheetView() { return *m_view; }
    // The message shown for the cursor's place (its problem, or how many there are).
    QString problemText() const;

    bool openFile(const QString &path);
    // Asks about an unsaved tune before the program ends; false: keep running.
    bool confirmProgramExit();
    // Plays the tune with the chosen instrument and tempo; the sheet and the
    // text follow it. False (and said) when it cannot sound.
    bool play();
    void stopPlaying();
    bool isPlaying() const { return m_player.isPlaying(); }
    // The note being played, as its part and index; {-1, -1} when none.
    std::pair<int, int> playingNote() const { return m_playingNote; }
    void followPlayback();  // on the window's frame timer
    void exportSheet();
    // The music as it is heard (the instrument and tempo chosen) as a file.
    enum class Music { Midi, Audio, MusicXml, Song };
    void exportMusic(Music kind);
    void print();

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
    // The tune as read, with the instrument and tempo chosen for it.
    Score heardScore() const;

    Prompts &m_prompts;
    JianpuTextDocument m_document;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_problem = nullptr;
    QScrollArea *m_scroll = nullptr;
    JianpuSheetView *m_view = nullptr;
    std::vector<QPushButton *> m_buttons;
    QPushButton *m_close = nullptr;
    bool m_loading = false;
    TimelinePlayer m_player;
    Score m_playing;  // the score as it is being played (unrolled)
    Score m_playingWritten;
    std::pair<int, int> m_playingNote{-1, -1};
    QPushButton *m_play = nullptr;
    QComboBox *m_instrument = nullptr;
    QSpinBox *m_tempo = nullptr;
    QTimer *m_follow = nullptr;
    QMenu *m_exportMenu = nullptr;
};

}  // namespace velorin
