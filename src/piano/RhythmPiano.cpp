#include "piano/RhythmPiano.h"

#include <QDir>

#include <algorithm>

namespace velorin {

RhythmPiano::RhythmPiano(PianoLayout layout, MidiSystem &midi, StepTimerService &timer, Prompts &prompts,
                         QString configPath)
    : m_prompts(prompts), m_midi(midi, prompts), m_keyboard(layout, m_midi), m_beat(m_midi, timer), m_configPath(std::move(configPath))
{
}

RhythmPiano::~RhythmPiano()
{
    unload();
}

void RhythmPiano::load()
{
    if (m_loaded)
        return;
    m_settings = layout() == PianoLayout::Scale ? PianoSettings::scaleDefaults(PianoMidi::deviceId())
                                                : PianoSettings::pianoDefaults(PianoMidi::deviceId());
    QString unreadable;
    PianoSettings::read(m_configPath, m_settings, &unreadable);
    // What cannot be read is not written over either: it stays as it is.
    m_keepConfig = !unreadable.isEmpty();
    if (m_keepConfig)
        m_prompts.message(Prompts::Icon::Warning, pianoCaption(),
                          tr("无法读取电子琴设置文件 %1：%2。\n这次使用默认设置，关闭时也不保存。")
                              .arg(QDir::toNativeSeparators(m_configPath), unreadable));
    PianoMidi::setDeviceId(m_settings.deviceId);
    m_midi.open();
    m_beat.load();
    m_keyboard.setVelocity(127);
    m_beat.setVelocity(127);
    m_loaded = true;
    selectProgram(layout() == PianoLayout::Scale ? 0 : m_settings.banks[0]);
    selectBaseKey(0);
}

void RhythmPiano::unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    m_keyboard.releaseAll();
    m_beat.unload();
    m_midi.close();
    m_settings.deviceId = PianoMidi::deviceId();
    if (m_keepConfig)
        return;
    QString why;
    m_writeFailed = !m_settings.write(m_configPath, &why);
    if (m_writeFailed)
        m_prompts.message(Prompts::Icon::Warning, pianoCaption(),
                          tr("无法保存电子琴设置文件 %1：%2。\n原来的文件没有改变。")
                              .arg(QDir::toNativeSeparators(m_configPath), why));
}

void RhythmPiano::keyDown(int code)
{
    if (layout() == PianoLayout::Scale) {
        if (code >= PianoKeys::F1 && code <= PianoKeys::F1 + 11)
            selectBaseKey(code - PianoKeys::F1);
        if (code == m_keyboard.lastKeyCode())
            return;
        m_keyboard.setLastKeyCode(code);
        m_keyboard.press(code);
        return;
    }
    if (code == m_keyboard.lastKeyCode())
        return;
    m_keyboard.setLastKeyCode(code);
    if (code >= PianoKeys::F1 && code <= PianoKeys::F1 + 3)
        recallBank(code - PianoKeys::F1);
    if (code >= PianoKeys::F1 + 4 && code <= PianoKeys::F1 + 8)
        m_beat.control(BeatCommand(code - PianoKeys::F1 - 4));
    m_keyboard.press(code);
}

void RhythmPiano::keyUp(int code)
{
    m_keyboard.setLastKeyCode(0);
    m_keyboard.release(code);
}

void RhythmPiano::inputNoteOn(int note, int velocity)
{
    if (m_loaded)
        m_keyboard.liveNoteOn(note, velocity);
}

void RhythmPiano::inputNoteOff(int note)
{
    if (m_loaded)
        m_keyboard.liveNoteOff(note);
}

void RhythmPiano::focusLost()
{
    m_keyboard.releaseAll();
}

void RhythmPiano::selectProgram(int program)
{
    program = std::clamp(program, 0, 127);
    m_program = program;
    m_midi.programChange(PianoChannel, program);
    if (m_showProgram)
        m_showProgram(program);
}

void RhythmPiano::selectBaseKey(int key)
{
    if (key < 0 || key > 11)
        return;
    m_keyboard.setBaseKey(key);
    if (m_showBaseKey)
        m_showBaseKey(key);
}

void RhythmPiano::recallBank(int bank)
{
    if (bank < 0 || bank > 3)
        return;
    selectProgram(m_settings.banks[std::size_t(bank)]);
}

}  // namespace velorin
