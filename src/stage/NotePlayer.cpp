#include "stage/NotePlayer.h"

#include "stage/KeyMap.h"

namespace velorin {

NotePlayer::NotePlayer(MidiOut &out, NotePlayerListener *listener) : m_out(out), m_listener(listener) {}

void NotePlayer::keyDown(int virtualKey)
{
    // Tested before the lookup, so silencing is neither logged nor recorded.
    if (virtualKey == KeyMap::SilenceKeyCode) {
        silence();
        return;
    }
    pressKey(KeyMap::indexOfCode(virtualKey));
}

void NotePlayer::pressKey(int index, std::int16_t velocity)
{
    if (index < 0 || index >= KeyMap::KeyCount)
        return;
    ksvi(index, velocity);
    // Logged and recorded also when the repeat rule kept the note silent.
    gsngA(KeyMap::logText(index));
    record(index);
}

void NotePlayer::ksvi(int index, std::int16_t velocity)
{
    if (index < 0 || index >= KeyMap::KeyCount)
        return;
    if (index == LastKey(PlayPath::Keyboard) && !RepeatAllowed())
        return;
    sound(PlayPath::Keyboard, index, velocity);
}

void NotePlayer::dragOver(PlayPath path, int index)
{
    if (index < 0 || index >= KeyMap::KeyCount)
        return;
    if (index != LastKey(path) || RepeatAllowed()) {
        sound(path, index, Velocity());
        record(index);
    }
    gsngA(KeyMap::logText(index));
}

void NotePlayer::record(int index)
{
    if (m_recorder && m_recorder->RecorderMode() == RecorderRecording)
        m_recorder->appendCode(KeyMap::recordedCode(index));
}

void NotePlayer::sound(PlayPath path, int index, std::int16_t velocity)
{
    std::int16_t &last = m_lastKey[static_cast<int>(path)];
    const std::int16_t base = BaseNote();
    m_out.NoteOff(0, static_cast<std::int16_t>(last + base));
    m_out.NoteOn(0, static_cast<std::int16_t>(index + base), velocity);
    last = static_cast<std::int16_t>(index);
    setRepeatAllowed(false);
    if (m_listener) {
        m_listener->showLegendLit(index);
        m_listener->showDancerFrame(index);
        m_listener->showLastKey(index);
    }
}

void NotePlayer::gsngA(const QString &text)
{
    if (!m_listener)
        return;
    m_listener->appendLog(text);
    const std::int16_t mode = RecorderMode();
    // In the playing and saved modes neither caret moves.
    if (mode == RecorderStopped || mode == RecorderPaused)
        m_listener->moveLogCaretToEnd();
    else if (mode == RecorderRecording)
        m_listener->moveRecordingCaretToEnd();
    m_listener->focusStage();
}

void NotePlayer::silence()
{
    // The last keys stay remembered, so pressing a silenced key again still counts as a repeat.
    const std::int16_t base = BaseNote();
    for (int i = 0; i < KeyMap::KeyCount; ++i)
        m_out.NoteOff(0, static_cast<std::int16_t>(i + base));
}

}  // namespace velorin
