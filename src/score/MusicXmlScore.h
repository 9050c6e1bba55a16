#pragma once
// MusicXML as a score: partwise files (.musicxml, .xml) and compressed ones
// (.mxl, a zip archive whose container names the score).
//
// Read: the parts with their names, MIDI channels and programs (channel 10
// or unpitched notes make a drum part), measures and divisions, notes and
// rests with their voices, chords, ties, tuplets, grace notes left out, key
// and time signatures with their changes, the implicit (short) first
// measure of a pickup, lyrics with their verses, tempo marks, dynamics as
// velocity, the sustain pedal, and repeats with first and second endings
// as the score's playOrder and endings. A damaged or unreadable file is refused whole.

#include "score/Score.h"

#include <QByteArray>
#include <QString>

namespace velorin {

// Text larger than this (a score of hundreds of pages is a few MB) is no
// score to read; a compressed file is held to the same once unpacked.
inline constexpr qint64 MusicXmlLargest = 64 * 1024 * 1024;

// False with *why (in the program's words) when the bytes are no
// MusicXML score or are damaged; *score is then untouched.
bool readMusicXml(const QByteArray &bytes, Score *score, QString *why);
bool readCompressedMusicXml(const QByteArray &bytes, Score *score, QString *why);

}  // namespace velorin
