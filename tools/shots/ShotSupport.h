#pragma once
// What the shots programs share: their start (a private data folder,
// offscreen unless QT_QPA_PLATFORM asks for a display, the application set up
// as the program sets it up, Qt's dialogs in Chinese, the output folder from
// the command line), a MIDI system that plays nothing, and saving a window's
// grab.

#include "core/AppPaths.h"
#include "sound/MidiSystem.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace velorin::shots {

// Made before the QApplication, so the program sees its environment.
class Session {
public:
    Session()
    {
        qputenv("VELORIN_HOME", m_home.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            // The screen the suite is made for, 1600x1200 (offscreen's own is 800x600).
            const QString screen = m_home.filePath(QStringLiteral("screen.json"));
            QFile f(screen);
            if (f.open(QIODevice::WriteOnly))
                f.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1600, "height": 1200,
                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toUtf8());
        }
    }

private:
    QTemporaryDir m_home;
};

// The folder named by the first argument, made; empty (after the usage
// line) when there is none.
inline QString outputFolder(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return {};
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    return folder;
}

// A started shots program; it lives as long as main().
struct Program {
    Program(int &argc, char **argv) : app(argc, argv)
    {
        setUpApplication();
        // VELORIN_TEST_LANGUAGE=en: the English windows, as the window tests show them.
        if (qEnvironmentVariable("VELORIN_TEST_LANGUAGE") == QLatin1String("en")) {
            if (!installLanguage(Language::English))
                std::fprintf(stderr, "the English translation is not built in\n");
        } else if (!loadQtTranslations()) {
            std::fprintf(stderr, "Qt's Chinese translation is not installed (qt6-translations-l10n)\n");
        }
        folder = outputFolder(argc, argv);
    }
    Session session;  // first: the application reads the environment it sets
    QApplication app;
    QString folder;
};

// The start every shots program makes; null (after the usage line) when the
// command line names no output folder.
inline std::unique_ptr<Program> start(int &argc, char **argv)
{
    auto program = std::make_unique<Program>(argc, argv);
    if (program->folder.isEmpty())
        return nullptr;
    return program;
}

// Devices that open and take every message, named as given.
class SilentMidi final : public MidiSystem {
public:
    explicit SilentMidi(QStringList names = {QStringLiteral("Silent")}) : m_names(std::move(names)) {}
    int deviceCount() override { return int(m_names.size()); }
    int deviceName(int id, QString *name) override
    {
        *name = m_names.value(id, m_names.front());
        return MidiOk;
    }
    int open(int, MidiHandle *handle) override
    {
        *handle = 1;
        return MidiOk;
    }
    int sendShort(MidiHandle, std::uint32_t) override { return MidiOk; }
    int reset(MidiHandle) override { return MidiOk; }
    int close(MidiHandle) override { return MidiOk; }
    QString errorText(int) override { return {}; }

private:
    QStringList m_names;
};

// Lets pending paints run, then writes the window's picture.
inline bool save(QWidget &w, const QString &path)
{
    QCoreApplication::processEvents();
    return w.grab().toImage().save(path);
}

// The window with a dialog or popup over it, each where the screen has it,
// on a dark desktop: what the user sees, without needing a display.
inline QImage over(QWidget &window, const QList<QWidget *> &popups)
{
    QCoreApplication::processEvents();
    QRect all = window.geometry();
    for (const QWidget *popup : popups)
        all = all.united(popup->geometry());
    all.adjust(-12, -12, 12, 12);
    const QPixmap below = window.grab();
    const double dpr = below.devicePixelRatio();
    QImage out((QSizeF(all.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(QColor(0x30, 0x33, 0x3c));
    QPainter p(&out);
    p.drawPixmap(window.geometry().topLeft() - all.topLeft(), below);
    for (QWidget *popup : popups) {
        const QRect at = popup->geometry().translated(-all.topLeft());
        p.fillRect(at.translated(3, 4), QColor(0, 0, 0, 70));  // the desktop's drop shadow
        p.drawPixmap(at.topLeft(), popup->grab());
    }
    return out;
}

// Writes over(window, popups) and prints the path; false when it cannot.
inline bool saveOver(QWidget &window, const QList<QWidget *> &popups, const QString &path)
{
    const bool ok = over(window, popups).save(path);
    std::fprintf(ok ? stdout : stderr, ok ? "%s\n" : "cannot write %s\n", qPrintable(path));
    return ok;
}

}  // namespace velorin::shots
