#pragma once
// The accompaniment: the chord name (Label114), the 24 chord buttons and
// their off button, the seven tempo buttons and the beat buttons with theirs.
// The running choices are ringed as the Accompaniment holds them. A voice's
// send that fails on the step timer's thread comes back through a mailbox
// and is shown from the window thread.

#include "core/TimerMailbox.h"
#include "stage/Accompaniment.h"
#include "ui/Art.h"

#include <QObject>
#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace velorin {

class PictureButton;

class AccompanimentPanel : public QObject, public AccompanimentListener {
    Q_OBJECT
public:
    AccompanimentPanel(QWidget *stage, Accompaniment &accompaniment);

    // The chord names exist: the chord buttons take them as tool tips.
    void showChordNames();

    // AccompanimentListener
    void showChordLabel(const QString &text) override;

private:
    PictureButton *addButton(const QString &name, const QRect &geometry, const QString &word, Art::ButtonStyle style,
                             double pointSize, std::function<bool()> active);
    // The rings on the chord, tempo and beat buttons follow the model.
    void refresh();

    Accompaniment &m_accompaniment;
    QWidget *m_stage;
    QLabel *Label114 = nullptr;
    std::vector<PictureButton *> m_buttons;
    std::vector<PictureButton *> m_chordButtons;  // in ChordButtons order
    int m_tempo = 3;  // 中
    TimerMailbox<VoiceSendFailure, 64> m_failures{
        [this](const VoiceSendFailure &failure) { m_accompaniment.reportFailure(failure); }};
};

}  // namespace velorin
