#include "ui/MidiInputHookup.h"

#include "sound/MidiInput.h"

#include <QEvent>
#include <QWidget>

namespace velorin {

MidiInputHookup::MidiInputHookup(QWidget *window, MidiInputTarget &target)
    : m_window(window), m_target(target), m_input(&midiInput())
{
    m_window->installEventFilter(this);
    m_input->router().activate(&m_target);
}

MidiInputHookup::~MidiInputHookup()
{
    m_window->removeEventFilter(this);
    leave();
}

void MidiInputHookup::leave()
{
    if (m_input)
        m_input->router().remove(&m_target);
}

bool MidiInputHookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !m_input)
        return false;
    MidiInputRouter &router = m_input->router();
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::Show:
        router.activate(&m_target);
        break;
    case QEvent::WindowDeactivate:
        if (router.current() == &m_target)
            router.releaseHeld();
        break;
    case QEvent::Close:
        // Before the window's own close handling shuts its device. A close
        // that is refused comes back with the next activation.
        leave();
        break;
    default:
        break;
    }
    return false;
}

}  // namespace velorin
