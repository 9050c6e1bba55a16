#include "stage/RecordingLines.h"

#include <algorithm>

namespace velorin {

namespace {

// The characters a text box turns into '\n' in its plain text (block and
// line separators, frame marks), and its no-break space into a space, so
// shown() is what the box gives back character for character.
QChar plain(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
    case 0xfdd0:
    case 0xfdd1:
        return u'\n';
    case QChar::Nbsp:
        return u' ';
    }
    return c;
}

}  // namespace

RecordingLines::RecordingLines(int width)
{
    setWidth(width);
}

void RecordingLines::setWidth(int width)
{
    m_width = std::max(2, width);
}

void RecordingLines::addSoftBreak()
{
    m_soft.push_back(m_shown.size());
    m_shown += u'\n';
    m_lineLength = 0;
}

QString RecordingLines::show(const QString &text)
{
    m_shown.clear();
    m_soft.clear();
    m_lineLength = 0;
    m_shown.reserve(text.size() + text.size() / m_width + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = plain(text.at(i));
        if (c == u'\n') {
            if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;  // one break, as the box makes of it
            m_shown += u'\n';
            m_lineLength = 0;
            continue;
        }
        // Never between the halves of a surrogate pair.
        if (m_lineLength >= m_width && !c.isLowSurrogate())
            addSoftBreak();
        m_shown += c;
        ++m_lineLength;
    }
    return m_shown;
}

QString RecordingLines::append(const QString &token)
{
    const qsizetype from = m_shown.size();
    for (const QChar ch : token) {
        const QChar c = plain(ch);
        if (c == u'\n') {
            m_shown += u'\n';
            m_lineLength = 0;
            continue;
        }
        if (m_lineLength >= m_width && !c.isLowSurrogate())
            addSoftBreak();
        m_shown += c;
        ++m_lineLength;
    }
    return m_shown.mid(from);
}

QString RecordingLines::edited(const QString &shown)
{
    // The edit is what lies between the common start and the common end of
    // the old and the new box text. Soft breaks inside it went with it (what
    // the player typed there is the player's own); those after it move.
    const qsizetype oldSize = m_shown.size(), newSize = shown.size();
    const qsizetype most = std::min(oldSize, newSize);
    qsizetype head = 0;
    while (head < most && m_shown.at(head) == shown.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < most - head && m_shown.at(oldSize - 1 - tail) == shown.at(newSize - 1 - tail))
        ++tail;
    const qsizetype removedEnd = oldSize - tail;
    const qsizetype shift = newSize - oldSize;
    std::vector<qsizetype> kept;
    kept.reserve(m_soft.size());
    for (const qsizetype at : m_soft) {
        if (at < head)
            kept.push_back(at);
        else if (at >= removedEnd)
            kept.push_back(at + shift);
    }
    m_soft = std::move(kept);
    m_shown = shown;
    m_lineLength = m_shown.size() - 1 - m_shown.lastIndexOf(u'\n');

    QString text;
    text.reserve(m_shown.size());
    qsizetype from = 0;
    for (const qsizetype at : m_soft) {
        text += QStringView(m_shown).mid(from, at - from);
        from = at + 1;
    }
    text += QStringView(m_shown).mid(from);
    return text;
}

}  // namespace velorin
