/*
 * Describes ten stage characters as constant data and hands one out by set number. The rows leave
 * out whatever matches a default, and a second pass turns missing arm, hand, leg and shoe colours
 * into skin or sleeve colour, so a row states only what sets its character apart. The finished
 * array is built once, at the first lookup, and shared by every caller as const references. Row
 * order is the set number, so moving a row changes which character a number means.
 */
#include "stage/window/DancerLooks.h"

#include "ui/Art.h"

#include <array>

namespace velorin {

namespace {

using L = DancerLook;
using namespace DancerColours;

// Colours a character wears in more than one place.
const QColor Teal(0x1f, 0xb8, 0xaa);         // the gymnast's leotard
// Used for both top and hips, so bodice and hips match. The skirt has a slightly brighter red of
// its own in the row.
const QColor FlamencoRed(0xcc, 0x16, 0x2c);  // the flamenco dress and bodice
// Serves as top and legs. The hero's long sleeves also spread it to both arm segments through
// filledIn().
const QColor HeroBlue(0x2c, 0x74, 0xe6);     // the hero's suit
// Serves as hand and shoe. Because boots are drawn in the shoe colour, it also covers the 0.55 of
// the shin set by bootFrac.
const QColor HeroRed(0xe2, 0x32, 0x3c);      // the hero's gloves and boots
// The robot has no sleeves, so its upper arms and forearms name this colour outright; left unset
// they would take the lighter skin colour.
const QColor Steel(0xa8, 0xb2, 0xc6);        // the robot's limbs
const QColor HulaWrap(0xc8, 0x3c, 0x3a);     // the hula top's shade and the wrap under the grass

// Sets 1..10 in order.
std::array<DancerLook, DancerLook::Count> table()
{
    // Row i is set i + 1. Designated initialisers must follow the order in which DancerLook
    // declares its fields, so a new field has to be placed to match. Omitted fields keep the
    // defaults from the struct, and an omitted QColor is invalid, which is how filledIn()
    // recognises it. The outer braces belong to std::array and the inner ones to the array inside
    // it. Too many rows fail to compile, but too few leave default looks at the end, so Count and
    // the rows must change together.
    return {{
        {// ballerina: pink tutu, bun, pointe shoes
         .style = DanceStyle::Ballet,
         .skin = QColor(0xff, 0xe0, 0xc8),
         .hair = QColor(0x7a, 0x45, 0x28),
         .top = QColor(0xff, 0x9c, 0xbc),
         .topDark = QColor(0xd9, 0x5c, 0x8a),
         .legs = QColor(0xfb, 0xd4, 0xd2),
         .shoe = QColor(0xff, 0xa8, 0xc4),
         .skirt = QColor(0xff, 0xd0, 0xe2),
         .accent = QColor(0xff, 0xf0, 0xf6),
         .light = QColor(0xff, 0xc4, 0xde),
         .legWidth = 4.4,
         .hairStyle = L::Hair::Bun,
         .ornament = L::Ornament::BunBand,
         .chest = L::Chest::Bow,
         .skirtStyle = L::Skirt::Tutu,
         .pointes = true,
         .portraitKey = 40},
        {// fan dancer: red and gold, two silk fans
         .skin = QColor(0xf6, 0xd6, 0xb4),
         .hair = QColor(0x1e, 0x1a, 0x24),
         .top = QColor(0xd9, 0x2b, 0x3a),
         .topDark = QColor(0x8e, 0x12, 0x22),
         .sleeves = L::Sleeves::Short,
         .legs = QColor(0xc8, 0x22, 0x34),
         .shoe = QColor(0x2a, 0x18, 0x1c),
         .accent = QColor(0xff, 0xcf, 0x5a),
         .light = QColor(0xff, 0xd9, 0x8a),
         .legWidth = 6.2,
         .hairStyle = L::Hair::Bun,
         .ornament = L::Ornament::FlowerPin,
         .chest = L::Chest::GoldTrim,
         .held = L::Held::Fans,
         .portraitKey = 28},
        {// ribbon gymnast: teal leotard, high ponytail, long ribbon
         .skin = QColor(0xec, 0xbe, 0x96),
         .hair = QColor(0x4a, 0x2c, 0x1e),
         .top = Teal,
         .topDark = QColor(0x0e, 0x6f, 0x78),
         .shoe = Chalk,
         .accent = QColor(0xff, 0x5e, 0xa8),
         .light = QColor(0x9c, 0xf2, 0xe6),
         .hips = Teal,
         .legWidth = 4.6,
         .hairStyle = L::Hair::Ponytail,
         .chest = L::Chest::Sash,
         .held = L::Held::Ribbon,
         .portraitKey = 40},
        {// gentleman: tailcoat, top hat, cane
         .style = DanceStyle::TopHat,
         .skin = QColor(0xf0, 0xcc, 0xaa),
         .hair = QColor(0x3a, 0x28, 0x20),
         .top = QColor(0x2a, 0x2c, 0x3c),
         .topDark = QColor(0x14, 0x15, 0x20),
         .sleeves = L::Sleeves::Long,
         .hand = Linen,
         .legs = QColor(0x26, 0x28, 0x36),
         .shoe = QColor(0x0c, 0x0c, 0x12),
         .accent = QColor(0xe0, 0x3a, 0x3e),
         .light = QColor(0xff, 0xd2, 0x8c),
         .legWidth = 5.2,
         .hairStyle = L::Hair::Short,
         .chest = L::Chest::ShirtFront,
         .back = L::Back::Tails,
         .hat = L::Hat::TopHat,
         .held = L::Held::Cane,
         .portraitKey = 28},
        {// rocker: spiky hair, jacket, red electric guitar
         .style = DanceStyle::Guitar,
         .skin = QColor(0xe2, 0xb4, 0x90),
         .hair = QColor(0xb4, 0x44, 0xd6),
         .top = QColor(0x32, 0x32, 0x40),
         .topDark = QColor(0x16, 0x16, 0x20),
         .sleeves = L::Sleeves::Short,
         .legs = QColor(0x3e, 0x68, 0xb4),
         .shoe = QColor(0xe8, 0x3c, 0x3c),
         .accent = QColor(0xff, 0xd0, 0x40),
         .light = QColor(0xd6, 0x9c, 0xff),
         .legWidth = 5.4,
         .hairStyle = L::Hair::Spiky,
         .chest = L::Chest::Tee,
         .held = L::Held::Guitar,
         .portraitKey = 31},
        {// flamenco: red ruffled dress, rose in the hair
         .style = DanceStyle::Flamenco,
         .skin = QColor(0xea, 0xbc, 0x94),
         .hair = QColor(0x16, 0x12, 0x18),
         .top = FlamencoRed,
         .topDark = QColor(0x80, 0x0a, 0x1c),
         .shoe = QColor(0x1a, 0x10, 0x10),
         .skirt = QColor(0xd8, 0x1e, 0x34),
         .accent = QColor(0x1a, 0x10, 0x14),
         .light = QColor(0xff, 0xa8, 0x7a),
         .hips = FlamencoRed,
         .legWidth = 4.4,
         .hairStyle = L::Hair::Sleek,
         .ornament = L::Ornament::Rose,
         .skirtStyle = L::Skirt::Dress,
         .portraitKey = 40},
        {// the stage's own star: amber jacket, twin tails, sneakers
         .skin = QColor(0xff, 0xdc, 0xbe),
         .hair = QColor(0x9a, 0x5a, 0x26),
         .top = Art::Amber,
         .topDark = Art::AmberDeep,
         .sleeves = L::Sleeves::Short,
         .shoe = Art::Ivory,
         .accent = Art::Coral,
         .light = WarmLight,
         .shorts = QColor(0x3e, 0x5c, 0xb0),
         .shortsFrac = 0.42,
         .legWidth = 4.6,
         .hairStyle = L::Hair::Twintails,
         .chest = L::Chest::IvoryTop,
         .portraitKey = 40},
        {// little hero: blue suit, red cape, gloves and boots
         .style = DanceStyle::Flight,
         .skin = QColor(0xd2, 0xa0, 0x78),
         .hair = QColor(0x1c, 0x16, 0x14),
         .top = HeroBlue,
         .topDark = QColor(0x16, 0x3e, 0x9c),
         .sleeves = L::Sleeves::Long,
         .hand = HeroRed,
         .legs = HeroBlue,
         .shoe = HeroRed,
         .accent = QColor(0xff, 0xd8, 0x3a),
         .light = QColor(0xa8, 0xc8, 0xff),
         .bootFrac = 0.55,
         .legWidth = 5.0,
         .hairStyle = L::Hair::Short,
         .chest = L::Chest::Star,
         .back = L::Back::Cape,
         .face = L::Face::HeroMask,
         .portraitKey = 28},
        {// robot: brushed metal, glowing eyes
         .style = DanceStyle::Robot,
         .skin = QColor(0xc4, 0xcc, 0xda),
         .hair = QColor(0x6c, 0x76, 0x8c),
         .top = QColor(0xb8, 0xc2, 0xd4),
         .topDark = QColor(0x6a, 0x74, 0x8c),
         .upperArm = Steel,
         .forearm = Steel,
         .hand = QColor(0x7c, 0x86, 0x9c),
         .legs = Steel,
         .shoe = QColor(0x5a, 0x62, 0x78),
         .accent = QColor(0x5c, 0xf2, 0xff),
         .light = QColor(0x9a, 0xff, 0xe0),
         .legWidth = 5.4,
         .build = L::Build::Robot,
         .hairStyle = L::Hair::None,
         .portraitKey = 28},
        {// hula: grass skirt, flower lei, long hair, bare feet
         .style = DanceStyle::Hula,
         .skin = QColor(0xc8, 0x8a, 0x62),
         .hair = QColor(0x1a, 0x14, 0x14),
         .top = Art::Coral,
         .topDark = HulaWrap,
         .skirt = QColor(0x9c, 0xc4, 0x4e),
         .accent = QColor(0xff, 0xe0, 0x5a),
         .light = QColor(0xff, 0xbc, 0x8c),
         .hips = HulaWrap,
         .legWidth = 4.8,
         .hairStyle = L::Hair::Long,
         .ornament = L::Ornament::Hibiscus,
         .skirtStyle = L::Skirt::Grass,
         .lei = true,
         .portraitKey = 40},
    }};
}

// Unset arm, hand, leg and shoe colours are bare skin or the sleeves.
std::array<DancerLook, DancerLook::Count> filledIn()
{
    std::array<DancerLook, DancerLook::Count> looks = table();
    // Taken by reference so that the colours are filled in inside the array and not in a copy.
    for (DancerLook &k : looks) {
        // A default QColor is invalid, which differs from black, so a row may still ask for black.
        // Any sleeve, short or long, covers the upper arm in the top's colour.
        if (!k.upperArm.isValid())
            k.upperArm = k.sleeves == L::Sleeves::None ? k.skin : k.top;
        // Only long sleeves reach the forearm. The rocker's short ones give a jacket-coloured
        // upper arm and a bare forearm.
        if (!k.forearm.isValid())
            k.forearm = k.sleeves == L::Sleeves::Long ? k.top : k.skin;
        // Hands ignore the sleeves, so gloves must be named in the row, as the gentleman and the
        // hero do. The hula dancer sets none of these three and gets bare hands, legs and feet.
        // Skirt, shorts and hips are not filled in here and stay invalid where a row omits them,
        // so code that reads them has to allow for that.
        for (QColor *bare : {&k.hand, &k.legs, &k.shoe})
            if (!bare->isValid())
                *bare = k.skin;
    }
    return looks;
}

}  // namespace

const DancerLook &DancerLook::of(int set)
{
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // C++ makes this initialisation thread-safe. Waiting for the first call also lets the
    // namespace-scope colours be constructed before they are copied, provided nobody calls this
    // during static initialisation.
    static const std::array<DancerLook, DancerLook::Count> looks = filledIn();
    // The range check matters because operator[] does none. Set 1 reads index 0 and set 10 index
    // 9; 0, 11 or a negative number reads index 6, which is set 7.
    return looks[set >= 1 && set <= Count ? set - 1 : 6];
}

}  // namespace velorin
