#pragma once
// The suite's MIDI input: one port of the system that sends MIDI (a
// keyboard, another program), chosen by name in the setting
// "Sound/DefaultInput". Its messages arrive on the MIDI library's thread and
// reach the window thread through a mailbox; there the router hands the
// notes to the open activity. While a source is chosen the list is looked at
// every PollMs: a source unplugged lets go of its notes, and one plugged in
// again (or later) is connected by itself.

#include "core/TimerMailbox.h"
#include "sound/ExternalPorts.h"
#include "sound/MidiInputRouter.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace velorin {

class MidiInput : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 1500;

    // Window thread. Null backend: the ports of this machine, made on first use.
    explicit MidiInput(std::unique_ptr<PortBackend> backend = nullptr, QObject *parent = nullptr);
    ~MidiInput() override;

    // The sources there are now, by their full names (looked up each call).
    QStringList sources();
    // The chosen source's name; empty when none.
    QString chosen() const;
    // Stores the choice and connects to it now when it is there. Empty
    // chooses none (the input closes).
    void choose(const QString &name);
    // Connects to the chosen source when it is there (the program starts).
    void start();
    bool isConnected() const { return m_connection != nullptr; }
    // Why the chosen source could not be connected last time; empty when it
    // was, or is only absent.
    QString lastError() const { return m_error; }

    MidiInputRouter &router() { return m_router; }

    // Whether two names are one source: the ALSA sequencer ends a name with
    // the client and port numbers ("Keys:Keys MIDI 1 24:0"), and a keyboard
    // plugged in again may get other numbers.
    static bool sameSource(const QString &a, const QString &b);

signals:
    // Connected, disconnected or the choice changed.
    void stateChanged();

private:
    struct Message {
        std::uint8_t bytes[3];
        std::uint8_t size;
    };
    PortBackend &backend();
    // Connects, drops a vanished source, or does nothing: the poll.
    void check();
    void disconnect();

    std::unique_ptr<PortBackend> m_backend;
    MidiInputRouter m_router;
    // Before the connection: the connection's thread posts here until it is destroyed.
    TimerMailbox<Message> m_mailbox;
    std::unique_ptr<InputConnection> m_connection;
    QString m_connectedName;
    QString m_error;
    QTimer m_poll;
};

// The program's one input, made on first use on the window thread.
MidiInput &midiInput();
// Closes the input before the application object goes; called once at the end.
void shutdownMidiInput();

}  // namespace velorin
