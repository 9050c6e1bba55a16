#pragma once
// The song window: arranges patterns into a song (up to 100 parts, each
// naming a pattern), with looping, and plays it. Opened modally over the
// drum window, which cannot be used meanwhile.

#include "drummachine/SongListEditor.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace velorin {

class ArrowSlider;
class DrumMachine;
class Prompts;

class FrmSong : public QDialog {
    Q_OBJECT
public:
    // The prompts must outlive the window.
    FrmSong(DrumMachine &machine, Prompts &prompts, QWidget *parent);
    ~FrmSong() override;

    bool SongPlaying() const { return m_songPlaying; }
    const SongListEditor &editor() const { return m_editor; }

public slots:
    void CmdAdd_Click();
    void CmdReplace_Click();
    void CmdDelete_Click();
    void ChkLoop_Click();
    void CmdSongRun_Click();
    void CmdSongStop_Click();
    // One step back or forward in the drum song's edit history (not while
    // the song plays).
    void Undo();
    void Redo();
    // The song ran out without looping (reported by the sequencer): the
    // timer is gone and the device reset; the controls return to editing.
    void songEnded();

protected:
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void reject() override;

private:
    void showEntries(int select);
    void setEditing(bool editing);
    void historyStep(bool back);

    DrumMachine &m_machine;
    Prompts &m_prompts;
    SongListEditor m_editor;
    bool m_songPlaying = false;

    QListWidget *LstSong = nullptr;
    QLabel *m_emptyLine = nullptr;  // over the list while it has no entries
    QLabel *LblSongPtrn = nullptr;
    ArrowSlider *VsbSongPtrn = nullptr;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdReplace = nullptr;
    QPushButton *CmdDelete = nullptr;
    QCheckBox *ChkLoop = nullptr;
    QPushButton *CmdSongRun = nullptr;
    QPushButton *CmdSongStop = nullptr;
};

}  // namespace velorin
