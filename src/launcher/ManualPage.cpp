#include "launcher/ManualPage.h"

#include "launcher/StartArguments.h"

#include <QStringList>

namespace velorin {

namespace {

// Plain text as roff reads it: a backslash is an escape, a hyphen of an
// option must stay a hyphen (\-) for copying, and a line must not start
// with a control character.
QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-')
            out += QStringLiteral("\\-");
        else
            out += c;
    }
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// A term of the tables: what is typed literally in bold (options, /open,
// variable names), what stands for a value in italics.
QString term(const QString &text)
{
    QStringList words;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = word.indexOf(u'=');
        if (equals > 0) {
            words << QStringLiteral("\\fB%1\\fR=\\fI%2\\fR").arg(escaped(word.left(equals)), escaped(word.mid(equals + 1)));
            continue;
        }
        QString bare = word;
        bare.remove(u'[').remove(u']').remove(u',');
        const bool literal = bare.startsWith(u'-') || bare.startsWith(u'/');
        words << (literal ? QStringLiteral("\\fB%1\\fR") : QStringLiteral("\\fI%1\\fR")).arg(escaped(word));
    }
    return words.join(u' ');
}

QString entries(const std::vector<HelpEntry> &list)
{
    QString out;
    for (const HelpEntry &entry : list)
        out += QStringLiteral(".TP\n") + term(entry.term) + u'\n' + escaped(entry.text) + u'\n';
    return out;
}

struct Item {
    const char *term, *text;
};

// The files and folders the program keeps (src/core/AppPaths, the stage's
// library, the rhythm piano's settings, the practice results, the desktop entry).
const Item Files[] = {
    {"~/.local/share/Velorin/Velorin/",
     "The data folder ($XDG_DATA_HOME/Velorin/Velorin/), or $VELORIN_HOME when set: drum songs, the local home "
     "and help pages (home.html, product1.html ... product5.html)."},
    {"~/.local/share/Velorin/Velorin/musica/",
     "The stage's performance library: the list lb.tnr and one .tnr file per saved performance."},
    {"~/.local/share/Velorin/Velorin/config.dat",
     "The rhythm piano's settings: the device id, the programs of its four banks and the twelve drum-pad notes."},
    {"~/.local/share/Velorin/Velorin/practice-results.json", "The last 100 practice runs and the best per song and mode."},
    {"~/.config/Velorin/Velorin.ini",
     "The settings ($XDG_CONFIG_HOME/Velorin/Velorin.ini), or $VELORIN_HOME/Velorin/Velorin.ini."},
    {"~/.local/share/applications/velorin.desktop",
     "The menu entry, its icon and the song file types (~/.local/share/mime/packages/velorin.xml) that a "
     "program outside the package writes on its first start; an installed package provides them under "
     "/usr/share instead."},
    {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "The built-in synthesizer's default soundfont."},
};

const Item Examples[] = {
    {"velorin ~/tune.did", "Start with the note editor open on a song."},
    {"velorin /open ~/groove.bcf", "Start with the drum machine open on a drum song."},
    {"velorin --export ~/tune.did ~/tune.ogg", "Render a song as Ogg Vorbis with the built-in synthesizer."},
    {"velorin --export ~/groove.bcf groove.mid", "Write a drum song's song list as a Standard MIDI File."},
    {"velorin --export score.musicxml sheet.pdf --key G --time 3/4", "Write a score as a numbered-notation sheet in G major, 3/4 time."},
    {"velorin --export song.jianpu song.did", "Make a note editor song of a tune typed as jianpu text."},
    {"velorin --import take.mid take.did", "Import a MIDI file as a song; its drums go beside it as take.bcf."},
};

}  // namespace

QString manualPage(const QString &date)
{
    const CommandLineHelp &help = commandLineHelp();
    QString page = QStringLiteral(".TH VELORIN 1 \"%1\" \"Velorin %2\" \"User Commands\"\n")
                       .arg(escaped(date), QStringLiteral(VELORIN_VERSION));
    // Ragged right, no hyphenation: the text is full of file names and options.
    page += QStringLiteral(".ad l\n.nh\n");
    page += QStringLiteral(".SH NAME\nvelorin \\- %1\n").arg(escaped(help.summary));
    page += QStringLiteral(".SH SYNOPSIS\n");
    // Each form on lines of its own, continued under its options.
    for (const QString &usage : help.usage)
        page += QStringLiteral(".br\n.in +8n\n.ti -8n\n\\fBvelorin\\fR ") + escaped(usage) + QStringLiteral("\n.in -8n\n");
    page += QStringLiteral(".SH DESCRIPTION\n") + escaped(help.about) + u'\n';
    page += QStringLiteral(".PP\n") + escaped(help.running) + u'\n';
    page += QStringLiteral(".SH OPTIONS\n") + entries(help.options);
    page += QStringLiteral(".SH ENVIRONMENT\n") + entries(help.environment);
    page += QStringLiteral(".SH FILES\n");
    for (const Item &file : Files)
        page += QStringLiteral(".TP\n\\fI%1\\fR\n%2\n")
                    .arg(escaped(QString::fromUtf8(file.term)), escaped(QString::fromUtf8(file.text)));
    page += QStringLiteral(".SH EXAMPLES\n");
    for (const Item &example : Examples)
        page += QStringLiteral(".TP\n.B %1\n%2\n")
                    .arg(escaped(QString::fromUtf8(example.term)), escaped(QString::fromUtf8(example.text)));
    page += QStringLiteral(".SH EXIT STATUS\n0 when the program or the conversion ended well; 1 after a wrong "
                           "option, a conversion that failed (the reason on standard error, and no output file) or "
                           "when a running Velorin does not answer.\n");
    return page;
}

}  // namespace velorin
