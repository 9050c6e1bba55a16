#include "launcher/StartArguments.h"

#include "noteeditor/ScoreSheet.h"

#include "core/FileTypes.h"
#include "core/NativeName.h"
#include "drummachine/DrumStartup.h"
#include "noteeditor/NoteDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velorin {

namespace {

const QString AudioFileOption = QStringLiteral("--audio-file");
const QString ExportOption = QStringLiteral("--export");
const QString ImportOption = QStringLiteral("--import");

// The window system's own options, which QApplication takes off the line
// (with one dash or two): the line is checked before the window system
// starts, so these must pass. Returns how many arguments the option at i
// takes (1 or 2), or 0 when it is not one of them.
int windowSystemOption(const QStringList &arguments, int i)
{
    QString name = arguments[i];
    // Drops one of two dashes, so "--style" is looked up as "-style" and one list serves both
    // spellings.
    if (name.startsWith(QStringLiteral("--")))
        name.remove(0, 1);
    static const QStringList withValue = {
        QStringLiteral("-platform"),     QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"),       QStringLiteral("-qwindowgeometry"),    QStringLiteral("-geometry"),
        QStringLiteral("-qwindowtitle"), QStringLiteral("-title"),              QStringLiteral("-qwindowicon"),
        QStringLiteral("-icon"),         QStringLiteral("-session"),            QStringLiteral("-display"),
        QStringLiteral("-name"),         QStringLiteral("-style"),              QStringLiteral("-stylesheet"),
        QStringLiteral("-visual"),
    };
    static const QStringList alone = {
        QStringLiteral("-reverse"), QStringLiteral("-testability"), QStringLiteral("-widgetcount"),
        QStringLiteral("-nograb"),  QStringLiteral("-dograb"),      QStringLiteral("-sync"),
    };
    if (alone.contains(name) || name.startsWith(QStringLiteral("-qmljsdebugger=")))
        return 1;
    for (const QString &option : withValue) {
        // With its value missing at the end of the line the option counts as 1, so the caller
        // never steps past the list. The whole name or the name plus '=' must match, which keeps
        // "-platformtheme" from passing as "-platform" with a value.
        if (name == option)
            return i + 1 < arguments.size() ? 2 : 1;
        if (name.startsWith(option + u'='))
            return 1;
    }
    return 0;
}

// Builds a fresh result, so documents and file names gathered before the mistake do not travel
// with the failure.
StartArguments fail(const QString &what)
{
    StartArguments result;
    result.action = StartArguments::Action::Fail;
    result.output = QStringLiteral("velorin: ") + what + QStringLiteral("\nTry 'velorin --help' for the options.\n");
    return result;
}

}  // namespace

StartArguments parseStartArguments(const QStringList &arguments)
{
    StartArguments result;
    QString error;
    bool help = false, version = false, optionsEnded = false, converting = false, sheetChoice = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (optionsEnded || arg == QStringLiteral("-") || !arg.startsWith(u'-')) {
            result.documents << arg;
        } else if (arg == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help") || arg == QStringLiteral("-?")) {
            help = true;
        } else if (arg == QStringLiteral("-v") || arg == QStringLiteral("--version")) {
            version = true;
        } else if (arg == AudioFileOption) {
            if (i + 1 < arguments.size())
                result.audioFile = arguments[++i];
            else if (error.isEmpty())
                error = QStringLiteral("--audio-file needs a file name (--audio-file PATH).");
        } else if (arg == ExportOption || arg == ImportOption) {
            if (converting && error.isEmpty())
                error = QStringLiteral("give one --export or --import at a time.");
            converting = true;
            result.conversion = arg == ExportOption ? StartArguments::Conversion::Export : StartArguments::Conversion::Import;
            if (i + 2 < arguments.size()) {
                result.from = arguments[++i];
                result.to = arguments[++i];
            } else if (error.isEmpty()) {
                error = QStringLiteral("%1 needs two file names (%1 IN OUT).").arg(arg);
                i = int(arguments.size());
            }
        } else if (arg == QStringLiteral("--key") || arg == QStringLiteral("--time") || arg == QStringLiteral("--part")) {
            sheetChoice = true;
            const QString value = i + 1 < arguments.size() ? arguments[++i] : QString();
            bool fits = false;
            if (arg == QStringLiteral("--key")) {
                result.sheetKey = parseSheetKey(value);
                fits = result.sheetKey >= 0;
            } else if (arg == QStringLiteral("--time")) {
                fits = parseSheetTime(value, &result.sheetNumerator, &result.sheetDenominator);
            } else {
                const int part = value.toInt(&fits);
                fits = fits && part >= 1;
                result.sheetPart = part - 1;
            }
            if (!fits && error.isEmpty())
                error = QCoreApplication::translate("StartArguments", "%1 '%2' is no %3.")
                            .arg(arg, value,
                                 arg == QStringLiteral("--key")    ? QStringLiteral("key (such as G, Bb, F#m)")
                                 : arg == QStringLiteral("--time") ? QStringLiteral("meter (such as 3/4)")
                                                                   : QStringLiteral("part number (1, 2, ...)"));
        } else if (const int taken = windowSystemOption(arguments, i)) {
            i += taken - 1;
        } else if (arg.startsWith(AudioFileOption + u'=')) {
            result.audioFile = arg.mid(AudioFileOption.size() + 1);
            if (result.audioFile.isEmpty() && error.isEmpty())
                error = QStringLiteral("--audio-file needs a file name (--audio-file PATH).");
        } else if (error.isEmpty()) {
            error = QStringLiteral("unknown option '%1'.").arg(arg);
        }
    }
    if (help) {
        StartArguments printed;
        printed.action = StartArguments::Action::Print;
        printed.output = helpText();
        return printed;
    }
    if (version) {
        StartArguments printed;
        printed.action = StartArguments::Action::Print;
        printed.output = versionText() + u'\n';
        return printed;
    }
    if (!error.isEmpty())
        return fail(error);
    if (converting) {
        if (!result.documents.isEmpty() || !result.audioFile.isEmpty())
            return fail(QStringLiteral("--export and --import take no other files or options."));
        result.action = StartArguments::Action::Convert;
    }
    if (sheetChoice && (!converting || result.conversion != StartArguments::Conversion::Export ||
                        !isFileOf(result.to, FileContent::Sheet)))
        return fail(QCoreApplication::translate("StartArguments",
                                                "--key, --time and --part go with --export IN OUT.pdf|.svg|.png."));
    return result;
}

StartDocuments startDocuments(const QStringList &documents, const QString &workingFolder)
{
    StartDocuments result;
    // The drum machine's own form, "/open PATH.bcf", read here only.
    const QString song = drumCommandLinePath(documents.join(u' '));
    if (!song.isEmpty())
        result.drumSong = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(song));
    if (song.isEmpty() && !documents.isEmpty()) {
        // Resolved against the starting process's folder, which for a
        // handed-over line is not this one's. Whatever is there goes to the
        // note editor, whose reader says why it cannot open what it cannot.
        const QString path =
            QDir::cleanPath(QDir(workingFolder).absoluteFilePath(NoteDocument::commandLinePath(documents)));
        if (!nameExists(path)) {
            result.missing = path;
        } else if (activityFor(path) == FileActivity::DrumMachine) {
            // A drum song named alone (a double click in a file manager):
            // the drum machine, as its own "/open" form does.
            result.drumSong = path;
        } else if (activityFor(path) == FileActivity::JianpuText) {
            result.jianpuText = path;  // typed as text, where it can be edited
        } else {
            result.noteSong = path;
        }
    }
    return result;
}

QString missingDocumentText(const QString &path)
{
    return QCoreApplication::translate("StartArguments", "找不到要打开的文件 %1，没有打开任何文件。")
        .arg(displayName(QDir::toNativeSeparators(path)));
}

QString versionText()
{
    // The two parts are joined by the compiler, so VELORIN_VERSION has to be defined as a quoted
    // string literal.
    return QStringLiteral("Velorin " VELORIN_VERSION);
}

const CommandLineHelp &commandLineHelp()
{
    static const CommandLineHelp help{
        {
            QStringLiteral("[OPTIONS] [[/open] PATH.bcf | PATH.did | PATH.mid | PATH.jianpu]"),
            QStringLiteral("--export SONG.did|TUNE.jianpu|DRUMS.bcf|PERFORMANCE.tnr OUT"),
            QStringLiteral("--export SONG.did|TUNE.jianpu|FILE.mid|SCORE.musicxml OUT.pdf|.svg|.png "
                           "[--key G] [--time 3/4] [--part N]"),
            QStringLiteral("--import FILE.mid|SCORE.musicxml|TUNE.jianpu OUT.did"),
        },
        QStringLiteral("a music suite for players who do not read staff notation"),
        QStringLiteral("Velorin, a music suite: a performance stage, a note editor, a drum machine, a rhythm "
                       "piano and a music game, reached from one launcher."),
        {
            {QStringLiteral("--audio-file PATH"),
             QStringLiteral("The built-in synthesizer writes its sound to a WAV file (16-bit stereo, 44.1 kHz), "
                            "paced in real time, instead of playing it.")},
            {QStringLiteral("[/open] PATH.bcf"), QStringLiteral("Start with the drum machine open on that drum song.")},
            {QStringLiteral("PATH.did, PATH.mid"), QStringLiteral("Start with the note editor open on that song.")},
            {QStringLiteral("PATH.jianpu"), QStringLiteral("Start with the jianpu text window open on that tune.")},
            {QStringLiteral("--export IN OUT"),
             QStringLiteral("Write IN (a song .did, a jianpu text .jianpu, a drum song .bcf or a saved "
                            "performance .tnr) as OUT without opening a window, in the format OUT's extension "
                            "names: .mid (a Standard MIDI File), or .wav, .flac, .ogg (rendered by the built-in "
                            "synthesizer); a song also as a numbered-notation sheet: .pdf, .svg, .png, as a "
                            "MusicXML score: .musicxml, or as a jianpu text: .jianpu; a jianpu text also as a "
                            "song: .did. A MIDI file (.mid) or a MusicXML score (.musicxml, .xml, .mxl) as IN "
                            "makes a sheet, a .musicxml or a .jianpu.")},
            {QStringLiteral("--key K, --time N/D, --part N"),
             QStringLiteral("With --export to a sheet: write it in the key K (G, Bb, F#; a minor key as its "
                            "relative major), in N/D time, or only its N-th part.")},
            {QStringLiteral("--import IN OUT"),
             QStringLiteral("Make the song OUT (.did) from the MIDI file, MusicXML score or jianpu text "
                            "(.jianpu) IN; its drums go beside OUT as a drum song (.bcf).")},
            {QStringLiteral("-h, --help"), QStringLiteral("Show this help and end.")},
            {QStringLiteral("-v, --version"), QStringLiteral("Show the version and end.")},
        },
        {
            {QStringLiteral("VELORIN_AUDIO_FILE=PATH"), QStringLiteral("As --audio-file.")},
            {QStringLiteral("VELORIN_MIDI_TRACE=PATH"),
             QStringLiteral("Append one line per MIDI event on any device to PATH: <microseconds since start> "
                            "<device id> 0x<message as 8 hex digits>, or open, reset, close in place of the "
                            "message.")},
            {QStringLiteral("VELORIN_SOUNDFONT=PATH"),
             QStringLiteral("Another .sf2/.sf3 soundfont for the built-in synthesizer (default "
                            "/usr/share/sounds/sf2/FluidR3_GM.sf2).")},
            {QStringLiteral("VELORIN_HOME=DIR"), QStringLiteral("Keep all of the program's files and settings in DIR.")},
        },
        QStringLiteral("While Velorin runs, starting it again brings its window forward and hands the arguments "
                       "(such as /open PATH.bcf) to it; the second start then ends."),
    };
    return help;
}

namespace {

// `text` broken into lines of at most `width` columns, the first starting
// at column `at` (already filled by the caller), the others indented by `indent`.
QString wrapped(const QString &text, int width, int at, int indent)
{
    QString out;
    int column = at;
    bool lineEmpty = true;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lineEmpty && column + 1 + word.size() > width) {
            out += u'\n' + QString(indent, u' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += u' ';
            ++column;
        }
        out += word;
        column += int(word.size());
        lineEmpty = false;
    }
    return out + u'\n';
}

// A two-column table: terms wider than their column stand on a line of their own.
QString table(const std::vector<HelpEntry> &entries, int column)
{
    QString out;
    for (const HelpEntry &entry : entries) {
        QString line = QStringLiteral("  ") + entry.term;
        if (line.size() + 2 > column)
            line += u'\n' + QString(column, u' ');
        else
            line += QString(column - line.size(), u' ');
        out += line + wrapped(entry.text, 80, column, column);
    }
    return out;
}

}  // namespace

QString helpText()
{
    const CommandLineHelp &help = commandLineHelp();
    QString text;
    for (int i = 0; i < help.usage.size(); ++i) {
        const QString lead = i == 0 ? QStringLiteral("Usage: velorin ") : QStringLiteral("       velorin ");
        text += lead + wrapped(help.usage[i], 80, int(lead.size()), 24);
    }
    text += u'\n' + wrapped(help.about, 80, 0, 0) + QStringLiteral("\nOptions:\n") + table(help.options, 22)
        + QStringLiteral("\nEnvironment:\n") + table(help.environment, 27) + u'\n' + wrapped(help.running, 80, 0, 0);
    return text;
}

}  // namespace velorin
