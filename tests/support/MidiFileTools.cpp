/*
 * Runs command-line programs to read and write MIDI files, and compares message lists by channel.
 * Each program goes through run(), which feeds it input and collects its output. Reading packs
 * midicsv's rows into messages with ticks, sorts them, and turns ticks into milliseconds only at
 * the end, once the whole tempo map is known.
 */
#include "MidiFileTools.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace velorin::test {

namespace {

bool run(const QString &program, const QStringList &arguments, QByteArray *out, QString *error,
         const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = program + QStringLiteral(" did not start (") + process.errorString() + u')';
        return false;
    }
    if (!input.isEmpty())
        process.write(input);
    // The child sees end of input here; without it csvmidi, which reads its CSV from standard
    // input, would go on waiting.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    if (out)
        *out = process.readAllStandardOutput();
    // Set on success as well, so the return value, not this text, tells whether the run went well.
    if (error)
        *error = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

MidicsvFile readWithMidicsv(const QString &path)
{
    MidicsvFile file;
    QByteArray csv;
    if (!run(QStringLiteral("midicsv"), {path}, &csv, &file.error))
        return file;
    struct Row {
        std::int64_t tick;
        int order;
        std::uint32_t message;
    };
    std::vector<Row> rows;
    std::map<std::int64_t, std::int64_t> tempoAt;  // tick -> µs per quarter
    int order = 0;
    for (const QByteArray &line : csv.split('\n')) {
        const QList<QByteArray> f = line.split(',');
        if (f.size() < 3)
            continue;
        const QByteArray kind = f[2].trimmed();
        const std::int64_t tick = f[1].trimmed().toLongLong();
        auto num = [&f](int i) { return std::uint32_t(f[i].trimmed().toInt()); };
        if (kind == "Header") {
            file.format = int(num(3));
            file.division = int(num(5));
        } else if (kind == "Tempo") {
            file.tempos.push_back(num(3));
            tempoAt[tick] = num(3);
        } else if (kind == "Note_on_c" || kind == "Note_off_c") {
            // A note-on at velocity 0 becomes a note-off, and note-offs drop their velocity, so
            // both forms compare equal. Channel 0, note 60, velocity 100 packs to 0x643C90; its
            // release to 0x3C80.
            const bool on = kind == "Note_on_c" && num(5) > 0;
            rows.push_back({tick, order++, (on ? 0x90u : 0x80u) + num(3) + (num(4) << 8) + (on ? num(5) << 16 : 0)});
        } else if (kind == "Control_c") {
            rows.push_back({tick, order++, 0xB0u + num(3) + (num(4) << 8) + (num(5) << 16)});
        } else if (kind == "Program_c") {
            rows.push_back({tick, order++, 0xC0u + num(3) + (num(4) << 8)});
        }
    }
    // Without a header the division stays 0, and msAt below would divide by it.
    if (file.division <= 0) {
        file.error = QStringLiteral("midicsv found no header");
        return file;
    }
    // The rows come track by track, so they need merging by time. A stable sort keeps file order
    // among messages on the same tick.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.tick < b.tick; });
    // Adds up the time of each tempo stretch before the tick, starting at 500000 µs per quarter
    // until a tempo event says otherwise. With division 480 and a change to 250000 at tick 480,
    // tick 960 is 500 + 250 = 750 ms.
    auto msAt = [&](std::int64_t tick) {
        double ms = 0;
        std::int64_t from = 0, tempo = 500000;
        for (const auto &[at, value] : tempoAt) {
            if (at >= tick)
                break;
            ms += double(at - from) * double(tempo) / file.division / 1000.0;
            from = at;
            tempo = value;
        }
        return ms + double(tick - from) * double(tempo) / file.division / 1000.0;
    };
    for (const Row &r : rows)
        file.messages.push_back({msAt(r.tick), r.message});
    file.ok = true;
    return file;
}

::testing::AssertionResult sameOnEveryChannel(const std::vector<FileMessage> &played,
                                              const std::vector<FileMessage> &file, double tolerance)
{
    // The low four bits of the status hold the channel. Comparing channel by channel ignores how
    // messages of different channels interleave.
    for (std::uint32_t channel = 0; channel < 16; ++channel) {
        std::vector<FileMessage> a, b;
        for (const FileMessage &m : played)
            if ((m.message & 0x0Fu) == channel)
                a.push_back(m);
        for (const FileMessage &m : file)
            if ((m.message & 0x0Fu) == channel)
                b.push_back(m);
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << "channel " << channel << ": " << a.size() << " played, " << b.size()
                                                 << " in the file";
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].message != b[i].message || std::abs(a[i].ms - b[i].ms) > tolerance)
                return ::testing::AssertionFailure()
                       << "channel " << channel << " message " << i << ": played 0x" << std::hex << a[i].message
                       << std::dec << " at " << a[i].ms << " ms, the file has 0x" << std::hex << b[i].message
                       << std::dec << " at " << b[i].ms << " ms";
        }
    }
    return ::testing::AssertionSuccess();
}

bool runPython(const QString &script, const QStringList &arguments, QString *error)
{
    // With -c the script's own arguments start at sys.argv[1].
    return run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments, nullptr, error);
}

bool writeWithCsvmidi(const QString &csv, const QString &path, QString *error)
{
    // The dash makes csvmidi take the CSV from standard input, so no temporary file is needed.
    return run(QStringLiteral("csvmidi"), {QStringLiteral("-"), path}, nullptr, error, csv.toUtf8());
}

}  // namespace velorin::test
