#include "piano/BeatStyles.h"

#include <QStringList>

namespace velorin {

bool parseBeatPattern(const QString &pattern, std::array<BeatSectionSteps, BeatSectionCount> &out)
{
    const QStringList sections = pattern.split(QLatin1Char(';'));
    if (sections.size() != BeatSectionCount)
        return false;
    std::array<BeatSectionSteps, BeatSectionCount> parsed{};
    for (int s = 0; s < BeatSectionCount; ++s) {
        // A trailing "|" is a rest at the end, so empty parts are kept.
        const QStringList steps = sections[s].split(QLatin1Char('|'));
        if (steps.size() > BeatMaxSteps)
            return false;
        parsed[s].stepCount = int(steps.size());
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i].isEmpty())
                continue;
            const QStringList notes = steps[i].split(QLatin1Char(','));
            if (notes.size() > BeatMaxNotes)
                return false;
            BeatStep &step = parsed[s].steps[std::size_t(i)];
            for (const QString &text : notes) {
                bool ok = false;
                const int note = text.toInt(&ok);
                if (!ok || note < 0 || note > 127)
                    return false;
                step.notes[std::size_t(step.noteCount++)] = std::uint8_t(note);
            }
        }
    }
    out = parsed;
    return true;
}

const std::array<BeatStyle, BeatStyleCount> &beatStyles()
{
    static const std::array<BeatStyle, BeatStyleCount> styles = [] {
        std::array<BeatStyle, BeatStyleCount> t;
        auto set = [&t](int i, const char *name, int stepMs, std::initializer_list<const char *> sections) {
            QStringList parts;
            for (const char *s : sections)
                parts << QString::fromLatin1(s);
            t[i].name = QString::fromLatin1(name);
            t[i].stepMs = stepMs;
            t[i].pattern = parts.join(QLatin1Char(';'));
            const bool ok = parseBeatPattern(t[i].pattern, t[i].sections);
            Q_ASSERT(ok);
            (void)ok;
        };
        set(0, "Disco", 170,
            {"44,35,55|46|44,40,35|42",
             "44,35|46|44,40,35|42",
             "44,35|44,35,40|44,35,40|44,35,40|44,35,55|46|44,40,35|42",
             "44,35|44,40|44,40|44,35",
             "44,35,55"});
        set(1, "Rock", 150,
            {"44,35,55||44||44,40||44|",
             "44,35||44,35||44,40||44||44,35||44||44,40||44|",
             "44,50,35|50|44,48,35|48|44,47,35|47|44,45,35|45|44,35,55||44||44,40||44|",
             "44,35||46||40,44||42|",
             "44||44||44||44,35,55"});
        set(2, "16 Beat", 100,
            {"44|44|44|44|44|44|44|44",
             "44,35|44|44|44|44,40|44|44|44",
             "44,40|44,40|44,40|44,40|44,40|44,40|44,40|44,40|44,35,55|44|44|44|44,40|44|44|44",
             "44,35|44|44|46|40|42|44|44",
             "44,35,55"});
        return t;
    }();
    return styles;
}

}  // namespace velorin
