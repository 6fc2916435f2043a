#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace game {

// What the fill bars share: the full size of a fill, and showing `am` of `mam` in it.

// The size of the fill's rectangle as laid out now.
engine::Vector2 FillSize(const engine::Image& fill);
// Sets the fill to am / mam of `full`'s width (none below 0) at `full`'s height. False when `mam`
// is not above 0 (the share would be meaningless): logged the first time, when `told` is false,
// which it then sets.
bool SetFill(engine::Image& fill, const engine::Vector2& full, float am, float mam, const char* barType, bool& told);

} // namespace game
