#include "sound/InstrumentCatalogue.h"

#include <QCoreApplication>

#include <array>

namespace velorin::InstrumentCatalogue {

namespace {

// Exact texts: full-width parentheses, Chinese quotation marks and the ASCII
// spaces in 89, 91, 93, 94 and 96..103 are intended.
constexpr std::array<const char *, ProgramCount> kMelodic = {
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "大钢琴（声学钢琴）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "明亮的钢琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "电钢琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "酒吧钢琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "柔和的电钢琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "加合唱效果的电钢琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "羽管键琴（拨弦古钢琴）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "科拉维科特琴（击弦古钢琴）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "钢片琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "钟琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "八音盒"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "颤音琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "马林巴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "木琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "管钟"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "大扬琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "击杆风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "打击式风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "摇滚风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "教堂风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "簧管风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "手风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "口琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "探戈手风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "尼龙弦吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "钢弦吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "爵士电吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "清音电吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "闷音电吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "加驱动效果的电吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "加失真效果的电吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "吉他和音"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "大贝司（声学贝司）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "电贝司（指弹）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "电贝司（拨片）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "无品贝司"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "掌击Bass 1"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "掌击Bass 2"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "电子合成Bass 1"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "电子合成Bass 2"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "小提琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "中提琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "大提琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "低音大提琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "弦乐群颤音音色"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "弦乐群拨弦音色"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "竖琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "定音鼓"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "弦乐合奏音色1"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "弦乐合奏音色2"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成弦乐合奏音色1"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成弦乐合奏音色2"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "人声合唱“啊”"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "人声“嘟”"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成人声"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "管弦乐敲击齐奏"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "小号"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "长号"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "大号"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "加弱音器小号"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "法国号（圆号）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "铜管组（铜管乐器合奏音色）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成铜管音色1"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成铜管音色2"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "高音萨克斯风"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "中音萨克斯风"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "次中音萨克斯风"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "低音萨克斯风"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "双簧管"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "英国管"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "巴松（大管）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "单簧管（黑管）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "短笛"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "长笛"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "竖笛"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "排箫"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "Bottle Blow"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "日本尺八"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "口哨声"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "奥卡雷那"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音1（方波）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音2（锯齿波）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音3"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音4"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音5"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音6（人声）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音7（平行五度）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音8（贝司加主音）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色1（新世纪）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色2 （温暖）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色3"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色4 （合唱）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色5"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色6 （金属声）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色7 （光环）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成音色8"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 1 雨声"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 2 音轨"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 3 水晶"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 4 大气"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 5 明亮"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 6 鬼怪"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 7 回声"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果 8 科幻"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "西塔尔（印度）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "班卓琴（美洲）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "三昧线（日本）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "十三弦筝（日本）"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "卡林巴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "风笛"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "民族提琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "山奈"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "叮当铃"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "Agogo"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "钢鼓"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "木鱼"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "太鼓"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "通通鼓"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成鼓"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "铜钹"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "吉他换把杂音"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "呼吸声"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "海浪声"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "鸟鸣"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "电话铃"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "直升机"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "鼓掌声"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "枪声"),
};

// The size works out as 81 - 35 + 1 = 47, and entry 0 belongs to key 35, not key 0. The numbers
// beside the entries are keys, not indexes: key 42 is at index 7.
constexpr std::array<const char *, LastPercussionKey - FirstPercussionKey + 1> kPercussion = {
    "Acoustic Bass Drum",  // 35
    "Bass Drum 1",  // 36
    "Side Stick",  // 37
    "Acoustic Snare",  // 38
    "Hand Clap",  // 39
    "Electric Snare",  // 40
    "Low Floor Tom",  // 41
    "Closed High-Hat",  // 42
    "High Floor Tom",  // 43
    "Pedal High-Hat",  // 44
    "Low Tom",  // 45
    "Open High-Hat",  // 46
    "Low-Mid Tom",  // 47
    "High-Mid Tom",  // 48
    "Crash Cymbal 1",  // 49
    "High Tom",  // 50
    "Ride Cymbal 1",  // 51
    "Chinese Cymbal",  // 52
    "Ride Bell",  // 53
    "Tambourine",  // 54
    "Splash Cymbal",  // 55
    "Cowbell",  // 56
    "Crash Cymbal 2",  // 57
    "Vibraslap",  // 58
    "Ride Cymbal 2",  // 59
    "High Bongo",  // 60
    "Low Bongo",  // 61
    "Mute High Conga",  // 62
    "Open High Conga",  // 63
    "Low Conga",  // 64
    "High Timbale",  // 65
    "Low Timbale",  // 66
    "High Agogo",  // 67
    "Low Agogo",  // 68
    "Cabasa",  // 69
    "Maracas",  // 70
    "Short Whistle",  // 71
    "Long Whistle",  // 72
    "Short Guiro",  // 73
    "Long Guiro",  // 74
    "Claves",  // 75
    "High Wood Block",  // 76
    "Low Wood Block",  // 77
    "Mute Cuica",  // 78
    "Open Cuica",  // 79
    "Mute Triangle",  // 80
    "Open Triangle",  // 81
};

// Runs parallel to kMelodic: the same index must mean the same program in both, so index 40 is 小提琴
// there and "Violin" here. The array size rejects an extra entry, but not a missing one: a lost
// comma joins two names, moves every later name down by one and leaves a null pointer at the end.
constexpr std::array<const char *, ProgramCount> kEnglish = {
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honky-tonk Piano",
    "Electric Piano 1",
    "Electric Piano 2",
    "Harpsichord",
    "Clavinet",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Drawbar Organ",
    "Percussive Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)",
    "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)",
    "Electric Guitar (clean)",
    "Electric Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Acoustic Bass",
    "Electric Bass (finger)",
    "Electric Bass (pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contrabass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth Strings 1",
    "Synth Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Blown Bottle",
    "Shakuhachi",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (sawtooth)",
    "Lead 3 (calliope)",
    "Lead 4 (chiff)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (bass + lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (polysynth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (rain)",
    "FX 2 (soundtrack)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (brightness)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bagpipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Woodblock",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

constexpr std::array<const char *, FamilyCount> kFamilies = {
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "钢琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "半音阶打击乐器"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "风琴"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "吉他"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "贝司"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "弦乐"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合奏与合唱"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "铜管乐器"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "簧管乐器"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "笛类"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成主音"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成背景音"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "合成效果"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "民族乐器"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "打击乐器"),
    QT_TRANSLATE_NOOP("InstrumentCatalogue", "音响效果"),
};

}  // namespace

QString familyName(int family)
{
    if (family < 0 || family >= FamilyCount)
        return {};
    return QCoreApplication::translate("InstrumentCatalogue", kFamilies[std::size_t(family)]);
}

QString melodicName(int program)
{
    if (program < 0 || program >= ProgramCount)
        return {};
    return QCoreApplication::translate("InstrumentCatalogue", kMelodic[static_cast<std::size_t>(program)]);
}

QStringList melodicNames()
{
    QStringList names;
    names.reserve(ProgramCount);
    for (const char *name : kMelodic)
        names << QCoreApplication::translate("InstrumentCatalogue", name);
    return names;
}

QString percussionName(int key)
{
    // Both ends belong to the range, so the upper test is > and not the >= used for programs: key
    // 81 is still valid and key 82 is not.
    if (key < FirstPercussionKey || key > LastPercussionKey)
        return {};
    // Subtracting the first key turns a key into an index: key 38 gives 38 - 35 = 3, "Acoustic
    // Snare". The range test above keeps this from going negative.
    return QString::fromUtf8(kPercussion[static_cast<std::size_t>(key - FirstPercussionKey)]);
}

// The argument is the bare program number, 0 to 127, without the 100 that the string ids add: 40
// gives "Violin".
QString englishProgramName(int program)
{
    if (program < 0 || program >= ProgramCount)
        return {};
    return QString::fromUtf8(kEnglish[static_cast<std::size_t>(program)]);
}

}  // namespace velorin::InstrumentCatalogue
