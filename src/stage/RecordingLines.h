#pragma once
// How RecoMid shows the recording text: the text cut into short lines by soft
// breaks, every `width` characters of a line. A text box lays out a whole line
// again on every change, so one line of an hour's tokens made each key and
// each record tick cost hundreds of milliseconds; short lines keep that cost
// flat. The soft breaks are the box's only: this class remembers where they
// are and gives back the recording text the box stands for after a hand edit.
//
// The box text given out and taken back is the box's plain text: real line
// breaks as '\n' (a "\r\n" shows as one break, as in the box), soft breaks as
// '\n' too.

#include <QString>
#include <vector>

namespace velorin {

class RecordingLines {
public:
    // width: characters per line before a soft break (at least 2).
    explicit RecordingLines(int width = 24);

    void setWidth(int width);
    int width() const { return m_width; }

    // A whole new recording text: the box text to show for it.
    QString show(const QString &text);
    // A token appended to the recording: the box text to append, which
    // starts with a soft break when the last line is full.
    QString append(const QString &token);
    // The box text after the player edited it by hand: the recording text it
    // stands for (the box text without its soft breaks).
    QString edited(const QString &shown);

    // The box text as this class last gave it out or was given it.
    const QString &shown() const { return m_shown; }
    // Positions in shown() of the soft breaks, ascending.
    const std::vector<qsizetype> &softBreaks() const { return m_soft; }

private:
    void addSoftBreak();

    int m_width;
    QString m_shown;
    std::vector<qsizetype> m_soft;
    qsizetype m_lineLength = 0;  // characters after the last break of shown()
};

}  // namespace velorin
