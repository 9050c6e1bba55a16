// Velorin: starts the sound system (the soundfont loads in the background)
// and opens the launcher. "/open <song>.bcf" on the command line starts the
// drum machine with that song.

#include "drummachine/DrumStartup.h"
#include "launcher/window/Start.h"
#include "noteeditor/NoteCommandLine.h"
#include "sound/MidiSystem.h"
#include "core/AppPaths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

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
    parser.addPositionalArgument(QStringLiteral("args"),
                                 QStringLiteral("Document to open, e.g. /open song.bcf for a drum song."),
                                 QStringLiteral("[args...]"));
    parser.process(app);

    // The first running instance holds the lock; a second one may still
    // show the launcher but not the drum machine.
    velorin::holdInstanceLock();

    // The arguments joined are the command line the activities read. A drum
    // song's path is made absolute here: the drum window changes the current
    // folder before it reads the line.
    QString commandLine = parser.positionalArguments().join(u' ');
    const QString songPath = velorin::drumCommandLinePath(commandLine);
    if (!songPath.isEmpty())
        commandLine = QStringLiteral("/open ") + QDir::current().absoluteFilePath(songPath);
    velorin::setDrumCommandLine(commandLine);
    // "velorin PATH.did" opens the note editor on that song.
    const bool noteSong = velorin::takeNoteEditorArguments(parser.positionalArguments());

    velorin::SoundOptions options = velorin::SoundOptions::fromEnvironment();
    if (parser.isSet(audioFile))
        options.audioFile = parser.value(audioFile);
    velorin::configureSound(options);
    velorin::midiSystem();  // begins loading the soundfont off the window thread

    velorin::Start launcher;
    launcher.show();
    if (!songPath.isEmpty()) {
        // Once the launcher is up; when the drum machine cannot start, its
        // message shows and the launcher remains.
        QTimer::singleShot(0, &launcher, &velorin::Start::openDrumMachine);
    }
    if (noteSong)
        QTimer::singleShot(0, &launcher, &velorin::Start::openNoteEditor);
    // Whether the built-in synth can sound, asked once the window is up; a
    // missing sound output is explained once.
    QTimer::singleShot(0, &launcher, &velorin::Start::checkSoundOutput);
    const int rc = app.exec();
    velorin::shutdownSound();
    return rc;
}
