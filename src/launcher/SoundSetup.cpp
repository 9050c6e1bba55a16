#include "launcher/SoundSetup.h"

#include "sound/ExternalPorts.h"
#include "sound/MidiInput.h"
#include "sound/ShortMessage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace velorin {

namespace {
const QString DefaultPortKey = QStringLiteral("Sound/DefaultPort");
const QString SoundFontKey = QStringLiteral("Sound/SoundFont");
const QString PeriodSizeKey = QStringLiteral("Sound/PeriodSize");
const QString PeriodsKey = QStringLiteral("Sound/Periods");

bool offered(int frames)
{
    return std::find(SoundSetup::PeriodSizes.begin(), SoundSetup::PeriodSizes.end(), frames) !=
           SoundSetup::PeriodSizes.end();
}
}  // namespace

SoundSetup::SoundSetup(MidiSystem &midi) : m_midi(midi)
{
    const int count = m_midi.deviceCount();
    for (int id = 0; id < count; ++id) {
        QString name;
        if (m_midi.deviceName(id, &name) != MidiOk)
            name = QCoreApplication::translate("SoundSetup", "设备 %1").arg(id);
        m_outputs << name;
    }
}

SoundSetup::~SoundSetup()
{
    stopTestNote();
}

int SoundSetup::defaultOutput() const
{
    const QString port = QSettings().value(DefaultPortKey).toString();
    if (port.isEmpty())
        return 0;
    // The search begins at 1, so a port that shares the built-in synth's name is not taken for it.
    // A missing port gives -1, which ends at 0 like an empty setting.
    const int at = m_outputs.indexOf(port, 1);
    return at > 0 ? at : 0;
}

bool SoundSetup::setDefaultOutput(int index)
{
    if (index < 0 || index >= m_outputs.size())
        return false;
    // Index 0 is stored as an empty name, which defaultOutput() reads as the built-in synth. The
    // write comes first because offerOwnPort() reads the setting back.
    QSettings().setValue(DefaultPortKey, index == 0 ? QString() : m_outputs.at(index));
    offerOwnPort(m_midi);
    return true;
}

void SoundSetup::offerOwnPort(MidiSystem &midi)
{
    if (QSettings().value(DefaultPortKey).toString() != QLatin1String(OwnPortName))
        return;
    // By its id, not the default device: that would fall back to the
    // built-in synth, which may still be loading, when the port cannot be made.
    const int count = midi.deviceCount();
    // The name is compared before open() is tried, so ports of other programs are never opened
    // here.
    for (int id = 1; id < count; ++id) {
        QString name;
        MidiHandle handle = 0;
        if (midi.deviceName(id, &name) == MidiOk && name == QLatin1String(OwnPortName) &&
            midi.open(id, &handle) == MidiOk)
            midi.close(handle);
    }
}

QList<SoundSetup::InputChoice> SoundSetup::inputChoices(const QStringList &sources, const QString &chosen)
{
    QList<InputChoice> choices{{QCoreApplication::translate("SoundSetup", "无"), QString()}};
    for (const QString &source : sources)
        choices.append({source, source});
    const bool there = std::any_of(sources.begin(), sources.end(),
                                   [&](const QString &s) { return MidiInput::sameSource(s, chosen); });
    if (!chosen.isEmpty() && !there)
        choices.append({chosen + QCoreApplication::translate("SoundSetup", "（未连接）"), chosen});
    return choices;
}

QString SoundSetup::soundFont() const
{
    return QSettings().value(SoundFontKey).toString();
}

void SoundSetup::setSoundFont(const QString &path)
{
    QSettings().setValue(SoundFontKey, path);
}

int SoundSetup::periodSize() const
{
    // Text that is no number reads as 0, which is not an offered size, so it ends at the default
    // too.
    const int frames = QSettings().value(PeriodSizeKey, DefaultPeriodSize).toInt();
    return offered(frames) ? frames : DefaultPeriodSize;
}

int SoundSetup::periods() const
{
    const int count = QSettings().value(PeriodsKey, DefaultPeriods).toInt();
    return count >= LeastPeriods && count <= MostPeriods ? count : DefaultPeriods;
}

bool SoundSetup::setPeriodSize(int frames)
{
    if (!offered(frames))
        return false;
    QSettings().setValue(PeriodSizeKey, frames);
    return true;
}

bool SoundSetup::setPeriods(int count)
{
    if (count < LeastPeriods || count > MostPeriods)
        return false;
    QSettings().setValue(PeriodsKey, count);
    return true;
}

bool SoundSetup::bufferAdapts() const
{
    return !BuiltinSynth::bufferPinned();
}

void SoundSetup::setBufferAdapts()
{
    // Both keys go together, since either one left behind would still pin the buffer.
    QSettings settings;
    settings.remove(PeriodSizeKey);
    settings.remove(PeriodsKey);
}

double SoundSetup::latencyMs(int periodSize, int periods)
{
    // The cast makes the whole sum floating point; whole numbers would divide to 0. For 256 frames
    // and 3 periods: 768 / 44100 * 1000 = 17.4 ms.
    return double(periodSize) * periods / SampleRate * 1000.0;
}

QString SoundSetup::latencyText(int periodSize, int periods)
{
    return QStringLiteral("%1 ms").arg(latencyMs(periodSize, periods), 0, 'f', 1);
}

int SoundSetup::startTestNote(int index, QString *error)
{
    stopTestNote();
    if (index < 0 || index >= m_outputs.size()) {
        if (error)
            *error = m_midi.errorText(MidiErrBadDeviceId);
        return MidiErrBadDeviceId;
    }
    MidiHandle handle = 0;
    int code = m_midi.open(index, &handle);
    if (code == MidiOk && handle == 0)
        code = MidiErrUnspecified;
    if (code == MidiOk)
        code = m_midi.sendShort(handle, midi::noteOn(0, TestKey, 100));
    if (code != MidiOk) {
        if (handle)
            m_midi.close(handle);
        if (error)
            *error = m_midi.errorText(code);
        return code;
    }
    m_testHandle = handle;
    return MidiOk;
}

void SoundSetup::stopTestNote()
{
    if (!m_testHandle)
        return;
    m_midi.sendShort(m_testHandle, midi::noteOff(0, TestKey));
    m_midi.close(m_testHandle);
    m_testHandle = 0;
}

SoundSetup::SynthStatus SoundSetup::probeSynth(MidiSystem &midi)
{
    MidiHandle handle = 0;
    const int code = midi.open(MidiBuiltinSynth, &handle);
    if (code == MidiOk) {
        midi.close(handle);
        return {SynthState::Ready, MidiOk, {}};
    }
    const SynthState state = code == MidiErrNoAudioOutput ? SynthState::NoOutput : SynthState::Failed;
    return {state, code, midi.errorText(code)};
}

QString SoundSetup::outputNowText(const std::optional<BuiltinSynth::OutputStatus> &status)
{
    if (!status)
        return QCoreApplication::translate("SoundSetup", "声音输出尚未启动");
    if (status->reconnecting)
        return QCoreApplication::translate("SoundSetup", "%1 服务断开了，正在重新连接…").arg(status->output);
    // Two lines: which output, then its figures.
    QString text = status->adaptive ? QCoreApplication::translate("SoundSetup", "%1（自动缓冲）").arg(status->output)
                                    : status->output;
    if (!status->file.isEmpty())
        text = QCoreApplication::translate("SoundSetup", "写入文件 %1").arg(QFileInfo(status->file).fileName());
    text += QCoreApplication::translate("SoundSetup", "\n当前延迟 %1 ms").arg(status->latencyMs, 0, 'f', 1);
    if (status->underruns >= 0)
        text += QCoreApplication::translate("SoundSetup", " · 本次欠载 %1 次").arg(status->underruns);
    return text;
}

QString SoundSetup::realtimeNotice(const std::optional<RealtimeResult> &audioThread)
{
    if (!audioThread || audioThread->kind != RealtimeResult::Normal)
        return {};
    // Debian's audio group gets its realtime limit from the JACK packages
    // (/etc/security/limits.d/audio.conf); RealtimeKit needs no setup.
    return QCoreApplication::translate(
        "SoundSetup",
        "合成器的音频线程没有得到实时优先级，电脑忙时声音可能断续。\n"
        "获得它：安装 jackd2，问到是否启用实时优先级时选“是”；再把自己加入 audio 组，然后重新登录：\n"
        "    sudo apt install jackd2\n"
        "    （已经装过的：sudo dpkg-reconfigure jackd2）\n"
        "    sudo adduser $USER audio");
}

QString SoundSetup::statusText(const SynthStatus &status)
{
    switch (status.state) {
    case SynthState::Loading:
        return QCoreApplication::translate("SoundSetup", "正在加载音色库…");
    case SynthState::Ready:
        return QCoreApplication::translate("SoundSetup", "就绪");
    case SynthState::NoOutput:
        return QCoreApplication::translate("SoundSetup", "没有声音输出：") + status.reason;
    case SynthState::Failed:
        break;
    }
    return QCoreApplication::translate("SoundSetup", "无法发声：") + status.reason;
}

}  // namespace velorin
