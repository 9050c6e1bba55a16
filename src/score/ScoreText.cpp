#include "score/ScoreText.h"

#include <QStringDecoder>

namespace velorin {

QString scoreText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        text = gb.decode(bytes);
        if (!gb.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

std::vector<ScoreLyric> lyricSyllables(const std::vector<std::pair<std::size_t, QString>> &texts, LyricStyle style)
{
    struct Piece {
        QString text;
        bool startsWord = true;
        bool joinsNext = false;
    };
    std::vector<Piece> pieces;
    pieces.reserve(texts.size());
    for (const auto &[index, raw] : texts) {
        Piece piece;
        QString text = raw;
        if (style == LyricStyle::Karaoke) {
            piece.startsWord = pieces.empty() || text.startsWith(QLatin1Char(' ')) ||
                               text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')) ||
                               pieces.back().text.endsWith(QLatin1Char(' '));
            while (!text.isEmpty() && (text.front() == QLatin1Char('/') || text.front() == QLatin1Char('\\')))
                text.remove(0, 1);
        }
        text = text.trimmed();
        if (text.endsWith(QLatin1Char('-'))) {
            piece.joinsNext = true;
            text.chop(1);
        }
        piece.text = text.trimmed();
        pieces.push_back(piece);
    }
    // In karaoke texts a word goes on until the next one starts.
    if (style == LyricStyle::Karaoke)
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            if (!pieces[i + 1].startsWord)
                pieces[i].joinsNext = true;

    std::vector<ScoreLyric> syllables;
    syllables.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool fromPrevious = i > 0 && pieces[i - 1].joinsNext;
        const bool toNext = pieces[i].joinsNext && i + 1 < pieces.size();
        using S = ScoreLyric::Syllabic;
        const S syllabic = fromPrevious ? (toNext ? S::Middle : S::End) : (toNext ? S::Begin : S::Single);
        syllables.push_back({1, pieces[i].text, syllabic});
    }
    return syllables;
}

}  // namespace velorin
