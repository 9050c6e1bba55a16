#pragma once
// Standard MIDI Files seen by tools that are not ours: midicsv reads what
// the exports wrote, Python's mido and csvmidi write what the import reads.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace velorin::test {

// A channel message with its time in ms from the file's start, from the
// file's own division and tempo map.
struct FileMessage {
    double ms = 0;
    std::uint32_t message = 0;  // status + data1 * 256 + data2 * 65536; note-on at velocity 0 as note-off
};
struct MidicsvFile {
    bool ok = false;
    QString error;
    int format = -1;
    int division = 0;
    std::vector<std::int64_t> tempos;  // µs per quarter, in file order
    std::vector<FileMessage> messages;  // by time, then file order
};
MidicsvFile readWithMidicsv(const QString &path);

// Whether each channel got the same messages in the same order, each at
// the same time within `tolerance` ms (one tick of the file).
::testing::AssertionResult sameOnEveryChannel(const std::vector<FileMessage> &played,
                                              const std::vector<FileMessage> &file, double tolerance);

// Runs Python 3 (the system's, where mido is) on a script; true when it
// ended well. Its error output lands in *error.
bool runPython(const QString &script, const QStringList &arguments = {}, QString *error = nullptr);
// csvmidi: the CSV text made into a file at path.
bool writeWithCsvmidi(const QString &csv, const QString &path, QString *error = nullptr);

}  // namespace velorin::test
