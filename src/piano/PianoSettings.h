#pragma once
// config.dat: the piano's device id, four instrument banks and twelve drum
// pad notes, as text in the data folder. Read when a window loads (before
// the device opens), written when it unloads (after the device closes).

#include <QByteArray>
#include <QString>
#include <array>

namespace velorin {

struct PianoSettings {
    int deviceId = 0;                 // PianoDeviceId
    std::array<int, 4> banks{};       // BankPrograms, banks 1..4
    std::array<int, 12> drumPads{};   // DrumPadNotes, kept and written back only

    // A window's starting values: the scale window's pads are zeros, the
    // chromatic window's 112..123.
    static PianoSettings scaleDefaults(int deviceId);
    static PianoSettings pianoDefaults(int deviceId);

    // The file's place: the data folder's config.dat.
    static QString defaultPath();

    // Reads up to 17 numbers separated by spaces, commas or line ends into
    // `values` in order. A missing file, a value that is not a number or a
    // short file ends the reading there: what was read stays, the rest keeps
    // what `values` held. Banks are clamped to 0..127 so no invalid program is
    // ever sent. Returns how many numbers were taken. A file that is there
    // but cannot be read (not a regular file, no permission) is not opened
    // and takes nothing; then *why says why.
    static int read(const QString &path, PianoSettings &values, QString *why = nullptr);
    static int parse(const QByteArray &text, PianoSettings &values);

    // The file's text: three lines ended by CR LF, each number as a minus
    // sign or a space, its digits and a space.
    QByteArray format() const;
    // Writes through a temporary file renamed over the old one, so a failed
    // write leaves the previous file whole; only over a regular file or where
    // none is yet. False on failure, with *why set.
    bool write(const QString &path, QString *why = nullptr) const;

    bool operator==(const PianoSettings &) const = default;
};

}  // namespace velorin
