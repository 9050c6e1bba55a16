#include "practice/PracticeRecords.h"

#include "core/AppPaths.h"
#include "core/PlainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace velorin {

namespace {

constexpr int FormatVersion = 1;

QString modeName(PracticeMode mode)
{
    switch (mode) {
    case PracticeMode::Wait: return QStringLiteral("wait");
    case PracticeMode::PlayAlong: return QStringLiteral("playalong");
    case PracticeMode::Listen: break;
    }
    return QStringLiteral("listen");
}

bool modeOf(const QString &name, PracticeMode *mode)
{
    if (name == QLatin1String("wait"))
        *mode = PracticeMode::Wait;
    else if (name == QLatin1String("playalong"))
        *mode = PracticeMode::PlayAlong;
    else
        return false;
    return true;
}

QJsonObject recordJson(const PracticeRecord &r)
{
    const RunSummary &s = r.summary;
    return QJsonObject{{QStringLiteral("when"), r.when.toUTC().toString(Qt::ISODateWithMs)},
                       {QStringLiteral("mode"), modeName(r.mode)},
                       {QStringLiteral("speed"), r.speedPercent},
                       {QStringLiteral("firstBar"), r.firstBar},
                       {QStringLiteral("lastBar"), r.lastBar},
                       {QStringLiteral("expected"), s.expected},
                       {QStringLiteral("right"), s.right},
                       {QStringLiteral("early"), s.early},
                       {QStringLiteral("late"), s.late},
                       {QStringLiteral("missed"), s.missed},
                       {QStringLiteral("wrong"), s.wrong},
                       {QStringLiteral("accuracy"), s.accuracy},
                       {QStringLiteral("timed"), s.timed},
                       {QStringLiteral("meanErrorMs"), s.meanErrorMs},
                       {QStringLiteral("spreadErrorMs"), s.spreadErrorMs},
                       {QStringLiteral("longestRightRun"), s.longestRightRun}};
}

// Every field there and in range, or false.
bool recordOf(const QJsonValue &value, PracticeRecord *r)
{
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    auto count = [&o](const char *key, int least, int most, int *into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) || v.toDouble() < least || v.toDouble() > most)
            return false;
        *into = v.toInt();
        return true;
    };
    auto figure = [&o](const char *key, double least, double most, double *into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < least || v.toDouble() > most)
            return false;
        *into = v.toDouble();
        return true;
    };
    constexpr int Many = 100'000'000;
    RunSummary &s = r->summary;
    const QJsonValue when = o.value(QLatin1String("when"));
    const QJsonValue timed = o.value(QLatin1String("timed"));
    if (!when.isString() || !timed.isBool() || !modeOf(o.value(QLatin1String("mode")).toString(), &r->mode))
        return false;
    r->when = QDateTime::fromString(when.toString(), Qt::ISODateWithMs);
    s.timed = timed.toBool();
    // Years a run can have been played in, which write back the same.
    return r->when.isValid() && r->when.date().year() >= 1970 && r->when.date().year() <= 9999
           && count("speed", PracticeRun::LeastSpeed, PracticeRun::GreatestSpeed, &r->speedPercent)
           && count("firstBar", 0, Many, &r->firstBar) && count("lastBar", r->firstBar, Many, &r->lastBar)
           && count("expected", 0, Many, &s.expected) && count("right", 0, s.expected, &s.right)
           && count("early", 0, s.expected, &s.early) && count("late", 0, s.expected, &s.late)
           && count("missed", 0, s.expected, &s.missed) && count("wrong", 0, Many, &s.wrong)
           && count("longestRightRun", 0, s.right, &s.longestRightRun) && figure("accuracy", 0, 100, &s.accuracy)
           && figure("meanErrorMs", -1e6, 1e6, &s.meanErrorMs) && figure("spreadErrorMs", 0, 1e6, &s.spreadErrorMs);
}

QString damaged(const QString &path)
{
    return QCoreApplication::translate("PracticeRecords",
                                       "练习成绩文件 %1 已损坏，没有读入；为了不覆盖它，这次的成绩不会保存。")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace

bool PracticeRecord::operator==(const PracticeRecord &o) const
{
    const RunSummary &a = summary, &b = o.summary;
    return when == o.when && mode == o.mode && speedPercent == o.speedPercent && firstBar == o.firstBar
           && lastBar == o.lastBar && a.expected == b.expected && a.right == b.right && a.early == b.early
           && a.late == b.late && a.missed == b.missed && a.wrong == b.wrong && a.accuracy == b.accuracy
           && a.timed == b.timed && a.meanErrorMs == b.meanErrorMs && a.spreadErrorMs == b.spreadErrorMs
           && a.longestRightRun == b.longestRightRun;
}

QString PracticeRecords::defaultPath() { return dataFolder() + QStringLiteral("/practice-results.json"); }

PracticeRecords::PracticeRecords(QString path) : m_path(std::move(path)) { }

bool PracticeRecords::load(QString *why)
{
    m_songs.clear();
    m_refusal.clear();
    auto refuse = [&](const QString &reason) {
        m_refusal = reason;
        if (why)
            *why = reason;
        return false;
    };
    if (!QFile::exists(m_path) && !QFileInfo(m_path).isSymLink())
        return true;
    QFile file(m_path);
    QString reason;
    if (!PlainFile::openForReading(file, &reason))
        return refuse(QCoreApplication::translate("PracticeRecords", "练习成绩文件 %1 读不出来（%2）；这次的成绩不会保存。")
                          .arg(QDir::toNativeSeparators(m_path), reason));
    if (file.size() > LargestFile)
        return refuse(QCoreApplication::translate("PracticeRecords",
                                                  "练习成绩文件 %1 超过 4 MB，不像是本软件写的，没有读入；"
                                                  "为了不覆盖它，这次的成绩不会保存。")
                          .arg(QDir::toNativeSeparators(m_path)));
    const QByteArray bytes = file.read(LargestFile + 1);
    if (bytes.size() > LargestFile)
        return refuse(damaged(m_path));

    if (!read(bytes))
        return refuse(damaged(m_path));
    return true;
}

bool PracticeRecords::read(const QByteArray &bytes)
{
    m_songs.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject top = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || top.value(QLatin1String("version")).toInt() != FormatVersion || !top.value(QLatin1String("songs")).isObject())
        return false;
    std::map<QByteArray, Song> songs;
    const QJsonObject list = top.value(QLatin1String("songs")).toObject();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!it.value().isObject())
            return false;
        const QJsonObject entry = it.value().toObject();
        Song song;
        song.title = entry.value(QLatin1String("title")).toString();
        const QJsonValue runs = entry.value(QLatin1String("runs"));
        const QJsonValue best = entry.value(QLatin1String("best"));
        if (!runs.isArray() || !best.isArray() || runs.toArray().size() > KeptRuns)
            return false;
        for (const QJsonValue &value : runs.toArray()) {
            PracticeRecord record;
            if (!recordOf(value, &record))
                return false;
            song.runs.push_back(record);
        }
        for (const QJsonValue &value : best.toArray()) {
            PracticeRecord record;
            if (!recordOf(value, &record) || song.best.count(int(record.mode)))
                return false;
            song.best[int(record.mode)] = record;
        }
        songs[it.key().toUtf8()] = std::move(song);
    }
    m_songs = std::move(songs);
    return true;
}

QByteArray PracticeRecords::serialise(const std::map<QByteArray, Song> &songs) const
{
    QJsonObject list;
    for (const auto &[identity, song] : songs) {
        QJsonArray runs, best;
        for (const PracticeRecord &r : song.runs)
            runs.append(recordJson(r));
        for (const auto &[mode, r] : song.best)
            best.append(recordJson(r));
        list.insert(QString::fromUtf8(identity),
                    QJsonObject{{QStringLiteral("title"), song.title}, {QStringLiteral("runs"), runs},
                                {QStringLiteral("best"), best}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), FormatVersion}, {QStringLiteral("songs"), list}})
        .toJson(QJsonDocument::Indented);
}

bool PracticeRecords::add(const PracticeSong &song, const PracticeRecord &record, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (record.mode == PracticeMode::Listen)
        return refuse(QCoreApplication::translate("PracticeRecords", "只听不弹的一遍没有成绩。"));
    if (!m_refusal.isEmpty())
        return refuse(m_refusal);
    std::map<QByteArray, Song> songs = m_songs;
    Song &entry = songs[song.identity()];
    entry.title = song.title();
    entry.runs.push_back(record);
    if (entry.runs.size() > std::size_t(KeptRuns))
        entry.runs.erase(entry.runs.begin());
    const auto best = entry.best.find(int(record.mode));
    if (best == entry.best.end() || better(record, best->second))
        entry.best[int(record.mode)] = record;
    QString reason;
    if (!PlainFile::save(m_path, serialise(songs), &reason))
        return refuse(QCoreApplication::translate("PracticeRecords", "练习成绩没能保存到 %1（%2）。")
                          .arg(QDir::toNativeSeparators(m_path), reason));
    m_songs = std::move(songs);
    return true;
}

std::vector<PracticeRecord> PracticeRecords::runs(const QByteArray &identity) const
{
    const auto it = m_songs.find(identity);
    return it == m_songs.end() ? std::vector<PracticeRecord>{} : it->second.runs;
}

std::optional<PracticeRecord> PracticeRecords::best(const QByteArray &identity, PracticeMode mode) const
{
    const auto it = m_songs.find(identity);
    if (it == m_songs.end())
        return std::nullopt;
    const auto found = it->second.best.find(int(mode));
    if (found == it->second.best.end())
        return std::nullopt;
    return found->second;
}

bool PracticeRecords::better(const PracticeRecord &a, const PracticeRecord &b)
{
    if (a.summary.accuracy != b.summary.accuracy)
        return a.summary.accuracy > b.summary.accuracy;
    if (a.summary.timed && b.summary.timed && a.summary.spreadErrorMs != b.summary.spreadErrorMs)
        return a.summary.spreadErrorMs < b.summary.spreadErrorMs;
    return a.speedPercent > b.speedPercent;
}

}  // namespace velorin
