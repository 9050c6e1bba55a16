#pragma once
// Texts inside music files: bytes of no declared encoding (UTF-8, else the
// GB18030 of older Chinese programs), and lyric syllables joined into words.

#include "score/Score.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace velorin {

QString scoreText(const QByteArray &bytes);

// How a file marks words. Lyric: "Twin-" "kle" (a hyphen joins a syllable
// to the next). Karaoke: " Twin" "kle" (a space, "/" or "\" begins a word;
// "/" and "\" also begin a line).
enum class LyricStyle { Lyric, Karaoke };
// Each text as a syllable of verse 1: its text without the marks and how
// it joins its neighbours. The pairs' first members are ignored.
std::vector<ScoreLyric> lyricSyllables(const std::vector<std::pair<std::size_t, QString>> &texts, LyricStyle style);

}  // namespace velorin
