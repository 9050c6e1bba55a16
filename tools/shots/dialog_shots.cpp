// Draws the dialogs the program asks through (a file dialog to open and to
// save, a Yes/No/Cancel message box, a box with details) as the user sees
// them, with Qt's translation loaded as the program loads it:
// dialog_shots OUTPUT_FOLDER. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; QT_SCALE_FACTOR=2 gives the 2x pictures.

#include "ui/DialogPrompts.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

using namespace velorin;

namespace {

QString g_out;

// Saves the dialog the prompts put up, then dismisses it.
void shootWhenShown(const char *name)
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [attempt, name] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            QTimer::singleShot(20, *attempt);
            return;
        }
        QTimer::singleShot(300, dialog, [dialog, name] {  // let it lay out and paint
            const QString path = g_out + u'/' + QString::fromLatin1(name) + QStringLiteral(".png");
            if (!dialog->grab().save(path))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            else
                std::printf("%s\n", qPrintable(path));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        });
        *attempt = nullptr;
    };
    QTimer::singleShot(0, *attempt);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    if (!loadQtTranslations())
        std::fprintf(stderr, "Qt's Chinese translation is not installed (qt6-translations-l10n)\n");
    g_out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_out);

    // A folder with a few drum songs for the file dialog to list.
    QTemporaryDir songs;
    for (const char *name : {"新的鼓曲.bcf", "Groove 1.bcf", "摇滚 8 拍.bcf"}) {
        QFile f(songs.path() + u'/' + QString::fromUtf8(name));
        f.open(QIODevice::WriteOnly);
    }
    QDir(songs.path()).mkdir(QStringLiteral("旧的"));

    DialogPrompts prompts;
    Prompts::FileRequest request;
    request.caption = QStringLiteral("打开");
    request.filter = QStringLiteral("鼓点编辑器 文件 (*.bcf)");
    request.folder = songs.path();
    shootWhenShown("file-open");
    prompts.chooseFile(request);
    request.caption = QStringLiteral("另存为");
    request.forSave = true;
    shootWhenShown("file-save");
    prompts.chooseFile(request);

    shootWhenShown("message-yes-no-cancel");
    prompts.message(Prompts::Icon::Question, QStringLiteral("鼓点编辑器"), QStringLiteral("保存到 新的鼓曲？"),
                    Prompts::Buttons(Prompts::Yes | Prompts::No | Prompts::Cancel));
    shootWhenShown("message-details");
    prompts.messageWithDetails(Prompts::Icon::Warning, QStringLiteral("声音"),
                               QStringLiteral("内置合成器找不到声音输出。"),
                               QStringLiteral("pulseaudio: Connection refused"));
    return 0;
}
