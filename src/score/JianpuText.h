#pragma once
// The jianpu text form (.jianpu): numbered notation typed as whitespace-
// separated words, with headers, bar lines, repeats and their endings,
// chords, triplets, ties, parts and lyric lines; the README documents it. The reader turns a text into a
// score and reports every problem at its place in the text, so an editor
// can underline it; the writer turns a score back into text that reads to
// the same music.

#include "score/Score.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace velorin {

// A place in the text: a line (from 1), a column (from 1) and a length, in
// QString characters, and the same place as an offset from the start of
// the text, which is what a text cursor takes.
struct JianpuSpot {
    int line = 0;
    int column = 0;
    int length = 0;
    int offset = 0;
    bool operator==(const JianpuSpot &) const = default;
};

struct JianpuIssue {
    enum class Kind { Error, Warning };
    Kind kind = Kind::Error;
    JianpuSpot spot;
    QString message;  // in the program's words, translated
};

struct JianpuReading {
    // The music as far as it could be read: an error's word is left out,
    // everything around it is kept, so a half-typed tune still shows.
    Score score;
    std::vector<JianpuIssue> issues;  // in text order
    // Where each note of each part was typed (voice 0 of part i, note j).
    std::vector<std::vector<JianpuSpot>> noteSpots;
    bool hasErrors() const;
    // "第3行第5列：..." of the first error, empty when there is none.
    QString firstError() const;
};

JianpuReading readJianpuText(const QString &text);

// The largest .jianpu file read: a songbook page is a few kilobytes.
inline constexpr qint64 JianpuTextLargest = 4 * 1024 * 1024;

// A .jianpu file (UTF-8, a byte-order mark allowed): refused with the
// first error's text and the score untouched when the text has an error;
// warnings do not refuse it.
bool readJianpuFile(const QByteArray &bytes, Score *score, QString *why);

// A score as jianpu text: each voice of each melodic part one block (a
// chord as one word of its degrees), bars as the score's bars, repeats as
// |: :| and endings as |1. :|2. where they say the play order (else the
// music as played), lengths on a sixty-fourth grid outside triplets. Drum
// parts are left out, and voices beyond the fifteenth (the most parts a
// text has).
QString jianpuText(const Score &score);
QByteArray jianpuFileBytes(const Score &score);  // UTF-8

}  // namespace velorin
