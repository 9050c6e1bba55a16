/*
 * Stores the instrument names as fixed tables of UTF-8 literals and hands them out as QStrings. A
 * lookup checks its number against the table's range, turns it into an array index and decodes the
 * literal found there; a number out of range gives an empty string, not an error. The position of
 * a literal is its only link to a number, so the order of the entries is the data. Nothing here
 * changes at run time, so the functions share no mutable state and can be called in any order.
 */
#include "sound/InstrumentCatalogue.h"

#include <array>

namespace velorin::InstrumentCatalogue {

namespace {

// Exact texts: full-width parentheses, Chinese quotation marks and the ASCII
// spaces in 89, 91, 93, 94 and 96..103 are intended.
constexpr std::array<const char *, ProgramCount> kMelodic = {
    "大钢琴（声学钢琴）",
    "明亮的钢琴",
    "电钢琴",
    "酒吧钢琴",
    "柔和的电钢琴",
    "加合唱效果的电钢琴",
    "羽管键琴（拨弦古钢琴）",
    "科拉维科特琴（击弦古钢琴）",
    "钢片琴",
    "钟琴",
    "八音盒",
    "颤音琴",
    "马林巴",
    "木琴",
    "管钟",
    "大扬琴",
    "击杆风琴",
    "打击式风琴",
    "摇滚风琴",
    "教堂风琴",
    "簧管风琴",
    "手风琴",
    "口琴",
    "探戈手风琴",
    "尼龙弦吉他",
    "钢弦吉他",
    "爵士电吉他",
    "清音电吉他",
    "闷音电吉他",
    "加驱动效果的电吉他",
    "加失真效果的电吉他",
    "吉他和音",
    "大贝司（声学贝司）",
    "电贝司（指弹）",
    "电贝司（拨片）",
    "无品贝司",
    "掌击Bass 1",
    "掌击Bass 2",
    "电子合成Bass 1",
    "电子合成Bass 2",
    "小提琴",
    "中提琴",
    "大提琴",
    "低音大提琴",
    "弦乐群颤音音色",
    "弦乐群拨弦音色",
    "竖琴",
    "定音鼓",
    "弦乐合奏音色1",
    "弦乐合奏音色2",
    "合成弦乐合奏音色1",
    "合成弦乐合奏音色2",
    "人声合唱“啊”",
    "人声“嘟”",
    "合成人声",
    "管弦乐敲击齐奏",
    "小号",
    "长号",
    "大号",
    "加弱音器小号",
    "法国号（圆号）",
    "铜管组（铜管乐器合奏音色）",
    "合成铜管音色1",
    "合成铜管音色2",
    "高音萨克斯风",
    "中音萨克斯风",
    "次中音萨克斯风",
    "低音萨克斯风",
    "双簧管",
    "英国管",
    "巴松（大管）",
    "单簧管（黑管）",
    "短笛",
    "长笛",
    "竖笛",
    "排箫",
    "Bottle Blow",
    "日本尺八",
    "口哨声",
    "奥卡雷那",
    "合成主音1（方波）",
    "合成主音2（锯齿波）",
    "合成主音3",
    "合成主音4",
    "合成主音5",
    "合成主音6（人声）",
    "合成主音7（平行五度）",
    "合成主音8（贝司加主音）",
    "合成音色1（新世纪）",
    "合成音色2 （温暖）",
    "合成音色3",
    "合成音色4 （合唱）",
    "合成音色5",
    "合成音色6 （金属声）",
    "合成音色7 （光环）",
    "合成音色8",
    "合成效果 1 雨声",
    "合成效果 2 音轨",
    "合成效果 3 水晶",
    "合成效果 4 大气",
    "合成效果 5 明亮",
    "合成效果 6 鬼怪",
    "合成效果 7 回声",
    "合成效果 8 科幻",
    "西塔尔（印度）",
    "班卓琴（美洲）",
    "三昧线（日本）",
    "十三弦筝（日本）",
    "卡林巴",
    "风笛",
    "民族提琴",
    "山奈",
    "叮当铃",
    "Agogo",
    "钢鼓",
    "木鱼",
    "太鼓",
    "通通鼓",
    "合成鼓",
    "铜钹",
    "吉他换把杂音",
    "呼吸声",
    "海浪声",
    "鸟鸣",
    "电话铃",
    "直升机",
    "鼓掌声",
    "枪声",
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

// One name for each run of FamilySize programs, so a program's family is program / 8: program 40
// gives 40 / 8 = 5, 弦乐, which covers programs 40 to 47.
constexpr std::array<const char *, FamilyCount> kFamilies = {
    "钢琴", "半音阶打击乐器", "风琴", "吉他", "贝司", "弦乐", "合奏与合唱", "铜管乐器",
    "簧管乐器", "笛类", "合成主音", "合成背景音", "合成效果", "民族乐器", "打击乐器", "音响效果",
};

}  // namespace

// Takes a family number, not a program number; a caller that has a program divides it by
// FamilySize first.
QString familyName(int family)
{
    // The test is made on the signed value, before the cast below: -1 as a std::size_t would
    // become a huge index, and std::array's operator[] does not check bounds.
    if (family < 0 || family >= FamilyCount)
        return {};
    return QString::fromUtf8(kFamilies[std::size_t(family)]);
}

// Programs count from 0, as in the MIDI message itself. A caller with numbers that count from 1
// must subtract one first, or each name comes out one place late.
QString melodicName(int program)
{
    if (program < 0 || program >= ProgramCount)
        return {};
    // The literals hold multi-byte Chinese text, so they must be decoded as UTF-8; a Latin-1
    // conversion would turn each byte into a character of its own.
    return QString::fromUtf8(kMelodic[static_cast<std::size_t>(program)]);
}

// Builds a new list on each call, so a caller that needs the names repeatedly may prefer to keep
// the result.
QStringList melodicNames()
{
    QStringList names;
    // The final size is known, so the list makes room once instead of growing as the names go in.
    names.reserve(ProgramCount);
    // Walks the table from the front without skipping or sorting, which is what lets a chooser use
    // its row number directly as the program number.
    for (const char *name : kMelodic)
        names << QString::fromUtf8(name);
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
