#pragma once
// Busy note editor songs for the benchmarks and the screenshots, one filler
// each, so a figure and a picture are made of the same songs.

#include "noteeditor/NoteSong.h"

namespace velorin::busy {

// A new note on every column of every track: the most notes a song can hold.
inline void everyColumn(NoteSong &song)
{
    for (int t = 0; t < NoteTrackCount; ++t)
        for (int c = 0; c <= NoteLastColumn; ++c)
            song.setCell(c, t, 55 + (c * 7 + t * 3) % 25, t);
}

// Every track plays all the way: notes of one to four columns, each track
// in its own register, the instrument changing every 64 columns (or every
// note on `program` when one is given), on the first `tracks` tracks.
inline void fullTracks(NoteSong &song, int program = -1, int tracks = NoteTrackCount)
{
    for (int t = 0; t < tracks; ++t) {
        int column = 0, i = 0;
        while (column <= NoteLastColumn) {
            const int length = 1 + (i * 7 + t) % 4;
            const int key = 36 + t * 6 + (i * 5) % 12;
            song.drawNote(t, 127 - key, column, column + length - 1,
                          program >= 0 ? program : (t * 8 + column / 64) % 128);
            column += length;
            ++i;
        }
    }
}

// A tune on every track: notes of one to twelve columns with staggered
// starts (every track ties over beats somewhere) and now and then a rest.
inline void tiedTune(NoteSong &song)
{
    const int lengths[] = {2, 2, 4, 6, 2, 8, 3, 1, 4, 12};
    for (int t = 0; t < NoteTrackCount; ++t) {
        int c = t;
        for (int i = 0; c <= NoteLastColumn; ++i) {
            const int length = lengths[(i + t) % 10];
            if ((i + t) % 7 != 3)
                song.drawNote(t, 50 + (i * 5 + t * 2) % 30, c, c + length - 1, t);
            c += length;
        }
    }
}

// Every track in use over the first `columns` columns: melody,
// counter-melody, chords and bass.
inline void parts(NoteSong &song, int columns)
{
    for (int t = 0; t < NoteTrackCount; ++t)
        for (int c = 0; c < columns; c += 2 + (t % 3)) {
            const int row = 56 + ((c * (t + 3) / 2 + t * 3) % 23);
            song.drawNote(t, row, c, c + (t % 3), t * 8);
        }
}

// A songbook tune typed as jianpu text: four-bar lines of quarters,
// eighths, dotted notes, a triplet and a tie, each with its line of words.
inline QString jianpuTune(int bars)
{
    static const char *const lines[] = {
        "5 q3 q5 1' - | 6 q1' q6 5 - | 5 q1 q2 3 q2 q1 | 2 - - - |",
        "5 q3 q5 1'. q7 | 6 1' 5 - | 5 q2 q3 4. q7, | 1 - - - |",
        "3[ q1 q2 q3 ] 4 5 6 | 5 - 3 ~ 3 | #4 s5 s6 q5 b7 6 | 5 - - - |",
    };
    static const char *const words[] = {
        "L: 长亭_外 古道_边 芳草_碧连_天",
        "L: 晚风_拂柳 笛声残 夕阳_山外 山",
        "L: 天 之 涯 地 之 角 知 交 半 零 落",
    };
    QString text = QStringLiteral("title=二百小节\n1=F 4/4 4=88\n");
    for (int line = 0; line < bars / 4; ++line)
        text += QString::fromUtf8(lines[line % 3]) + QLatin1Char('\n') + QString::fromUtf8(words[line % 3]) + QLatin1Char('\n');
    return text;
}

}  // namespace velorin::busy
