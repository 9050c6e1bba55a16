#include "stage/StageControls.h"

#include "sound/InstrumentCatalogue.h"
#include "stage/NotePlayer.h"

#include <QSettings>

namespace velorin {

namespace {
QString instrumentPrefix() { return StageControls::tr("所选音色："); }
}

const std::array<StageControls::QuickInstrument, StageControls::QuickCount> &StageControls::quickInstruments()
{
    static const std::array<QuickInstrument, QuickCount> table = {{
        {"Label2", 2, QT_TRANSLATE_NOOP("StageControls", "钢琴")},
        {"Label7", 21, QT_TRANSLATE_NOOP("StageControls", "手风琴")},
        {"Label21", 43, QT_TRANSLATE_NOOP("StageControls", "大提琴")},
        {"Label23", 42, QT_TRANSLATE_NOOP("StageControls", "中提琴")},
        {"Label24", 40, QT_TRANSLATE_NOOP("StageControls", "小提琴")},
        {"Label47", 73, QT_TRANSLATE_NOOP("StageControls", "长笛")},
        {"Label50", 58, QT_TRANSLATE_NOOP("StageControls", "大号")},
        {"Label25", 13, QT_TRANSLATE_NOOP("StageControls", "木琴")},
        {"Label26", 46, QT_TRANSLATE_NOOP("StageControls", "竖琴")},
        {"Label27", 24, QT_TRANSLATE_NOOP("StageControls", "古典吉他")},
        {"Label28", 25, QT_TRANSLATE_NOOP("StageControls", "民谣吉他")},
        {"Label29", 26, QT_TRANSLATE_NOOP("StageControls", "电吉他")},
        {"Label48", 71, QT_TRANSLATE_NOOP("StageControls", "黑管")},
        {"Label49", 72, QT_TRANSLATE_NOOP("StageControls", "短笛")},
    }};
    return table;
}

// Base notes rise by a semitone per row, and entry 3 (C, 36) matches the initial m_key. The base
// note is what stage key 0 sounds: with 36, note 60 is key 24.
const std::array<StageControls::KeyChoice, StageControls::KeyChoiceCount> &StageControls::keyChoices()
{
    static const std::array<KeyChoice, KeyChoiceCount> table = {{
        {"Label8", QStringLiteral("A"), 33},
        {"Label10", QStringLiteral("A#"), 34},
        {"Label11", QStringLiteral("B"), 35},
        {"Label12", QStringLiteral("C"), 36},
        {"Label13", QStringLiteral("C#"), 37},
        {"Label14", QStringLiteral("D"), 38},
        {"Label15", QStringLiteral("D#"), 39},
        {"Label16", QStringLiteral("E"), 40},
        {"Label17", QStringLiteral("F"), 41},
        {"Label18", QStringLiteral("F#"), 42},
        {"Label19", QStringLiteral("G"), 43},
        {"Label20", QStringLiteral("G#"), 44},
    }};
    return table;
}

const std::array<StageControls::VolumeChoice, StageControls::VolumeCount> &StageControls::volumeChoices()
{
    static const std::array<VolumeChoice, VolumeCount> table = {{
        {"Label22", QT_TRANSLATE_NOOP("StageControls", "无"), 0, QT_TRANSLATE_NOOP("StageControls", "无声")},
        {"Label30", QT_TRANSLATE_NOOP("StageControls", "低"), 30, QT_TRANSLATE_NOOP("StageControls", "低")},
        {"Label31", QT_TRANSLATE_NOOP("StageControls", "中"), 70, QT_TRANSLATE_NOOP("StageControls", "中")},
        {"Label32", QT_TRANSLATE_NOOP("StageControls", "高"), 127, QT_TRANSLATE_NOOP("StageControls", "高")},
    }};
    return table;
}

StageControls::StageControls(MidiOut &out, NotePlayer &player, MidiSystem *system)
    : m_out(out), m_player(player), m_system(system), m_instrumentText(instrumentPrefix() + QCoreApplication::translate("StageControls", quickInstruments()[0].name))
{
}

void StageControls::chooseQuickInstrument(int choice)
{
    if (choice < 0 || choice >= QuickCount)
        return;
    m_quick = choice;
    const QuickInstrument &q = quickInstruments()[choice];
    m_out.ProgramChange(0, 0, static_cast<std::int16_t>(q.program));
    m_program = q.program;
    m_instrumentText = instrumentPrefix() + QCoreApplication::translate("StageControls", q.name);
}

void StageControls::chooseListProgram(int program, bool doubleClick)
{
    if (program < 0 || program >= InstrumentCatalogue::ProgramCount)
        return;
    m_out.ProgramChange(0, 0, static_cast<std::int16_t>(program));
    m_program = program;
    const QString name = InstrumentCatalogue::melodicName(program);
    if (doubleClick) {
        m_instrumentText = name;
    } else {
        m_instrumentText = instrumentPrefix() + name;
        m_programText = QString::number(program);
    }
}

void StageControls::chooseKey(int choice)
{
    if (choice < 0 || choice >= KeyChoiceCount)
        return;
    m_key = choice;
    m_player.setBaseNote(static_cast<std::int16_t>(keyChoices()[choice].baseNote));
}

void StageControls::chooseVolume(int choice)
{
    if (choice < 0 || choice >= VolumeCount)
        return;
    m_volume = choice;
    m_player.setVelocity(static_cast<std::int16_t>(volumeChoices()[choice].velocity));
}

bool StageControls::chooseDevice(int n, const std::vector<DeviceEntry> &devices)
{
    const int entry = n - 1;
    if (n < 1 || n > DeviceChoiceCount || entry >= static_cast<int>(devices.size())) {
        // Opening nothing would leave the stage mute; keep the device that plays.
        m_deviceNotice = tr("没有第 %1 个输出设备").arg(n);
        return false;
    }
    m_device = n;
    deviceSelected(entry, devices);
    return true;
}

void StageControls::deviceSelected(int entry, const std::vector<DeviceEntry> &devices)
{
    if (entry < 0 || entry >= static_cast<int>(devices.size()))
        return;
    m_device = entry + 1;
    m_deviceNotice.clear();
    const int id = devices[entry].id;
    const bool opened = m_out.OpenDevice(id);
    // A layer that stays quiet about a failed open still stands by the
    // failure it showed last (it speaks again only after an open succeeds).
    const bool noAudio = !opened && m_out.lastErrorCode() == MidiErrNoAudioOutput;
    const Route route = id == MidiDefaultDevice ? defaultRoute() : Route{id, devices[entry].name};
    m_noSound = noAudio && route.id == MidiBuiltinSynth;
    if (m_noSound)
        m_deviceText = QCoreApplication::translate("StageControls", NoSoundText);
    else
        m_deviceText = route.name.isEmpty() ? devices[entry].name : route.name;
}


// Reads the setting on each call, so a changed port name counts from the next selection of the
// default device.
StageControls::Route StageControls::defaultRoute()
{
    // Names in the list are cut to this length; a setting may hold the full one.
    constexpr int NameLength = 32;
    MidiSystem &midi = system();
    const QString wanted = QSettings().value(QStringLiteral("Sound/DefaultPort")).toString();
    if (!wanted.isEmpty()) {
        const int count = midi.deviceCount();
        QString name;
        // The synth is left out of the search because it is the fallback below; the first matching
        // port wins.
        for (int id = MidiBuiltinSynth + 1; id < count; ++id) {
            if (midi.deviceName(id, &name) != MidiOk)
                continue;
            // A listed name of exactly 32 characters may have been cut, so it need only begin the
            // wanted name. A shorter one must match in full.
            if (name == wanted || (name.size() == NameLength && wanted.startsWith(name)))
                return {id, name};
        }
    }
    // Route starts with the synth's id, so just the name has to be filled in.
    Route synth;
    if (midi.deviceName(MidiBuiltinSynth, &synth.name) != MidiOk)
        synth.name.clear();
    return synth;
}

}  // namespace velorin
