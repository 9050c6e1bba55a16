#pragma once
// A score as a MusicXML file (partwise, version 4.0), for going on in a
// notation program: each part with its MIDI channel and program (a drum
// part as unpitched notes of its kit), bars as the score has them (the
// pickup as an implicit first measure), key and time signatures with
// their changes, the tempo, voices, chords, ties over bar lines and over
// lengths no single note writes, triplets and other tuplets, lyrics with
// their verses. Plain repeats are signed (|: and :| bar lines, first and
// second time brackets); a play order they cannot say is written out as
// it is played.

#include "score/Score.h"

#include <QByteArray>
#include <QString>

namespace velorin {

QByteArray musicXmlBytes(const Score &score);
// Through a temporary file: on failure (*why set) an older file stays whole.
bool writeMusicXmlFile(const Score &score, const QString &path, QString *why = nullptr);

}  // namespace velorin
