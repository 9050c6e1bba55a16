#pragma once
// Lets the MIDI input play an activity while its window is open: the target
// plays from the moment the hookup is made and whenever its window becomes
// active again; when the window loses the focus the notes the input holds
// there are released; when it closes (or the hookup goes) the target leaves
// the input. Make it a member declared after the target's model, so it goes
// before the model does.

#include <QObject>
#include <QPointer>

class QWidget;

namespace velorin {

class MidiInput;
class MidiInputTarget;

class MidiInputHookup : public QObject {
public:
    MidiInputHookup(QWidget *window, MidiInputTarget &target);
    ~MidiInputHookup() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leave();

    QWidget *m_window;
    MidiInputTarget &m_target;
    QPointer<MidiInput> m_input;
};

}  // namespace velorin
