// Hostile library files through the stage window: how long the stage takes
// to open over a strange list file, to load (double click) a strange
// performance, and to delete from a huge list, and how long a key takes
// afterwards (the stage still answers). Every figure is the whole window path.

#include "core/Prompts.h"
#include "sound/MidiOut.h"
#include "sound/MidiSystem.h"
#include "stage/PerformanceLibrary.h"
#include "stage/window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

class NullMidi : public velorin::MidiSystem {
public:
    int deviceCount() override { return 1; }
    int deviceName(int, QString *name) override { *name = QStringLiteral("Null"); return 0; }
    int open(int, velorin::MidiHandle *handle) override { *handle = 1; return 0; }
    int sendShort(velorin::MidiHandle, std::uint32_t) override { return 0; }
    int reset(velorin::MidiHandle) override { return 0; }
    int close(velorin::MidiHandle) override { return 0; }
    QString errorText(int) override { return {}; }
};

struct CountingPrompts : velorin::Prompts {
    Button message(Icon, const QString &, const QString &text, Buttons, Button) override
    {
        last = text;
        ++messages;
        return Ok;
    }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return false; }
    int messages = 0;
    QString last;
};

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray repeated(const QByteArray &piece, qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

QByteArray millionNames()
{
    QByteArray out;
    for (int i = 0; i < 1000000; ++i)
        out += "name" + QByteArray::number(i) + "\r\n";
    return out;
}

// Opens the stage over folder/musica, runs action on it, then times a key.
void figure(const char *what, const QString &home, const std::function<double(velorin::Form1 &)> &action)
{
    qputenv("VELORIN_HOME", home.toUtf8());
    CountingPrompts prompts;
    const auto t0 = Clock::now();
    auto *form = new velorin::Form1(prompts, velorin::sharedMidiOut());
    form->show();
    QCoreApplication::processEvents();
    const double open = msSince(t0);
    const double acted = action ? action(*form) : 0.0;
    QWidget *pic1 = form->findChild<QWidget *>(QStringLiteral("Pic1"));
    const auto t1 = Clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    QApplication::sendEvent(pic1, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier);
    QApplication::sendEvent(pic1, &release);
    QCoreApplication::processEvents();
    const double key = msSince(t1);
    std::printf("%-40s open %8.1f ms  action %8.1f ms  key after %6.2f ms  messages %d  %s\n", what, open, acted, key,
                prompts.messages, qPrintable(prompts.last.left(60)));
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first entry double clicked, as the player loads a performance.
double loadFirst(velorin::Form1 &form)
{
    auto *list = form.findChild<QListWidget *>(QStringLiteral("MidList"));
    const auto t0 = Clock::now();
    if (list && list->count() > 0) {
        emit list->itemClicked(list->item(0));
        emit list->itemDoubleClicked(list->item(0));
    }
    QCoreApplication::processEvents();
    return msSince(t0);
}

double deleteFirst(velorin::Form1 &form)
{
    auto *list = form.findChild<QListWidget *>(QStringLiteral("MidList"));
    QWidget *del = form.findChild<QWidget *>(QStringLiteral("Image7"));
    const auto t0 = Clock::now();
    if (list && list->count() > 0)
        emit list->itemClicked(list->item(0));
    QMetaObject::invokeMethod(del, "clicked");
    QCoreApplication::processEvents();
    return msSince(t0);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NullMidi midi;
    velorin::setMidiSystem(&midi);
    QTemporaryDir temp;
    int n = 0;
    // A fresh data folder with these files in musica.
    auto library = [&](const QList<QPair<QString, QByteArray>> &files) {
        const QString home = temp.filePath(QString::number(n++));
        QDir().mkpath(home + QStringLiteral("/musica"));
        for (const auto &[name, bytes] : files)
            writeFile(home + QStringLiteral("/musica/") + name, bytes);
        return home;
    };
    const QString list = QStringLiteral("lb.tnr");
    const QByteArray one("p000000\r\n");
    const QString perf = QStringLiteral("p000000.tnr");

    figure("list: one 50 MB line", library({{list, repeated("ab", 50 << 20)}}), {});
    figure("list: 1 MB of NUL bytes", library({{list, QByteArray(1 << 20, '\0')}}), {});
    const QByteArray million = millionNames();
    figure("list: a million names", library({{list, million}}), {});
    figure("list: a million names, delete", library({{list, million}}), deleteFirst);
    figure("list: 20,001 names, delete", library({{list, million.left(million.indexOf("name20001\r\n"))}}), deleteFirst);
    figure("performance: 50 MB one line", library({{list, one}, {perf, repeated("xx12", 50 << 20)}}), loadFirst);
    figure("performance: 50 MB tokens with CR LF", library({{list, one}, {perf, repeated("12\r\n", 50 << 20)}}), loadFirst);
    figure("performance: 1 MB of NUL bytes", library({{list, one}, {perf, QByteArray(1 << 20, '\0')}}), loadFirst);
    figure("performance: 200 KB one line", library({{list, one}, {perf, repeated("xx12", 200 << 10) + "\r\n"}}), loadFirst);
    figure("performance: 512 KB one line (the limit)",
           library({{list, one}, {perf, repeated("xx12", velorin::PerformanceLibrary::MaxPerformanceBytes).left(velorin::PerformanceLibrary::MaxPerformanceBytes - 2) + "\r\n"}}), loadFirst);
    velorin::setMidiSystem(nullptr);
    return 0;
}
