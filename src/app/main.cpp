// Velorin: starts the sound system (the soundfont loads in the background)
// and opens the launcher.

#include "launcher/start.h"
#include "sound/MidiSystem.h"
#include "ui/AppPaths.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velorin::setUpApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velorin music suite"));
    parser.addHelpOption();
    QCommandLineOption audioFile(QStringLiteral("audio-file"),
                                 QStringLiteral("Write the built-in synthesizer's sound to a WAV file."),
                                 QStringLiteral("path"));
    parser.addOption(audioFile);
    parser.addPositionalArgument(QStringLiteral("args"), QStringLiteral("Document to open."), QStringLiteral("[args...]"));
    parser.process(app);

    velorin::SoundOptions options = velorin::SoundOptions::fromEnvironment();
    if (parser.isSet(audioFile))
        options.audioFile = parser.value(audioFile);
    velorin::configureSound(options);
    velorin::midiSystem();  // begins loading the soundfont off the window thread

    velorin::start launcher;
    launcher.show();
    const int rc = app.exec();
    velorin::shutdownSound();
    return rc;
}
