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

// What tells the two exports' save dialogs apart.
struct ExportKind {
    QString caption;        // the dialog's title; "无法" before it starts a failure
    QString filter;
    QString defaultSuffix;  // also the suggested name's
};

const ExportKind MidiExport{QStringLiteral("导出 MIDI 文件"), MidiFileFilter, QStringLiteral("mid")};
const ExportKind AudioExport{
    QStringLiteral("导出音频文件"),
    QStringLiteral("音频文件 (*.wav *.flac *.ogg);;WAV 音频 (*.wav);;FLAC 音频 (*.flac);;Ogg Vorbis 音频 (*.ogg)"),
    QStringLiteral("wav")};

// The save dialog, starting in the data folder with the suggested name.
Prompts::FileRequest exportRequest(const ExportKind &kind, const QString &suggestedName)
{
    Prompts::FileRequest request;
    request.forSave = true;
    request.caption = kind.caption;
    request.filter = kind.filter;
    request.defaultSuffix = kind.defaultSuffix;
    request.folder = dataFolder();
    if (!suggestedName.isEmpty())
        request.folder = QDir(request.folder).filePath(QFileInfo(suggestedName).completeBaseName() + u'.' +
                                                      kind.defaultSuffix);
    return request;
}

void sayExportFailed(Prompts &prompts, const ExportKind &kind, const QString &path, const QString &why)
{
    prompts.message(Prompts::Icon::Warning, Caption,
                    QStringLiteral("无法%1 %2：\n%3").arg(kind.caption, QDir::toNativeSeparators(path), why));
}

}  // namespace

bool exportMidiWithDialog(Prompts &prompts, const MidiTimeline &timeline, const QString &suggestedName)
{
    const QString path = prompts.chooseFile(exportRequest(MidiExport, suggestedName));
    if (path.isEmpty())
        return false;
    QString why;
    if (!writeMidiFile(timeline, path, &why)) {
        sayExportFailed(prompts, MidiExport, path, why);
        return false;
    }
    return true;
}

bool exportAudioWithDialog(QWidget *parent, Prompts &prompts, const MidiTimeline &timeline,
                           const QString &suggestedName)
{
    const QString path = prompts.chooseFile(exportRequest(AudioExport, suggestedName));
    if (path.isEmpty())
        return false;
    if (!isAudioExportPath(path)) {
        sayExportFailed(prompts, AudioExport, path, QStringLiteral("请用 .wav、.flac 或 .ogg 作为文件的扩展名。"));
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
    // many times faster than real time, and a modal progress dialog handles
    // its own events (Cancel, repaints) as its value is set.
    const AudioExportResult result =
        renderAudioFile(timeline, path, SoundOptions::fromEnvironment().soundFont, [&progress](double done) {
            progress.setValue(int(done * 1000));
            return !progress.wasCanceled();
        });
    progress.close();
    if (!result.ok && !result.cancelled)
        sayExportFailed(prompts, AudioExport, path, result.why);
    return result.ok;
}

}  // namespace velorin
