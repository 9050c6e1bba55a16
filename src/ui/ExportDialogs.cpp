#include "ui/ExportDialogs.h"

#include "core/AppPaths.h"
#include "core/PlainFile.h"
#include "sound/AudioExport.h"
#include "sound/MidiSystem.h"
#include "ui/DialogLook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>

namespace velorin {

namespace {

const QString Caption = QStringLiteral("Velorin");

// The texts' translation context.
struct ExportDialogs {
    Q_DECLARE_TR_FUNCTIONS(ExportDialogs)
};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// How an export ended, told by the thread that wrote it.
struct Outcome {
    bool ok = false;
    bool cancelled = false;
    QString why;
};

// What the worker thread shares with the window: the share done (0..1000)
// and the user's cancel.
struct Progress {
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
};

// What tells the exports apart; everything else is one flow.
struct ExportKind {
    QString caption;        // the dialog's title; "无法" before it starts a failure
    QString filter;
    QString defaultSuffix;  // also the suggested name's
    QString what;           // the file's kind in the final message
    QString working;        // the progress dialog's text, %1 the file's name
    bool measured = false;  // the work reports its share done
    // Refuses a chosen path before anything runs; empty when fine.
    std::function<QString(const QString &path)> refuses;
    // Runs on the worker thread: nothing of the window may be touched.
    std::function<Outcome(const MidiTimeline &, const QString &path, Progress &)> work;
    bool cancellable = true;  // else the progress dialog only moves
    // Says a failure, on the window thread; none: sayExportFailed().
    std::function<void(Prompts &, const QString &path, const QString &why)> failed = {};
};

ExportKind midiKind()
{
    return ExportKind{
        ExportDialogs::tr("导出 MIDI 文件"),
        midiFileFilter(),
        QStringLiteral("mid"),
        ExportDialogs::tr("MIDI 文件"),
        ExportDialogs::tr("正在导出 MIDI 文件 %1..."),
        false,
        [](const QString &) { return QString(); },
        [](const MidiTimeline &timeline, const QString &path, Progress &progress) {
            Outcome outcome;
            const QByteArray bytes = midiFileBytes(timeline, &outcome.why);
            if (bytes.isEmpty())
                return outcome;
            // The file is made in memory first: a cancel before the save leaves nothing.
            if (progress.cancel.load()) {
                outcome.cancelled = true;
                return outcome;
            }
            outcome.ok = PlainFile::save(path, bytes, &outcome.why);
            return outcome;
        }};
}

ExportKind audioKind(const QString &soundFont)
{
    ExportKind kind{
        ExportDialogs::tr("导出音频文件"),
        ExportDialogs::tr(
            "音频文件 (*.wav *.flac *.ogg);;WAV 音频 (*.wav);;FLAC 音频 (*.flac);;Ogg Vorbis 音频 (*.ogg)"),
        QStringLiteral("wav"),
        ExportDialogs::tr("音频文件"),
        ExportDialogs::tr("正在导出音频文件 %1..."),
        true,
        [](const QString &path) {
            return isAudioExportPath(path) ? QString()
                                           : ExportDialogs::tr("请用 .wav、.flac 或 .ogg 作为文件的扩展名。");
        },
        {}};
    kind.work = [soundFont](const MidiTimeline &timeline, const QString &path, Progress &progress) {
        const AudioExportResult result = renderAudioFile(timeline, path, soundFont, [&progress](double done) {
            progress.permille.store(int(done * 1000));
            return !progress.cancel.load();
        });
        return Outcome{result.ok, result.cancelled, result.why};
    };
    return kind;
}

void sayExportFailed(Prompts &prompts, const ExportKind &kind, const QString &path, const QString &why)
{
    prompts.message(Prompts::Icon::Warning, Caption,
                    ExportDialogs::tr("无法%1 %2：\n%3").arg(kind.caption, native(path), why));
}

// One export in flight: its worker thread, its progress dialog, and what is
// said at the end. Owned by the window it runs over, so closing the window
// cancels the work and waits for the thread.
class ExportRun final : public QObject {
public:
    ExportRun(QWidget *parent, Prompts &prompts, ExportKind kind, MidiTimeline timeline, const QString &path)
        : QObject(parent), m_parent(parent), m_prompts(prompts), m_kind(std::move(kind)),
          m_timeline(std::move(timeline)), m_path(path)
    {
        m_progress = new QProgressDialog(m_kind.working.arg(QFileInfo(path).fileName()),
                                         ExportDialogs::tr("取消"), 0, m_kind.measured ? 1000 : 0, parent);
        m_progress->setWindowTitle(Caption);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(400);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setValue(0);
        if (!m_kind.cancellable)
            m_progress->setCancelButton(nullptr);
        DialogLook::apply(*m_progress);
        connect(m_progress, &QProgressDialog::canceled, this, [this] { m_shared.cancel.store(true); });

        m_poll.setInterval(100);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (!m_progress)
                return;
            if (m_progress->wasCanceled())
                m_shared.cancel.store(true);
            else if (m_kind.measured)
                m_progress->setValue(m_shared.permille.load());
        });
        m_poll.start();

        m_thread = std::thread([this] {
            m_outcome = m_kind.work(m_timeline, m_path, m_shared);
            // The worker's last act: the window thread joins it before it reads the outcome.
            QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
        });
    }

    ~ExportRun() override
    {
        m_shared.cancel.store(true);
        if (m_thread.joinable())
            m_thread.join();
        delete m_progress;
    }

    ExportRun(const ExportRun &) = delete;
    ExportRun &operator=(const ExportRun &) = delete;

private:
    // On the window thread, once the worker is done with everything it shares.
    void finish()
    {
        m_thread.join();
        m_poll.stop();
        delete m_progress;
        if (m_outcome.ok)
            sayExported(m_parent, m_prompts, m_kind.what, m_path);
        else if (!m_outcome.cancelled && !m_shared.cancel.load() && m_kind.failed)
            m_kind.failed(m_prompts, m_path, m_outcome.why);
        else if (!m_outcome.cancelled && !m_shared.cancel.load())
            sayExportFailed(m_prompts, m_kind, m_path, m_outcome.why);
        deleteLater();
    }

    QPointer<QWidget> m_parent;
    Prompts &m_prompts;
    const ExportKind m_kind;
    const MidiTimeline m_timeline;
    const QString m_path;
    Progress m_shared;
    Outcome m_outcome;  // written by the worker, read after it finished
    QPointer<QProgressDialog> m_progress;
    QTimer m_poll;
    std::thread m_thread;
};

void exportWithDialog(QWidget *parent, Prompts &prompts, ExportKind kind, MidiTimeline timeline,
                      const QString &song)
{
    const QString path = prompts.chooseFile(exportFileRequest(kind.caption, kind.filter, kind.defaultSuffix, song));
    if (path.isEmpty())
        return;
    if (const QString refused = kind.refuses(path); !refused.isEmpty()) {
        sayExportFailed(prompts, kind, path, refused);
        return;
    }
    new ExportRun(parent, prompts, std::move(kind), std::move(timeline), path);
}

}  // namespace

Prompts::FileRequest exportFileRequest(const QString &caption, const QString &filter, const QString &suffix,
                                       const QString &song)
{
    Prompts::FileRequest request;
    request.forSave = true;
    request.caption = caption;
    request.filter = filter;
    request.defaultSuffix = suffix;
    const QFileInfo songFile(song);
    request.folder = songFile.isAbsolute() ? songFile.absolutePath() : dataFolder();
    if (!song.isEmpty())
        request.folder = QDir(request.folder).filePath(songFile.completeBaseName() + u'.' + suffix);
    return request;
}

void exportMidiWithDialog(QWidget *parent, Prompts &prompts, MidiTimeline timeline, const QString &song)
{
    exportWithDialog(parent, prompts, midiKind(), std::move(timeline), song);
}

void exportAudioWithDialog(QWidget *parent, Prompts &prompts, MidiTimeline timeline, const QString &song)
{
    exportWithDialog(parent, prompts, audioKind(SoundOptions::fromEnvironment().soundFont), std::move(timeline),
                     song);
}

void runExport(QWidget *parent, Prompts &prompts, const QString &path, const QString &what,
               std::function<bool(const QString &path, QString *why)> write,
               std::function<void(const QString &why)> failed)
{
    ExportKind kind;
    kind.what = what;
    kind.working = ExportDialogs::tr("正在导出%1 %2...").arg(what, QStringLiteral("%1"));
    kind.cancellable = false;
    kind.work = [write = std::move(write)](const MidiTimeline &, const QString &to, Progress &) {
        Outcome outcome;
        outcome.ok = write(to, &outcome.why);
        return outcome;
    };
    kind.failed = [failed = std::move(failed)](Prompts &, const QString &, const QString &why) { failed(why); };
    new ExportRun(parent, prompts, std::move(kind), MidiTimeline{}, path);
}

QMessageBox *sayExported(QWidget *parent, Prompts &prompts, const QString &what, const QString &path)
{
    const QFileInfo file(path);
    const QString text = ExportDialogs::tr("%1已导出：\n%2").arg(what, native(file.absoluteFilePath()));
    auto *box = new QMessageBox(QMessageBox::Information, Caption, text, QMessageBox::NoButton, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton *open = box->addButton(ExportDialogs::tr("打开所在文件夹"), QMessageBox::ActionRole);
    box->setDefaultButton(box->addButton(ExportDialogs::tr("确定"), QMessageBox::AcceptRole));
    const QString folder = file.absolutePath();
    Prompts *asker = &prompts;
    QObject::connect(open, &QPushButton::clicked, box, [asker, folder] {
        if (!asker->openUrl(QUrl::fromLocalFile(folder)))
            asker->message(Prompts::Icon::Warning, Caption,
                           ExportDialogs::tr("无法打开文件夹 %1。").arg(native(folder)));
    });
    DialogLook::apply(*box);
    box->open();
    return box;
}

}  // namespace velorin
