#include "sound/SoundNotice.h"

#include "core/Prompts.h"
#include "sound/MidiSystem.h"

#include <QCoreApplication>

#include <atomic>

namespace velorin::SoundNotice {

namespace {
std::atomic<bool> g_shown{false};
}  // namespace

QString caption()
{
    return QCoreApplication::translate("SoundNotice", "Velorin - 没有声音输出");
}

QString text()
{
    return QCoreApplication::translate("SoundNotice",
        "内置合成器无法开始播放：这台电脑上没有可用的声音输出。\n\n"
        "您可以：\n"
        "• 启动桌面的声音服务（PulseAudio 或 PipeWire），然后重新启动本软件；\n"
        "• 在启动窗口的“声音设置”里选择一个外部 MIDI 端口作为默认输出；\n"
        "• 用 --audio-file 文件名.wav 启动本软件，把声音写进文件。\n\n"
        "各音频驱动的原始错误见“详细信息”。");
}

bool report(Prompts &prompts, int code, const QString &driverErrors)
{
    if (code != MidiErrNoAudioOutput)
        return false;
    if (!g_shown.exchange(true))
        prompts.messageWithDetails(Prompts::Icon::Warning, caption(), text(), driverErrors);
    return true;
}

bool wasShown()
{
    return g_shown.load();
}

void resetForTests()
{
    g_shown = false;
}

}  // namespace velorin::SoundNotice
