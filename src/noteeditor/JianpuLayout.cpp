#include "noteeditor/JianpuLayout.h"

#include <algorithm>

namespace velorin {

namespace {

// About how wide a lyric is: CJK characters are square, the rest narrower.
double textWidth(const QString &text, const JianpuMetrics &m)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? m.lyricCharWidth * 1.9 : m.lyricCharWidth;
    return width;
}

// One bar at its natural width: the places of every column where a part
// starts a note or carries one on by a dash.
JianpuPlacedBar naturalBar(const JianpuSheet &sheet, const JianpuMetrics &m, int bar)
{
    struct Event {
        int column;
        bool accidental;
        double lyric;  // the widest syllable under it
    };
    std::vector<Event> events;
    for (const JianpuPart &part : sheet.parts) {
        for (const JianpuNote &n : part.bars[std::size_t(bar)].notes) {
            double lyric = 0;
            for (const QString &text : n.lyrics)
                lyric = std::max(lyric, textWidth(text, m));
            events.push_back({n.column, n.accidental != 0, lyric});
            for (int d = 1; d <= n.dashes; ++d)
                events.push_back({n.column + sheet.beatColumns * d, false, 0});
        }
    }
    std::sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        return a.column != b.column ? a.column < b.column : a.accidental > b.accidental;
    });
    for (std::size_t i = 1; i < events.size(); ++i)
        if (events[i].column == events[i - 1].column)
            events[i - 1].lyric = events[i].lyric = std::max(events[i - 1].lyric, events[i].lyric);
    events.erase(std::unique(events.begin(), events.end(),
                             [](const Event &a, const Event &b) { return a.column == b.column; }),
                 events.end());
    JianpuPlacedBar placed;
    placed.bar = bar;
    const int barEnd = sheet.barEnd(bar);
    // The first syllable stays inside the bar line.
    double x = m.barPadding + (events.empty() ? 0 : std::max(0.0, events.front().lyric / 2 - m.barPadding));
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].accidental)
            x += m.accidentalWidth;
        placed.places.push_back({events[i].column, x});
        // Short notes sit closer: a sixteenth's slot is 70 % of a quarter's.
        const int gap = (i + 1 < events.size() ? events[i + 1].column : barEnd) - events[i].column;
        // A syllable keeps its neighbours at a distance: half of it on each side.
        const double lyrics = (events[i].lyric + (i + 1 < events.size() ? events[i + 1].lyric : m.slotWidth)) / 2 + m.lyricGap;
        x += std::max(m.slotWidth * (0.6 + 0.1 * std::min(4.0, 4.0 * gap / sheet.beatColumns)),
                      events[i].lyric > 0 ? lyrics : 0.0);
    }
    placed.width = x + m.barPadding;
    return placed;
}

void stretch(JianpuPlacedBar &bar, double factor)
{
    for (JianpuSlot &s : bar.places)
        s.x *= factor;
    bar.width *= factor;
}

}  // namespace

double JianpuPlacedBar::xOf(int column) const
{
    double x = places.empty() ? 0 : places.front().x;
    for (const JianpuSlot &s : places) {
        if (s.column > column)
            break;
        x = s.x;
    }
    return x;
}

bool JianpuLayout::find(int bar, int *line, int *placed) const
{
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto &bars = lines[l].bars;
        if (bars.empty() || bar < bars.front().bar || bar > bars.back().bar)
            continue;
        *line = int(l);
        *placed = bar - bars.front().bar;
        return true;
    }
    return false;
}

int JianpuLayout::columnAt(int page, double x, double y, int *part) const
{
    for (const JianpuLine &line : lines) {
        if (line.page != page || y < line.y || y >= line.y + line.height)
            continue;
        for (const JianpuPlacedBar &bar : line.bars) {
            const double left = labelWidth + bar.x;
            if (x < left || x >= left + bar.width || bar.places.empty())
                continue;
            if (part) {
                *part = 0;
                for (std::size_t p = 1; p < partTops.size(); ++p)
                    if (y - line.y >= partTops[p])
                        *part = int(p);
            }
            int column = bar.places.front().column;
            for (const JianpuSlot &s : bar.places) {
                if (left + s.x - 4 > x)
                    break;
                column = s.column;
            }
            return column;
        }
    }
    return -1;
}

JianpuLayout layoutJianpu(const JianpuSheet &sheet, const JianpuMetrics &m, double width, double pageHeight)
{
    JianpuLayout layout;
    layout.width = width;
    layout.pageHeight = pageHeight;
    // Chords stack their notes and lyrics stand under the notes: each takes a row.
    layout.partHeight = m.partHeight + sheet.verses * m.lyricHeight;
    double partsHeight = 0;
    for (const JianpuPart &part : sheet.parts) {
        layout.partTops.push_back(partsHeight);
        layout.partHeights.push_back(layout.partHeight + part.chordRows * m.toneHeight);
        partsHeight += layout.partHeights.back();
    }
    layout.labelWidth = sheet.parts.size() > 1 ? m.labelWidth : 0;
    const double room = std::max(width - layout.labelWidth, m.slotWidth * 4);
    const double lineHeight = sheet.parts.empty() ? layout.partHeight : partsHeight;

    double y = m.firstPageTop;
    int page = 0;
    int bar = 0;
    while (bar < sheet.barCount) {
        JianpuLine line;
        double x = 0;
        while (bar < sheet.barCount) {
            JianpuPlacedBar placed = naturalBar(sheet, m, bar);
            if (!line.bars.empty() && x + placed.width > room)
                break;
            placed.x = x;
            x += placed.width;
            line.bars.push_back(std::move(placed));
            ++bar;
        }
        // Justified, except a last line that is less than three quarters full.
        const bool last = bar >= sheet.barCount;
        if (x > 0 && (!last || x > room * 0.75)) {
            const double factor = room / x;
            double at = 0;
            for (JianpuPlacedBar &b : line.bars) {
                stretch(b, factor);
                b.x = at;
                at += b.width;
            }
        }
        line.height = lineHeight;
        if (pageHeight > 0 && y + lineHeight > pageHeight && y > 0 && !layout.lines.empty()) {
            ++page;
            y = 0;
        }
        line.page = page;
        line.y = y;
        y += lineHeight + m.lineGap;
        layout.lines.push_back(std::move(line));
    }
    layout.pageCount = page + 1;
    return layout;
}

}  // namespace velorin
