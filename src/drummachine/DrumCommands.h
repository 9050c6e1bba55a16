#pragma once
// The drum machine's edit history: every change a user makes to the song is
// one command on the machine's QUndoStack, keeping what it changed as it was
// before and after, so undo and redo write those bytes back without running
// the edit again (a random command must not draw anew on redo).
//
// QUndoCommand lives in QtGui; the model links QtGui for the history only
// and stays free of widgets.

#include "drummachine/DrumSong.h"

#include <QStringList>
#include <QUndoCommand>

#include <vector>

namespace velorin {

// A command that knows which pattern it changed, so undo can show it.
class DrumCommand : public QUndoCommand {
public:
    // The first global step of the pattern changed, or -1 (song list).
    int patternFirst() const { return m_first; }

protected:
    DrumCommand(const QString &text, int first) : QUndoCommand(text), m_first(first) {}

private:
    int m_first;
};

// Cells of one pattern: a painted cell or stroke, a track's instrument or
// volume, or an Edit command on the whole pattern.
class CellsCommand final : public DrumCommand {
public:
    struct Change {
        int step;  // global step
        int track;
        StepCell before;
        StepCell after;
    };
    // Commands with the same non-zero mergeKey on the same pattern pushed one
    // after another become one step (a stroke, holding a volume arrow).
    CellsCommand(DrumSong &song, const QString &text, int first, std::vector<Change> changes, qint64 mergeKey = 0);

    // The cells of `first`'s pattern on the given tracks as they are now,
    // as the `before` of a change; complete() fills `after` and drops the
    // cells that did not change.
    static std::vector<Change> capture(const DrumSong &song, int first, int firstTrack, int lastTrack);
    static void complete(const DrumSong &song, std::vector<Change> &changes);

    int id() const override { return m_mergeKey ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

    const std::vector<Change> &changes() const { return m_changes; }

private:
    DrumSong &m_song;
    std::vector<Change> m_changes;
    qint64 m_mergeKey;
};

// The song list and the loop flag, with the song window's texts of its
// parts (part numbers of a loaded list with gaps are not the list's order).
struct SongListState {
    std::array<std::int16_t, DrumSongLength> list{};
    bool loop = false;
    QStringList entries;
    bool operator==(const SongListState &) const = default;
};

class SongListCommand final : public DrumCommand {
public:
    SongListCommand(DrumSong &song, const QString &text, SongListState before, SongListState after);

    void redo() override;
    void undo() override;
    const SongListState &before() const { return m_before; }
    const SongListState &after() const { return m_after; }

private:
    void write(const SongListState &state);
    DrumSong &m_song;
    SongListState m_before;
    SongListState m_after;
};

}  // namespace velorin
