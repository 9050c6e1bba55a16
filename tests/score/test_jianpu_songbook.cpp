// Tunes as players type them from their songbooks, and texts in the core
// syntax that jianpu-ly documents: each read into a score and compared
// with the notes written down here by name, so the check does not lean on
// the reader's own idea of degrees and keys.
#include "ScoreChecks.h"
#include "score/JianpuText.h"
#include "score/ScoreTimeline.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace velorin;

namespace {

// "C4 F#4:3/2 Bb3:1/2 r:1 G4+E4:2": a note (or rest, or a chord's notes
// from the top down) and its length in beats, one beat when none is given.
// Middle C is C4 (MIDI 60).
std::vector<std::tuple<int, Beats, Beats>> written(const char *names)
{
    std::vector<std::tuple<int, Beats, Beats>> notes;
    Beats at;
    for (const QString &word : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(QLatin1Char(':'));
        Beats length(1);
        if (parts.size() == 2) {
            const QStringList fraction = parts[1].split(QLatin1Char('/'));
            length = fraction.size() == 2 ? Beats(fraction[0].toInt(), fraction[1].toInt()) : Beats(fraction[0].toInt());
        }
        for (const QString &name : parts[0].split(QLatin1Char('+'))) {
            int pitch = -1;
            if (name != u"r") {
                static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
                pitch = steps[name.at(0).unicode() - 'A'];
                int i = 1;
                for (; name.at(i) == u'#' || name.at(i) == u'b'; ++i)
                    pitch += name.at(i) == u'#' ? 1 : -1;
                pitch += 12 * (name.mid(i).toInt() + 1);
            }
            notes.emplace_back(pitch, at, length);
        }
        at += length;
    }
    return notes;
}

// The score's melody as (pitch, onset, length), a tied note as one (in a
// chord, the note of its pitch that ends where it starts).
std::vector<std::tuple<int, Beats, Beats>> heard(const Score &score, std::size_t part = 0)
{
    std::vector<std::tuple<int, Beats, Beats>> notes;
    for (const ScoreNote &note : score.parts.at(part).voices.at(0).notes) {
        auto from = std::find_if(notes.rbegin(), notes.rend(), [&](const auto &n) {
            return std::get<0>(n) == note.pitch && std::get<1>(n) + std::get<2>(n) == note.onset;
        });
        if (note.tiedFromPrevious && from != notes.rend())
            std::get<2>(*from) += note.duration;
        else
            notes.emplace_back(note.pitch, note.onset, note.duration);
    }
    return notes;
}

struct Tune {
    const char *name;
    const char *text;
    const char *notes;
    const char *lyrics;  // verse 1 as words, a word's syllables joined by "-"
    int pickupQuarters = 0;
};

const char *const kLondonBridge =
    "title=London Bridge\n1=C 4/4\n5. q6 5 4 | 3 4 5 - | 2 3 4 - | 3 4 5 - |\n"
    "L: 1. Lon- don Bridge is fall- ing down, fall- ing down, fall- ing down.\n"
    "L: 2. Build it up with wood and clay, wood and clay, wood and clay.\n"
    "5. q6 5 4 | 3 4 5 - | 2 - 5 - | 3 1 0 0 ||\nL: 1. Lon- don Bridge is fall- ing down, my fair la- dy.\n"
    "L: 2. Build it up with wood and clay, my fair la- dy.\n";

class Songbook : public testing::TestWithParam<Tune> {};

TEST_P(Songbook, TypedTuneGivesItsNotesAndWords)
{
    const Tune &tune = GetParam();
    const JianpuReading reading = readJianpuText(QString::fromUtf8(tune.text));
    for (const JianpuIssue &issue : reading.issues)
        ADD_FAILURE() << issue.spot.line << ':' << issue.spot.column << ' ' << issue.message.toStdString();
    ASSERT_FALSE(reading.score.parts.empty());
    EXPECT_EQ(heard(reading.score), written(tune.notes));
    EXPECT_EQ(test::lyricLine(reading.score).toStdString(), tune.lyrics);
    EXPECT_EQ(reading.score.pickup, Beats(tune.pickupQuarters));
    // And back to text: the same music again.
    const Score again = readJianpuText(jianpuText(reading.score)).score;
    EXPECT_EQ(again, reading.score) << jianpuText(reading.score).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    PublicDomain, Songbook,
    testing::Values(
        Tune{"Twinkle",
             "title=小星星\n1=C 4/4\n1 1 5 5 | 6 6 5 - | 4 4 3 3 | 2 2 1 - |\nL: 一闪一闪亮晶晶，满天都是小星星。\n",
             "C4 C4 G4 G4 A4 A4 G4:2 F4 F4 E4 E4 D4 D4 C4:2", "一 闪 一 闪 亮 晶 晶， 满 天 都 是 小 星 星。"},
        Tune{"TwoTigers",
             "title=两只老虎\n1=C 4/4 4=120\n1 2 3 1 | 1 2 3 1 | 3 4 5 - | 3 4 5 - |\nL: 两只老虎 两只老虎 跑得快 跑得快\n"
             "q5 q6 q5 q4 3 1 | q5 q6 q5 q4 3 1 | 1 5, 1 - | 1 5, 1 - ||\nL: 一只没有眼睛 一只没有尾巴 真奇怪 真奇怪\n",
             "C4 D4 E4 C4 C4 D4 E4 C4 E4 F4 G4:2 E4 F4 G4:2 G4:1/2 A4:1/2 G4:1/2 F4:1/2 E4 C4 G4:1/2 A4:1/2 G4:1/2 "
             "F4:1/2 E4 C4 C4 G3 C4:2 C4 G3 C4:2",
             "两 只 老 虎 两 只 老 虎 跑 得 快 跑 得 快 一 只 没 有 眼 睛 一 只 没 有 尾 巴 真 奇 怪 真 奇 怪"},
        Tune{"MaryHadALittleLamb",
             "title=Mary Had a Little Lamb\n1=C 4/4\n3 2 1 2 | 3 3 3 - | 2 2 2 - | 3 5 5 - |\n"
             "L: Ma- ry had a lit- tle lamb, lit- tle lamb, lit- tle lamb,\n"
             "3 2 1 2 | 3 3 3 3 | 2 2 3 2 | 1 - - - ||\nL: Ma- ry had a lit- tle lamb, its fleece was white as snow.\n",
             "E4 D4 C4 D4 E4 E4 E4:2 D4 D4 D4:2 E4 G4 G4:2 E4 D4 C4 D4 E4 E4 E4 E4 D4 D4 E4 D4 C4:4",
             "Ma-ry had a lit-tle lamb, lit-tle lamb, lit-tle lamb, Ma-ry had a lit-tle lamb, its fleece was white as snow."},
        Tune{"AmazingGrace",
             "title=Amazing Grace\n1=F 3/4\n5, | 1 - q3 q1 | 3 - 2 | 1 - 6, | 5, - 5, | 1 - q3 q1 | 3 - 2 | 5 - - ||\n"
             "L: A- ma- zing _ grace, how sweet the sound, that saved a _ wretch like me!\n",
             "C4 F4:2 A4:1/2 F4:1/2 A4:2 G4 F4:2 D4 C4:2 C4 F4:2 A4:1/2 F4:1/2 A4:2 G4 C5:3",
             "A-ma-zing grace, how sweet the sound, that saved a wretch like me!", 1},
        Tune{"OdeToJoy",
             "title=Ode to Joy\n1=D 4/4\n3 3 4 5 | 5 4 3 2 | 1 1 2 3 | 3. q2 2 - |\n"
             "L: Freu- de, schö- ner Göt- ter- fun- ken, Toch- ter aus E- ly- si- um,\n",
             "F#4 F#4 G4 A4 A4 G4 F#4 E4 D4 D4 E4 F#4 F#4:3/2 E4:1/2 E4:2",
             "Freu-de, schö-ner Göt-ter-fun-ken, Toch-ter aus E-ly-si-um,"},
        Tune{"JingleBells",
             "title=Jingle Bells\n1=G 4/4 4=132\n3 3 3 - | 3 3 3 - | 3 5 1. q2 | 3 - - - |\n"
             "L: Jin- gle bells, jin- gle bells, jin- gle all the way.\n"
             "4 4 4. q4 | 4 3 3 q3 q3 | 3 2 2 3 | 2 - 5 - ||\nL: Oh, what fun it is to ride in a one- horse o- pen sleigh, hey!\n",
             "B3 B3 B3:2 B3 B3 B3:2 B3 D4 G3:3/2 A3:1/2 B3:4 C4 C4 C4:3/2 C4:1/2 C4 B3 B3 B3:1/2 B3:1/2 B3 A3 A3 B3 A3:2 D4:2",
             "Jin-gle bells, jin-gle bells, jin-gle all the way. Oh, what fun it is to ride in a one-horse o-pen sleigh, hey!"},
        Tune{"AuldLangSyne",
             "% Auld Lang Syne\n1=F 4/4\n5, | 1. q1 1 3 | 2. q1 2 3 | 1. q1 3 5 | 6 - - ||\n"
             "L: Should auld ac- quain- tance be for- got, and ne- ver brought to mind?\n",
             "C4 F4:3/2 F4:1/2 F4 A4 G4:3/2 F4:1/2 G4 A4 F4:3/2 F4:1/2 A4 C5 D5:3",
             "Should auld ac-quain-tance be for-got, and ne-ver brought to mind?", 1},
        Tune{"SongOfFarewell",
             "title=送别\n1=C 4/4 4=72\n5 q3 q5 1' - | 6 q1' q6 5 - | 5 q1 q2 3 q2 q1 | 2 - - - |\nL: 长亭_外 古道_边 芳草_碧连_天\n"
             "5 q3 q5 1'. q7 | 6 1' 5 - | 5 q2 q3 4. q7, | 1 - - - ||\nL: 晚风_拂柳 笛声残 夕阳_山外 山\n",
             "G4 E4:1/2 G4:1/2 C5:2 A4 C5:1/2 A4:1/2 G4:2 G4 C4:1/2 D4:1/2 E4 D4:1/2 C4:1/2 D4:4 "
             "G4 E4:1/2 G4:1/2 C5:3/2 B4:1/2 A4 C5 G4:2 G4 D4:1/2 E4:1/2 F4:3/2 B3:1/2 C4:4",
             "长 亭 外 古 道 边 芳 草 碧 连 天 晚 风 拂 柳 笛 声 残 夕 阳 山 外 山"},
        Tune{"RowYourBoat",
             "title=Row, Row, Row Your Boat\n1=C 6/8\n1. 1. | 1 q2 3. | 3 q2 3 q4 | 5 - - |\n"
             "L: Row, row, row your boat, gent- ly down the stream.\n"
             "q1' q1' q1' q5 q5 q5 | q3 q3 q3 q1 q1 q1 | 5 q4 3 q2 | 1 - - ||\n"
             "L: Mer- ri- ly, mer- ri- ly, mer- ri- ly, mer- ri- ly, life is but a dream.\n",
             "C4:3/2 C4:3/2 C4 D4:1/2 E4:3/2 E4 D4:1/2 E4 F4:1/2 G4:3 C5:1/2 C5:1/2 C5:1/2 G4:1/2 G4:1/2 G4:1/2 "
             "E4:1/2 E4:1/2 E4:1/2 C4:1/2 C4:1/2 C4:1/2 G4 F4:1/2 E4 D4:1/2 C4:3",
             "Row, row, row your boat, gent-ly down the stream. Mer-ri-ly, mer-ri-ly, mer-ri-ly, mer-ri-ly, life is but a "
             "dream."},
        Tune{"LondonBridge",
             kLondonBridge,
             "G4:3/2 A4:1/2 G4 F4 E4 F4 G4:2 D4 E4 F4:2 E4 F4 G4:2 G4:3/2 A4:1/2 G4 F4 E4 F4 G4:2 D4:2 G4:2 E4 C4 r r",
             "Lon-don Bridge is fall-ing down, fall-ing down, fall-ing down. Lon-don Bridge is fall-ing down, my fair la-dy."},
        // In thirds, as a two-part songbook prints it: each pair stacked, one syllable a pair.
        Tune{"OdeToJoyInThirds",
             "title=欢乐颂\n1=C 4/4\n13 13 24 35 | 35 24 13 7,2 | 6,1 6,1 7,2 13 | 13. q7,2 7,2 - |\n"
             "L: 欢乐女神圣洁美丽，灿烂光芒照大地。\n"
             "13 13 24 35 | 35 24 13 7,2 | 6,1 6,1 7,2 13 | 7,2. q5,1 5,1 ~ 5,1 ||\nL: 我们心中充满热情，来到你的圣殿里。\n",
             "E4+C4 E4+C4 F4+D4 G4+E4 G4+E4 F4+D4 E4+C4 D4+B3 C4+A3 C4+A3 D4+B3 E4+C4 E4+C4:3/2 D4+B3:1/2 D4+B3:2 "
             "E4+C4 E4+C4 F4+D4 G4+E4 G4+E4 F4+D4 E4+C4 D4+B3 C4+A3 C4+A3 D4+B3 E4+C4 D4+B3:3/2 C4+G3:1/2 C4+G3:2",
             "欢 乐 女 神 圣 洁 美 丽， 灿 烂 光 芒 照 大 地。 我 们 心 中 充 满 热 情， 来 到 你 的 圣 殿 里。"}),
    [](const testing::TestParamInfo<Tune> &info) { return std::string(info.param.name); });

TEST(Songbook, SecondVerseGoesUnderTheSameNotes)
{
    const Score score = readJianpuText(QString::fromUtf8(kLondonBridge)).score;
    EXPECT_EQ(test::lyricLine(score, 2).toStdString(),
              "Build it up with wood and clay, wood and clay, wood and clay. Build it up with wood and clay, my fair la-dy.");
}

// A tune with first and second endings: written once, played with the
// first ending, then back to the start and on through the second.
TEST(Songbook, EndingsPlayTheFirstTimeThenTheSecond)
{
    const JianpuReading reading = readJianpuText(QStringLiteral(
        "title=欢乐颂\n1=D 4/4 4=120\n|: 3 3 4 5 | 5 4 3 2 | 1 1 2 3 |1. 3. q2 2 - :|2. 2. q1 1 - ||\n"
        "L: 欢乐女神圣洁美丽 灿烂光芒照大地 地\n"));
    ASSERT_EQ(reading.issues.size(), 0u) << reading.issues.front().message.toStdString();
    const Score &score = reading.score;
    const char *common = "F#4 F#4 G4 A4 A4 G4 F#4 E4 D4 D4 E4 F#4 ";
    EXPECT_EQ(heard(score), written((std::string(common) + "F#4:3/2 E4:1/2 E4:2 E4:3/2 D4:1/2 D4:2").c_str()));
    EXPECT_EQ(score.endings, (std::vector<ScoreEnding>{{Beats(12), Beats(16), 1}, {Beats(16), Beats(20), 2}}));
    EXPECT_EQ(test::lyricLine(score).toStdString(), "欢 乐 女 神 圣 洁 美 丽 灿 烂 光 芒 照 大 地 地");

    const std::string played = std::string(common) + "F#4:3/2 E4:1/2 E4:2 " + common + "E4:3/2 D4:1/2 D4:2";
    EXPECT_EQ(heard(score.unrolled()), written(played.c_str()));
    // What MIDI and audio send: every note-on in that order, the second
    // ending's first note after 28 beats (14 s at 120 bpm).
    std::vector<int> keys;
    std::vector<std::int64_t> times;
    for (const MidiTimelineEvent &e : scoreTimeline(score).events)
        if ((e.message & 0xF0) == 0x90 && (e.message >> 16) > 0) {
            keys.push_back(int(e.message >> 8 & 0x7F));
            times.push_back(e.ms);
        }
    std::vector<int> want;
    for (const auto &[pitch, onset, length] : written(played.c_str()))
        want.push_back(pitch);
    EXPECT_EQ(keys, want);
    ASSERT_EQ(times.size(), 30u);
    EXPECT_EQ(times[12], 6000);   // ending 1
    EXPECT_EQ(times[15], 8000);   // the repeat
    EXPECT_EQ(times[27], 14000);  // ending 2
}

// Texts in jianpu-ly's documented core syntax, and the notes they mean.
struct PeerText {
    const char *name;
    const char *text;
    const char *notes;  // of the first part
    const char *lyrics;
    const char *secondPart = "";
};

class JianpuLyTexts : public testing::TestWithParam<PeerText> {};

TEST_P(JianpuLyTexts, OpenWithTheirNotes)
{
    const PeerText &peer = GetParam();
    Score score;
    QString why;
    ASSERT_TRUE(readJianpuFile(QByteArray(peer.text), &score, &why)) << why.toStdString();
    EXPECT_EQ(heard(score), written(peer.notes));
    EXPECT_EQ(test::lyricLine(score).toStdString(), peer.lyrics);
    if (*peer.secondPart) {
        ASSERT_EQ(score.parts.size(), 2u);
        EXPECT_EQ(heard(score, 1), written(peer.secondPart));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CoreSyntax, JianpuLyTexts,
    testing::Values(
        PeerText{"ScaleInBFlat", "title=Scale\n1=Bb\n4/4\n1 2 3 4 5 6 7 8\n", "Bb3 C4 D4 Eb4 F4 G4 A4 Bb4", ""},
        PeerText{"MarksInEitherOrder", "1# #1 1' '1 s1 1s 1s. 8 9\n", "C#4 C#4 C5 C5 C4:1/4 C4:1/4 C4:3/8 C5 D5", ""},
        PeerText{"LengthsAndDashes", "s1 q1 1 s1. q1. 1. d1 h1 1 - 1 - - 1 - - -\n",
                 "C4:1/4 C4:1/2 C4 C4:3/8 C4:3/4 C4:3/2 C4:1/8 C4:1/16 C4:2 C4:3 C4:4", ""},
        PeerText{"MinorKey", "6=F#\n3/4\n6, 1 3 | 2 - 1 | 7, - - |\n", "F#3 A3 C#4 B3:2 A3 G#3:3", ""},
        PeerText{"AnacrusisAndLyrics", "1=C\n4/4,8\nq5 | 1 - q1 q2 q3 q4 | 3 - - - |\nL: here are the syl- la- bles\n",
                 "G4:1/2 C4:2 C4:1/2 D4:1/2 E4:1/2 F4:1/2 E4:4", "here are the syl-la-bles"},
        PeerText{"VersesHanziAndParts",
                 "title=Two parts\n1=G\n2/4\n4=85\n1 2 | 3 - |\nL: 1. Here is\nL: 2. Verse two\nNextPart\n1, 5,, | 1, - |\nH: 汉字和\n",
                 "G3 A3 B3:2", "Here is", "G2 D2 G2:2"},
        PeerText{"TripletAndTie", "3[ q1 q2 q3 ] 4 ~ 4 5 |\n", "C4:1/3 D4:1/3 E4:1/3 F4:2 G4", ""},
        // Its simple chords, octave marks at the ends belonging to the outer degrees.
        PeerText{"SimpleChords", ",135' 1 1b3 1\n", "G5+E4+C3 C4 Eb4+C4 C4", ""}),
    [](const testing::TestParamInfo<PeerText> &info) { return std::string(info.param.name); });

}  // namespace
