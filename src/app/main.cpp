// Velorin: starts the sound system (the soundfont loads in the background)
// and opens the launcher. "/open <song>.bcf" on the command line starts the
// drum machine with that song, a lone PATH.did the note editor on that song
// (the launcher hands each activity its document).
// While Velorin runs, a later start hands its arguments to it and ends.

#include "drummachine/DrumStartup.h"
#include "launcher/FileConversion.h"
#include "launcher/LeftoverSaves.h"
#include "launcher/SingleInstance.h"
#include "launcher/StartArguments.h"
#include "launcher/SoundSetup.h"
#include "launcher/window/Start.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/window/JianpuExport.h"
#include "score/Score.h"
#include "sound/MidiInput.h"
#include "sound/MidiSystem.h"
#include "core/AppPaths.h"
#include "core/FileTypes.h"
#include "core/NativeName.h"
#include "core/TerminationSignals.h"
#include "ui/KeyRepeat.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // --help, --version and a wrong option answer without a window system.
    // Names as the system gave them, also those that are no UTF-8.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << velorin::nameFromNative(QByteArray(argv[i]));
    switch (const auto early = velorin::parseStartArguments(rawArguments); early.action) {
    case velorin::StartArguments::Action::Print:
        std::fputs(early.output.toLocal8Bit().constData(), stdout);
        return 0;
    case velorin::StartArguments::Action::Fail:
        std::fputs(velorin::displayName(early.output).toLocal8Bit().constData(), stderr);
        return 1;
    case velorin::StartArguments::Action::Convert: {
        // No single-instance hand-over: a conversion runs beside a running
        // Velorin. A sheet needs fonts, so a window system, but the offscreen
        // one: conversions run on a machine without a display.
        const bool sheet = early.conversion == velorin::StartArguments::Conversion::Export &&
                           velorin::isFileOf(early.to, velorin::FileContent::Sheet);
        if (sheet)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const std::unique_ptr<QCoreApplication> app =
            sheet ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
        if (const QString problem = velorin::setUpApplication(); !problem.isEmpty())
            std::fprintf(stderr, "velorin: %s\n", problem.toLocal8Bit().constData());
        velorin::ScoreSheetOptions sheetOptions;
        sheetOptions.key = early.sheetKey;
        sheetOptions.numerator = early.sheetNumerator;
        sheetOptions.denominator = early.sheetDenominator;
        sheetOptions.part = early.sheetPart;
        const velorin::OutputFormat sheetFormat{
            velorin::FileContent::Sheet,
            [&sheetOptions](const velorin::ExportInput &input, const QString &out, QString *why) {
                const bool fromMusic = input.content == velorin::FileContent::NoteSong ||
                                       input.content == velorin::FileContent::MidiFile ||
                                       input.content == velorin::FileContent::MusicXml ||
                                       input.content == velorin::FileContent::CompressedMusicXml ||
                                       input.content == velorin::FileContent::JianpuText;
                if (!fromMusic) {
                    *why = QStringLiteral("a sheet is made from a note editor song (.did), a MIDI file, a "
                                          "MusicXML score or a jianpu text");
                    return false;
                }
                if (input.noteSong && !input.score->tempos.empty()) {
                    // A song's sheet names the tempo the editor shows, not its column's pace.
                    velorin::Score song = *input.score;
                    song.tempos.front().bpm = input.noteSong->tempo();
                    return velorin::exportScoreSheetFile(song, sheetOptions, out, why);
                }
                return velorin::exportScoreSheetFile(*input.score, sheetOptions, out, why);
            }};
        const velorin::ConversionResult result =
            early.conversion == velorin::StartArguments::Conversion::Export
                ? velorin::exportFile(early.from, early.to, {sheetFormat})
                : velorin::importFile(early.from, early.to);
        if (!result.ok) {
            std::fprintf(stderr, "velorin: %s\n", result.message.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    case velorin::StartArguments::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    velorin::endEventLoopOnTerminationSignals();
    const QString settingsProblem = velorin::setUpApplication();
    // The language the player chose, else the desktop's.
    velorin::installLanguage(velorin::startLanguage());
    // A held key strikes once in every window: the repeats are told apart
    // from the first press.
    velorin::KeyRepeat::install();
    // The raw line again (it passes the window system's options), not Qt's
    // copy, which spells names that are no UTF-8 with U+FFFD.
    const velorin::StartArguments arguments = velorin::parseStartArguments(rawArguments);
    if (arguments.action == velorin::StartArguments::Action::Fail) {
        std::fputs(arguments.output.toLocal8Bit().constData(), stderr);
        return 1;
    }

    // One program at a time, so two stages never write the same library.
    velorin::SingleInstance instance(velorin::SingleInstance::programBase());
    switch (instance.start(QDir::currentPath(), arguments.documents)) {
    case velorin::SingleInstance::Outcome::HandedOver:
        return 0;
    case velorin::SingleInstance::Outcome::NoAnswer:
        std::fputs("velorin: Velorin is already running but does not answer.\n", stderr);
        return 1;
    case velorin::SingleInstance::Outcome::Running:
        break;
    }
    // The drum machine asks for this lock again when it starts.
    velorin::holdInstanceLock();
    // Saves cut off by a kill leave temporary files; no other start of this
    // data folder can be saving while the lock is ours.
    if (instance.holdsLock())
        velorin::removeLeftoverSaves();

    const velorin::StartDocuments documents = velorin::startDocuments(arguments.documents, QDir::currentPath());

    velorin::SoundOptions options = velorin::SoundOptions::fromEnvironment();
    if (!arguments.audioFile.isEmpty())
        options.audioFile = arguments.audioFile;
    // Relative to the folder the program was started in, whichever folder is
    // current when the output opens (the drum machine changes it).
    if (!options.audioFile.isEmpty())
        options.audioFile = QDir::current().absoluteFilePath(options.audioFile);
    velorin::configureSound(options);
    velorin::midiSystem();  // begins loading the soundfont off the window thread

    velorin::Start launcher;
    launcher.show();
    // Its keys work at once: without a window manager (or with one that
    // does not focus new windows) nothing else gives it the focus.
    launcher.raise();
    launcher.activateWindow();
    QObject::connect(&instance, &velorin::SingleInstance::handedOver, &launcher,
                     [&launcher](const QString &folder, const QStringList &handed) {
                         launcher.takeHandOver(velorin::startDocuments(handed, folder));
                     });
    if (!documents.isEmpty()) {
        // Once the launcher is up; when the drum machine cannot start, its
        // message shows and the launcher remains. Any other file named opens
        // in the note editor; a name with nothing there is said.
        QTimer::singleShot(0, &launcher, [&launcher, documents] { launcher.openDocuments(documents); });
    }
    if (!settingsProblem.isEmpty()) {
        std::fprintf(stderr, "velorin: %s\n", settingsProblem.toLocal8Bit().constData());
        QTimer::singleShot(0, &launcher, [&launcher, settingsProblem] {
            launcher.prompts().message(velorin::Prompts::Icon::Warning, QStringLiteral("Velorin"), settingsProblem);
        });
    }
    // Whether the built-in synth can sound, asked once the window is up; a
    // missing sound output is explained once.
    QTimer::singleShot(0, &launcher, &velorin::Start::checkSoundOutput);
    // The chosen MIDI keyboard, when there is one, plays from the start.
    QTimer::singleShot(0, &launcher, [] {
        velorin::midiInput().start();
        velorin::SoundSetup::offerOwnPort(velorin::midiSystem());
    });
    const int rc = app.exec();
    velorin::shutdownMidiInput();
    velorin::shutdownSound();
    return rc;
}
