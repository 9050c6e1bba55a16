#include "ui/ExportDialogs.h"

#include "core/AppPaths.h"
#include "sound/AudioExport.h"
#include "sound/MidiSystem.h"
#include "ui/DialogLook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace velorin {

namespace {

const QString Caption = QStringLiteral("Velorin");

QString startingPath(const QString &suggestedName, const QString &suffix)
{
    const QString folder = dataFolder();
    if (suggestedName.isEmpty())
        return folder;
    return QDir(folder).filePath(QFileInfo(suggestedName).completeBaseName() + u'.' + suffix);
}

}  // namespace

Prompts::FileRequest midiExportRequest(const QString &suggestedName)
{
    Prompts::FileRequest request;
    request.forSave = true;
    request.caption = QStringLiteral("导出 MIDI 文件");
    request.filter = QStringLiteral("MIDI 文件 (*.mid *.midi)");
    request.folder = startingPath(suggestedName, QStringLiteral("mid"));
    request.defaultSuffix = QStringLiteral("mid");
    return request;
}

Prompts::FileRequest audioExportRequest(const QString &suggestedName)
{
    Prompts::FileRequest request;
    request.forSave = true;
    request.caption = QStringLiteral("导出音频文件");
    request.filter = QStringLiteral("音频文件 (*.wav *.flac *.ogg);;WAV 音频 (*.wav);;FLAC 音频 (*.flac);;Ogg Vorbis 音频 (*.ogg)");
    request.folder = startingPath(suggestedName, QStringLiteral("wav"));
    request.defaultSuffix = QStringLiteral("wav");
    return request;
}

bool exportMidiWithDialog(Prompts &prompts, const MidiTimeline &timeline, const QString &suggestedName)
{
    const QString path = prompts.chooseFile(midiExportRequest(suggestedName));
    if (path.isEmpty())
        return false;
    QString why;
    if (!writeMidiFile(timeline, path, &why)) {
        prompts.message(Prompts::Icon::Warning, Caption,
                        QStringLiteral("无法导出 MIDI 文件 %1：\n%2").arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    return true;
}

bool exportAudioWithDialog(QWidget *parent, Prompts &prompts, const MidiTimeline &timeline,
                           const QString &suggestedName)
{
    const QString path = prompts.chooseFile(audioExportRequest(suggestedName));
    if (path.isEmpty())
        return false;
    if (!isAudioExportPath(path)) {
        prompts.message(Prompts::Icon::Warning, Caption,
                        QStringLiteral("无法导出音频文件 %1：\n请用 .wav、.flac 或 .ogg 作为文件的扩展名。")
                            .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    QProgressDialog progress(QStringLiteral("正在导出音频文件 %1...").arg(QFileInfo(path).fileName()),
                             QStringLiteral("取消"), 0, 1000, parent);
    progress.setWindowTitle(Caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    DialogLook::apply(progress);
    // The render runs here, between looks at the dialog: the synth renders
    // many times faster than real time, so the dialog stays lively.
    const AudioExportResult result =
        renderAudioFile(timeline, path, SoundOptions::fromEnvironment().soundFont, [&progress](double done) {
            progress.setValue(int(done * 1000));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.close();
    if (!result.ok && !result.cancelled) {
        prompts.message(Prompts::Icon::Warning, Caption,
                        QStringLiteral("无法导出音频文件 %1：\n%2").arg(QDir::toNativeSeparators(path), result.why));
    }
    return result.ok;
}

}  // namespace velorin
