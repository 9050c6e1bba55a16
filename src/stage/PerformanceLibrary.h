#pragma once
// The library of saved performances: the folder "musica" with the list file
// "lb.tnr" (one name per line) and one "<name>.tnr" per performance holding
// its recording text, lines ending in CR LF. It also holds the state of the
// library list MidList and its labels, so the window only draws them.
//
// Files are written as UTF-8, always through a temporary file renamed over
// the old one. They are read as UTF-8, line by line falling back to GBK
// where a line is not valid UTF-8, so libraries written by older Chinese
// Windows programs still load and a list holding both kinds reads right.
// List lines are kept as read: rewriting the list never changes a name's bytes.
//
// A kill at any moment of a save or a delete leaves a library whose every
// listed name loads: a save writes the performance before the list names it,
// a delete rewrites the list before it removes the file. A performance file
// that a killed save left unlisted is newer than the list; load() lists it again.
//
// Reading is bounded: a list or performance beyond the limits below is
// refused with a message and left as it is.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

namespace velorin {

class PerformanceLibrary {
    Q_DECLARE_TR_FUNCTIONS(PerformanceLibrary)
public:
    static constexpr int ListInstrument = 127;  // what the delete button leaves selected in List1

    // Beyond these a file is not a library's: a name longer than a file name
    // allows never names a performance, and hours of playing are a few
    // hundred kilobytes of tokens.
    static constexpr qint64 MaxListBytes = 2 * 1024 * 1024;
    static constexpr int MaxListNames = 50'000;
    static constexpr int MaxNameLineBytes = 1024;
    static constexpr qint64 MaxPerformanceBytes = 512 * 1024;

    // folder is the library folder itself; the stage passes defaultFolder().
    explicit PerformanceLibrary(QString folder);
    // "musica" inside the data folder.
    static QString defaultFolder();
    const QString &folder() const { return m_folder; }
    QString listFilePath() const;
    QString performancePath(const QString &listName) const;

    // --- load ---
    // At window load: creates a missing folder or list file, then reads the
    // list into entries() and lists again what a killed save left unlisted.
    // Returns a message for the window to show (caption "Velorin") when it
    // failed or listed something again, else empty. Label53 shows the count
    // afterwards. A list that cannot be read or is refused leaves the library
    // closed: saves and deletes then say so and touch no file.
    QString load();

    // --- MidList ---
    // The names in list order: the window fills MidList with these.
    const QStringList &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    // Selected row of MidList, -1 for none; the window mirrors it.
    int selected() const { return m_selected; }
    // A click on MidList row i, or a selection from code: sets Label52, Label38, Label53.
    void select(int index);

    // Texts of the labels the window shows.
    const QString &Label52() const { return m_label52; }  // selected position, "0" at first
    const QString &Label53() const { return m_label53; }  // number of entries
    const QString &Label38() const { return m_label38; }  // selected name (hidden)

    // --- store ---
    struct SaveResult {
        bool stored = false;
        QString message;  // non-empty: show it (caption "Velorin")
    };
    // The save button's part after the time stamp: stores recording under
    // name + stamp when both recording and name are non-empty, else does
    // nothing and says nothing. Rejected names and write failures write
    // nothing and return a message. Always sets Label53. The window calls
    // Recorder::save, which calls this.
    SaveResult save(const QString &recording, const QString &name, const QString &stamp);
    // Appends the line name + stamp to the list file, adds it to entries()
    // and appends recording as one line to its performance file.
    SaveResult Cunpan(const QString &recording, const QString &name, const QString &stamp);

    // Why a typed name cannot become a file name, or empty when it can.
    static QString nameProblem(const QString &fullName);

    // --- load a performance (double click on MidList) ---
    struct LoadResult {
        QString text;     // the new recording text: Recorder::loadText(text)
        QString message;  // non-empty: show it (caption "Velorin")
    };
    // The whole performance file of the selected entry, line breaks
    // included; empty text when nothing is selected or the file is missing.
    LoadResult Duqu() const;

    // --- delete (删除所选, Image7) ---
    struct DeleteResult {
        // Always true: the window selects List1 entry ListInstrument (program
        // 127 on channel 0 and its name shown), as after every delete.
        bool selectLastInstrument = true;
        QString message;  // non-empty when the list file could not be rewritten
    };
    // Deletes the selected performance and its file, rewrites the list file
    // from the remaining entries and leaves the last entry selected. The
    // window refills MidList from entries(), selects selected() and shows the labels.
    DeleteResult deleteSelected();

    // --- file text, public for tests and fuzzing ---
    // Decodes one line: UTF-8 when valid, else GBK.
    static QString decodeLine(const QByteArray &bytes);
    // Decodes a file: each CR LF separated piece as decodeLine, separators kept.
    static QString decodeText(const QByteArray &bytes);
    // The names of a list file's text: every non-empty line, the last one too
    // even without a closing CR LF.
    static QStringList parseList(const QByteArray &bytes);
    // The same lines as their bytes, without the line break.
    static QList<QByteArray> splitList(const QByteArray &bytes);
    // Whether bytes are valid UTF-8 throughout (a sequence cut off at the end is not).
    static bool isUtf8(const QByteArray &bytes);

    // Called with a short description before each file operation of load,
    // save and delete; tests stop the process there to see what a kill leaves.
    void setFileStepHook(std::function<void(const char *step)> hook) { m_stepHook = std::move(hook); }

private:
    // Writes bytes to path through a temporary file; returns an error text or empty.
    QString writeAtomically(const QString &path, const QByteArray &bytes) const;
    // Reads a regular file of at most limit bytes whole; false with a
    // message part when it cannot be opened or is beyond the limit.
    bool readBounded(const QString &path, qint64 limit, QByteArray *bytes, QString *error) const;
    // Reads the list file into m_entries and m_lines; empty or a message.
    QString readList();
    // Lists performance files newer than the list that no line names, by
    // appending them to list (the list file's bytes); empty or a message.
    QString relistUnlisted(QByteArray list);
    void step(const char *what) const
    {
        if (m_stepHook)
            m_stepHook(what);
    }

    QString m_folder;
    QStringList m_entries;
    QList<QByteArray> m_lines;  // each entry's list line as read
    QString m_closed;           // non-empty: why the list may not be written
    std::function<void(const char *)> m_stepHook;
    int m_selected = -1;
    QString m_label52 = QStringLiteral("0");
    QString m_label53 = QStringLiteral("0");
    QString m_label38;
};

}  // namespace velorin
