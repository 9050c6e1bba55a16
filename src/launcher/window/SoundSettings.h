#pragma once
// The sound settings window, opened from the launcher's gear button: the
// default output, the built-in synth's soundfont and output buffer, the
// language (all three take effect at the next start), a test note and the
// synth's state.

#include "core/Prompts.h"
#include "launcher/SoundSetup.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QThread;

namespace velorin {

class PictureButton;

class SoundSettings : public QWidget {
    Q_OBJECT
public:
    // Keeps references to both; they must outlive the window.
    SoundSettings(Prompts &prompts, MidiSystem &midi, QWidget *parent = nullptr);
    ~SoundSettings() override;

    SoundSetup &setup() { return m_setup; }
    // What a click on the 段 list says while the buffer adapts.
    static QString periodsLockedText();

public slots:
    void chooseSoundFont();
    void playTestNote();

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSoundFont();
    void showLatency();
    void showOutputNow();
    void showRealtime();
    void showStatus(const SoundSetup::SynthStatus &status);
    void probeSynth();
    // Fills the default input's list anew when the sources changed.
    void showInputs();

    Prompts &m_prompts;
    MidiSystem &m_midi;
    SoundSetup m_setup;
    QComboBox *m_output = nullptr;
    QComboBox *m_input = nullptr;
    QList<SoundSetup::InputChoice> m_inputChoices;
    QLabel *m_soundFont = nullptr;
    QComboBox *m_periodSize = nullptr;
    QComboBox *m_periods = nullptr;
    QLabel *m_latency = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_outputNow = nullptr;
    QLabel *m_realtime = nullptr;
    PictureButton *m_test = nullptr;
    QThread *m_probe = nullptr;
};

}  // namespace velorin
