/*
 * Keeps one input connection in step with a stored name. start() and choose() look for the port at
 * once, and the timer repeats check() while a name is set. Bytes pass from the port's callback
 * through the mailbox to the router. A new choice, a vanished port and destruction share one
 * teardown, disconnect().
 */
#include "sound/MidiInput.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>

namespace velorin {

namespace {
const QString InputKey = QStringLiteral("Sound/DefaultInput");
// Owned by the application object, so it goes before the event loop does.
QPointer<MidiInput> g_input;
}  // namespace

MidiInput::MidiInput(std::unique_ptr<PortBackend> backend, QObject *parent)
    : QObject(parent),
      m_backend(std::move(backend)),
      m_mailbox([this](const Message &m) { m_router.receive(m.bytes, m.size); })
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &MidiInput::check);
}

MidiInput::~MidiInput()
{
    m_poll.stop();
    disconnect();
}

PortBackend &MidiInput::backend()
{
    if (!m_backend)
        m_backend = createExternalPorts();
    return *m_backend;
}

QStringList MidiInput::sources()
{
    QStringList names;
    for (const PortId &port : backend().listInputs())
        names << QString::fromStdString(port.name);
    return names;
}

QString MidiInput::chosen() const
{
    return QSettings().value(InputKey).toString();
}

void MidiInput::choose(const QString &name)
{
    // The same name chosen again while unconnected falls through, so it acts as an immediate
    // retry.
    if (name == chosen() && (name.isEmpty() || isConnected()))
        return;
    QSettings().setValue(InputKey, name);
    disconnect();
    m_error.clear();
    start();
    emit stateChanged();
}

void MidiInput::start()
{
    if (chosen().isEmpty()) {
        m_poll.stop();
        return;
    }
    check();
    m_poll.start();
}

void MidiInput::check()
{
    const QString wanted = chosen();
    if (wanted.isEmpty())
        return;
    const std::vector<PortId> ports = backend().listInputs();
    const auto named = [&](const QString &name) {
        return std::find_if(ports.begin(), ports.end(),
                            [&](const PortId &p) { return QString::fromStdString(p.name) == name; });
    };
    if (m_connection) {
        // The open port must still be listed under its exact name, while the wanted name is
        // compared without its numbers. If "Keys 24:0" returns as "Keys 28:0", this poll drops the
        // old connection and the next one opens the new port.
        if (named(m_connectedName) == ports.end() || !sameSource(m_connectedName, wanted)) {
            disconnect();
            emit stateChanged();
        }
        return;
    }
    // An exact match goes first, so of two like keyboards that differ only in numbers the chosen
    // one wins if present.
    auto found = named(wanted);
    if (found == ports.end())
        found = std::find_if(ports.begin(), ports.end(),
                             [&](const PortId &p) { return sameSource(QString::fromStdString(p.name), wanted); });
    if (found == ports.end())
        return;
    TimerMailbox<Message> *mailbox = &m_mailbox;
    QString error;
    // RtMidi's thread: copy the message into the mailbox, nothing more.
    m_connection = backend().openInput(
        *found,
        [mailbox](const unsigned char *bytes, std::size_t size) {
            // Longer messages are cut to three bytes; shorter ones keep their real size, which the
            // router then ignores.
            Message m{{0, 0, 0}, std::uint8_t(std::min<std::size_t>(size, 3))};
            std::copy_n(bytes, m.size, m.bytes);
            mailbox->post(m);
        },
        &error);
    if (m_connection) {
        m_connectedName = QString::fromStdString(found->name);
        m_error.clear();
        emit stateChanged();
    } else if (error != m_error) {
        m_error = error;
        emit stateChanged();
    }
}

// Hides QObject::disconnect: a plain call in this class closes the port and leaves signal
// connections alone.
void MidiInput::disconnect()
{
    if (!m_connection)
        return;
    m_connection.reset();   // no more deliveries after this
    m_mailbox.drain();      // what came before still plays, then stops
    m_connectedName.clear();
    // Must follow the drain, since a note-on delivered there would otherwise stay held.
    m_router.releaseHeld();
}

bool MidiInput::sameSource(const QString &a, const QString &b)
{
    static const QRegularExpression numbers(QStringLiteral(" \\d+:\\d+$"));
    return QString(a).remove(numbers) == QString(b).remove(numbers);
}

MidiInput &midiInput()
{
    if (!g_input)
        g_input = new MidiInput(nullptr, QCoreApplication::instance());
    return *g_input;
}

void shutdownMidiInput()
{
    // Deleting takes the object out of its parent's children and clears g_input, so the
    // application does not delete it again.
    delete g_input.data();
}

}  // namespace velorin
