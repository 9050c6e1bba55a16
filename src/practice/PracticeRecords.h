#pragma once
// The results of practice runs, kept per song and part in one small JSON
// file in the data folder, so the player sees the last runs and the best
// one. A song is known by its notes (PracticeSong::identity), so a moved
// or renamed file keeps its history.
//
// The file is read whole and checked before any of it is used; a damaged
// one is left as it is and nothing is saved over it in this run (the
// reason says so). Saves go through a temporary file.

#include "practice/PracticeRun.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace velorin {

struct PracticeRecord {
    QDateTime when;
    PracticeMode mode = PracticeMode::Wait;
    int speedPercent = 100;
    int firstBar = 0;  // the range played, bars from 0
    int lastBar = 0;
    RunSummary summary;
    bool operator==(const PracticeRecord &other) const;
};

class PracticeRecords {
public:
    static constexpr qint64 LargestFile = 4 * 1024 * 1024;
    // The runs kept per song and part; older ones give way (the best stays).
    static constexpr int KeptRuns = 100;

    // The store's file: practice-results.json in the data folder.
    static QString defaultPath();
    explicit PracticeRecords(QString path = defaultPath());

    // Reads the file. No file yet is an empty store. False with *why for a
    // file that cannot be read, is too big or is damaged: the store is then
    // empty and refuses to save over that file.
    bool load(QString *why = nullptr);
    // The same for the file's bytes, checked whole: false leaves the store
    // empty. bytes() is what a save writes.
    bool read(const QByteArray &bytes);
    QByteArray bytes() const { return serialise(m_songs); }
    // Adds a run of the song (a listen run is no result and is refused)
    // and saves. False with *why when nothing could be saved; the store in
    // memory is then as before.
    bool add(const PracticeSong &song, const PracticeRecord &record, QString *why = nullptr);

    // A song's runs, oldest first, and its best run in a mode: the highest
    // accuracy, then the steadier timing, then the faster speed.
    std::vector<PracticeRecord> runs(const QByteArray &identity) const;
    std::optional<PracticeRecord> best(const QByteArray &identity, PracticeMode mode) const;
    // Whether run a beats run b as a best.
    static bool better(const PracticeRecord &a, const PracticeRecord &b);

private:
    struct Song {
        QString title;
        std::vector<PracticeRecord> runs;
        std::map<int, PracticeRecord> best;  // by mode
    };
    QByteArray serialise(const std::map<QByteArray, Song> &songs) const;

    QString m_path;
    QString m_refusal;  // why saving over the file is refused, when it is
    std::map<QByteArray, Song> m_songs;
};

}  // namespace velorin
