/*
 * Keeps a performance as one string that two timers write and read: played keys and record ticks
 * both go through append(), and the play tick walks the same string two characters at a time,
 * sending keys to the player. The button methods switch mode, timers and enabled controls
 * together, and mode and control changes are passed on to the listener if there is one. Timing
 * lives in the text itself, since a token that is no key just uses up a tick.
 */
#include "stage/Recorder.h"

#include "stage/KeyMap.h"
#include "stage/PerformanceLibrary.h"

namespace velorin {

Recorder::Recorder(NotePlayer &player, TickSource &ticks, RecorderListener *listener, TimeSource now)
    : m_player(player), m_listener(listener), m_now(std::move(now))
{
    // Calling an empty std::function throws, so stamp() relies on this fallback to the system
    // clock.
    if (!m_now)
        m_now = [] { return QTime::currentTime(); };
    m_recordTick = ticks.makeTick(QString::fromLatin1(RecordTickName), RecordTickMs, TickSource::Precision::Precise,
                                  [this] { Recotimer(); });
    m_playTick = ticks.makeTick(QString::fromLatin1(PlayTickName), PlayTickMs, TickSource::Precision::Precise,
                                [this] { Playtimer(); });
    m_player.setRecorder(this);
}

Recorder::~Recorder()
{
    // The player must outlive the recorder: it is called here so that it keeps no pointer to a
    // destroyed object.
    m_player.setRecorder(nullptr);
}

QString Recorder::stamp() const
{
    return m_now().toString(QStringLiteral("HHmmss"));
}

void Recorder::ZTHy(int n)
{
    // Mode values double as lamp numbers, which is why setMode() passes its value straight in; 6
    // or -1 becomes 0.
    m_lamp = n >= 1 && n <= LampCount ? n : 0;
    if (m_listener)
        m_listener->showLamp(m_lamp);
}

void Recorder::setMode(std::int16_t mode)
{
    m_mode = mode;
    ZTHy(mode);
}

void Recorder::setControls(RecorderControls controls)
{
    m_controls = controls;
    if (m_listener)
        m_listener->showControls(m_controls);
}

void Recorder::setRecordTimer(bool running)
{
    if (running)
        m_recordTick->start();
    else
        m_recordTick->stop();
}

void Recorder::setPlayTimer(bool running)
{
    if (running)
        m_playTick->start();
    else
        m_playTick->stop();
}

void Recorder::record()
{
    if (!m_controls.recordEnabled)
        return;
    setMode(RecorderRecording);
    m_text.clear();
    if (m_listener)
        m_listener->recordingReplaced(m_text);
    m_label54 = stamp();
    setRecordTimer(true);
    // Record stays enabled, so pressing it again empties the text and starts over; play and the
    // list wait for stop().
    setControls({m_controls.recordEnabled, false, false});
    if (m_listener)
        m_listener->recordingStarted();
}

void Recorder::play()
{
    if (!m_controls.playEnabled)
        return;
    setMode(RecorderPlaying);
    setRecordTimer(false);
    setPlayTimer(true);
    setControls({false, m_controls.playEnabled, false});
    // Playing after a pause therefore begins at the first token again.
    m_playPosition = 1;
}

void Recorder::pause()
{
    // The old mode picks the timer to stop, so it has to be read before setMode() overwrites it.
    if (RecorderMode() == RecorderRecording)
        setRecordTimer(false);
    else if (RecorderMode() == RecorderPlaying)
        setPlayTimer(false);
    setMode(RecorderPaused);
}

void Recorder::stop()
{
    setMode(RecorderStopped);
    setRecordTimer(false);
    setControls({true, true, true});
    setPlayTimer(false);
    m_player.silence();
}

RecorderSaveResult Recorder::save(PerformanceLibrary &library, const QString &name)
{
    m_label54 = stamp();
    const PerformanceLibrary::SaveResult result = library.save(m_text, name, m_label54);
    // Only a stored performance lights the saved lamp; the record timer, if
    // running, keeps adding time until Stop.
    if (result.stored)
        setMode(RecorderSaved);
    return {result.stored, result.message};
}

void Recorder::Recotimer()
{
    if (!m_recordTick->isActive())
        return;
    append(QStringLiteral("xx"));
}

void Recorder::Playtimer()
{
    if (!m_playTick->isActive())
        return;
    // Every tick reads the current text, so hand edits during playback count.
    const int key = tokenKey(m_text.mid(m_playPosition - 1, 2));
    if (key >= 0)
        m_player.ksvi(key);
    m_playPosition += 2;
    // With 4 characters the position goes 1, 3, 5, and 4 < 5 ends playback in the tick that played
    // the last token.
    if (m_text.size() < m_playPosition) {
        setPlayTimer(false);
        m_player.silence();
        setControls({m_controls.recordEnabled, m_controls.playEnabled, true});
        m_playPosition = 1;
    }
}

int Recorder::tokenKey(const QString &token)
{
    if (token.size() != 2)
        return -1;
    const QChar a = token.at(0), b = token.at(1);
    // Plain range checks admit ASCII digits only, which the arithmetic below needs; "07" gives 0 *
    // 10 + 7 = 7.
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    const int key = (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
    return key < KeyMap::KeyCount ? key : -1;
}

void Recorder::loadText(const QString &text)
{
    m_text = text;
    if (m_listener)
        m_listener->recordingReplaced(m_text);
}

void Recorder::appendCode(const QString &code)
{
    append(code);
}

void Recorder::append(const QString &token)
{
    m_text += token;
    if (m_listener) {
        m_listener->recordingAppended(token);
        m_listener->moveRecordingCaretToEnd();
    }
}

}  // namespace velorin
