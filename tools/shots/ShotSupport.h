#pragma once
// What the shots programs share: a private data folder, offscreen unless
// QT_QPA_PLATFORM asks for a display, the output folder from the command
// line, a MIDI system that plays nothing, and saving a window's grab.

#include "core/AppPaths.h"
#include "sound/MidiSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

namespace velorin::shots {

// Made before the QApplication, so the program sees its environment.
class Session {
public:
    Session()
    {
        qputenv("VELORIN_HOME", m_home.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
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

}  // namespace velorin::shots
