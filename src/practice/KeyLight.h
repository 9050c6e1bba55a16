#pragma once
// How a keyboard shows one key while a song is practised (see
// PracticeKeyLights). Apart so window headers take it without the score.

namespace velorin {

enum class KeyLight { None, Next, After, Right, Wrong };

}  // namespace velorin
