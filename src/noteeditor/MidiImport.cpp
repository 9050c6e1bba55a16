#include "noteeditor/MidiImport.h"

#include "core/FileTypes.h"

#include "core/PlainFile.h"
#include "sound/MidiFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace velorin {

namespace {

struct Placed {
    int first = 0;
    int last = 0;
    int row = 0;
    int program = 0;
};

}  // namespace

MidiImportResult importMidi(const QByteArray &bytes, NoteSong &into)
{
    MidiImportResult result;
    MidiFileContents file;
    if (!readMidiFile(bytes, &file, &result.error))
        return result;
    if (file.notes.empty()) {
        result.error = QCoreApplication::translate("MidiImport", "这个 MIDI 文件里没有音符");
        return result;
    }

    // The eight busiest channels become tracks, in channel order.
    std::array<int, 16> counts{};
    for (const MidiFileNote &n : file.notes)
        ++counts[std::size_t(n.channel)];
    std::array<int, 16> byBusy{};
    for (int c = 0; c < 16; ++c)
        byBusy[std::size_t(c)] = c;
    std::stable_sort(byBusy.begin(), byBusy.end(),
                     [&counts](int a, int b) { return counts[std::size_t(a)] > counts[std::size_t(b)]; });
    std::array<int, 16> trackOf{};
    trackOf.fill(-1);
    std::vector<int> kept;
    int channelsDropped = 0, notesOfDroppedChannels = 0;
    for (int i = 0; i < 16; ++i) {
        const int channel = byBusy[std::size_t(i)];
        if (counts[std::size_t(channel)] == 0)
            continue;
        if (int(kept.size()) < NoteTrackCount) {
            kept.push_back(channel);
        } else {
            ++channelsDropped;
            notesOfDroppedChannels += counts[std::size_t(channel)];
        }
    }
    std::sort(kept.begin(), kept.end());
    for (std::size_t t = 0; t < kept.size(); ++t)
        trackOf[std::size_t(kept[t])] = int(t);

    const int tempo = std::clamp(int(std::lround(file.firstTempoBpm)), NoteLeastTempo, NoteGreatestTempo);
    const double columnSeconds = NoteSong::columnMs(tempo) / 1000.0;

    int pastGrid = 0, overlaps = 0;
    std::array<std::vector<Placed>, NoteTrackCount> tracks;
    for (const MidiFileNote &n : file.notes) {
        const int track = trackOf[std::size_t(n.channel)];
        if (track < 0)
            continue;
        const double first = std::round(n.start / columnSeconds);
        if (first > NoteLastColumn) {
            ++pastGrid;
            continue;
        }
        const double end = std::round(n.end / columnSeconds);
        const int firstColumn = int(first);
        const int lastColumn = int(std::clamp(end - 1, first, double(NoteLastColumn)));
        tracks[std::size_t(track)].push_back({firstColumn, lastColumn, 127 - n.key, n.program});
    }

    auto song = std::make_unique<NoteSong>();
    song->setTempo(tempo);
    for (int t = 0; t < NoteTrackCount; ++t) {
        std::vector<Placed> &notes = tracks[std::size_t(t)];
        // Notes come by start time; a note is cut where the next one starts,
        // and gone when the next starts in its own column.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            Placed &n = notes[i];
            if (i + 1 < notes.size() && notes[i + 1].first <= n.last) {
                ++overlaps;
                if (notes[i + 1].first <= n.first)
                    continue;
                n.last = notes[i + 1].first - 1;
            }
            song->drawNote(t, n.row, n.first, n.last, n.program);
        }
    }

    QStringList parts;
    if (pastGrid > 0)
        parts << QCoreApplication::translate("MidiImport", "%1 个超出第 %2 列的音符").arg(pastGrid).arg(NoteLastColumn);
    if (channelsDropped > 0)
        parts << QCoreApplication::translate("MidiImport", "第八个以后的 %1 个声道（%2 个音符）").arg(channelsDropped).arg(notesOfDroppedChannels);
    if (overlaps > 0)
        parts << QCoreApplication::translate("MidiImport", "%1 个与后一个音符重叠的音符（已截短或舍去）").arg(overlaps);
    if (!parts.isEmpty())
        result.dropped = QCoreApplication::translate("MidiImport", "导入时舍去了%1。").arg(parts.join(QCoreApplication::translate("MidiImport", "、")));

    into.assign(*song);
    result.ok = true;
    return result;
}

MidiImportResult importMidiFile(const QString &path, NoteSong &into)
{
    MidiImportResult result;
    QFile file(path);
    if (!PlainFile::openForReading(file, &result.error))
        return result;
    if (file.size() > MidiFileLargest) {
        result.error = QCoreApplication::translate("MidiImport", "文件太大，不像 MIDI 文件");
        return result;
    }
    const QByteArray bytes = file.read(MidiFileLargest + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    return importMidi(bytes, into);
}

MidiImportResult importSongFile(const QString &path, NoteSong &into, const QString &typeName)
{
    const FileType *type = fileTypeOf(typeName.isEmpty() ? path : typeName);
    // A new importer is one more case here.
    switch (type && type->imports ? type->content : FileContent::MidiFile) {
    case FileContent::MidiFile:
    default:
        return importMidiFile(path, into);
    }
}

}  // namespace velorin
