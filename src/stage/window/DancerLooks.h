#pragma once
// The ten dancer characters as one table: how each dances, the colours of
// skin, hair and costume, and which costume pieces, hat and hand-held things
// it wears. The dancer art draws any pose in any of these looks.

#include "stage/DancerPose.h"

#include <QColor>

namespace velorin {

// Colours a look shares with a costume piece drawn elsewhere.
namespace DancerColours {
inline const QColor Linen{0xf6, 0xf3, 0xec};      // white gloves and the shirt front under a tailcoat
inline const QColor Chalk{0xf4, 0xee, 0xe2};      // the gymnast's slippers and her ribbon stick
inline const QColor WarmLight{0xff, 0xe6, 0xb0};  // the stage's own spotlight, the pressed medallion's glow
}  // namespace DancerColours

struct DancerLook {
    static constexpr int Count = 10;  // sets 1..Count

    enum class Build { Human, Robot };  // the robot: boxes, bolts and a visor
    enum class Sleeves { None, Short, Long };
    enum class Hair { None, Short, Bun, Ponytail, Spiky, Sleek, Twintails, Long };
    enum class Ornament { None, BunBand, FlowerPin, Rose, Hibiscus };  // worn in the hair
    enum class Chest { Plain, Bow, ShirtFront, Tee, Star, GoldTrim, Sash, IvoryTop };
    enum class Skirt { None, Tutu, Dress, Grass };
    enum class Back { None, Cape, Tails };
    enum class Face { Plain, HeroMask };
    enum class Hat { None, TopHat };
    enum class Held { None, Fans, Ribbon, Cane, Guitar };

    DanceStyle style = DanceStyle::Plain;
    QColor skin{}, hair{}, top{}, topDark{};
    Sleeves sleeves = Sleeves::None;  // in the top's colour: short (upper arm) or long
    // Unset colours are bare skin (or the sleeves' colour where sleeves cover them).
    QColor upperArm{}, forearm{}, hand{};
    QColor legs{};  // thighs and shins: tights, trousers
    QColor shoe{};
    QColor skirt{}, accent{};
    QColor light{};  // the spotlight's colour
    QColor shorts{};  // over the top of the thighs, shortsFrac of their length
    double shortsFrac = 0;
    QColor hips{};  // below the waist when it is not the legs' colour (leotard, dress)
    double bootFrac = 0;  // part of the shin covered by boots in the shoe colour
    double legWidth = 5.0;
    Build build = Build::Human;
    Hair hairStyle = Hair::Short;
    Ornament ornament = Ornament::None;
    Chest chest = Chest::Plain;
    Skirt skirtStyle = Skirt::None;
    bool pointes = false;  // ribbons tied round the ankles
    bool lei = false;      // a flower garland round the neck
    Back back = Back::None;
    Face face = Face::Plain;
    Hat hat = Hat::None;
    Held held = Held::None;
    int portraitKey = 40;  // the pose of the character's thumbnail

    // The look of a set 1..Count, its colours all filled in; any other number
    // gives the stage's own dancer (set 7).
    static const DancerLook &of(int set);
};

}  // namespace velorin
