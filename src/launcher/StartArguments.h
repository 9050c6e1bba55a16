#pragma once
// The program's command line: the options, --help and --version, and the
// arguments that name what to open. A later start hands its document
// arguments to the running program, which reads them the same way.

#include <QString>
#include <QStringList>

#include <vector>

namespace velorin {

struct StartArguments {
    enum class Action {
        Run,    // start (or hand the documents to the running program)
        Print,  // print `output` and end successfully (--help, --version)
        Fail,   // print `output` as an error and end
        Convert,  // --export or --import: convert `from` into `to` and end
    };
    Action action = Action::Run;
    QString output;
    QString audioFile;      // --audio-file PATH
    QStringList documents;  // the arguments that are not options, in order
    enum class Conversion { Export, Import };
    Conversion conversion = Conversion::Export;
    QString from, to;  // --export IN OUT, --import IN OUT
    // A sheet's choices (--key G, --time 3/4, --part N), with --export to a
    // sheet only: the key's tonic (-1: the file's), the meter (0: the
    // file's) and the part (0-based, -1: all).
    int sheetKey = -1;
    int sheetNumerator = 0, sheetDenominator = 0;
    int sheetPart = -1;
};

// arguments[0] is the program. Options: --audio-file PATH (or
// --audio-file=PATH), --export IN OUT [--key K] [--time N/D] [--part N],
// --import IN OUT (alone on the line but for the window system's options), -h/--help, -v/--version; "--" ends
// the options. The
// window system's own options (-platform NAME, -style NAME...) pass, so the
// raw line can be checked before the window system starts: a wrong option
// then ends the program with its message even where no display is. Help and
// version win over everything else on the line.
StartArguments parseStartArguments(const QStringList &arguments);

// What document arguments ask the activities to open: "/open PATH.bcf" or a
// drum song's path (.bcf) the drum machine, anything else (a .did song, a
// .mid file) the note editor.
// Paths are made absolute here: the drum window changes the current folder
// as it starts, and a handed-over line comes from another process's folder.
struct StartDocuments {
    // The absolute path of "/open PATH.bcf" or of a drum song named alone, else empty.
    QString drumSong;
    // The absolute path of anything else the arguments name that is there,
    // for the note editor (it reads any file it is given); else empty.
    QString noteSong;
    // The absolute path of a jianpu text named alone, for the window that types it.
    QString jianpuText;
    // What the arguments name when nothing is there: said, nothing opens.
    QString missing;
    bool isEmpty() const
    {
        return drumSong.isEmpty() && noteSong.isEmpty() && jianpuText.isEmpty() && missing.isEmpty();
    }
};
// The message for StartDocuments::missing.
QString missingDocumentText(const QString &path);
StartDocuments startDocuments(const QStringList &documents, const QString &workingFolder);

QString versionText();  // "Velorin 0.1"

// The command line as --help and the manual page describe it. One table
// for both, so that the two never disagree.
struct HelpEntry {
    QString term;  // as typed: "--audio-file PATH", "VELORIN_HOME=DIR"
    QString text;  // what it does, one paragraph
};
struct CommandLineHelp {
    QStringList usage;  // each form of the line, after "velorin "
    QString summary;    // what the program is, in a line
    QString about;      // a paragraph on what it holds
    std::vector<HelpEntry> options, environment;
    QString running;    // what a second start does
};
const CommandLineHelp &commandLineHelp();
// commandLineHelp() laid out for a terminal of 80 columns.
QString helpText();

}  // namespace velorin
