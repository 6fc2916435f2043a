/*
 * Reads a fill's full size and later sets its width as a share of it. SetFill scales the size
 * passed in, not the current one, so FillSize must be read before the first SetFill or a shrunken
 * width would count as full.
 */
#include "game/stage/BarFill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/math/TextFormat.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::Vector2 FillSize(const engine::Image& fill) {
    const auto rect = fill.GetComponent<engine::RectTransform>();
    return rect ? rect->size() : engine::Vector2();
}

bool SetFill(engine::Image& fill, const engine::Vector2& full, float am, float mam, const char* barType, bool& told) {
    // The negated test refuses NaN along with 0 and negatives.
    if (!(mam > 0.0f)) {
        if (!told)
            engine::Debug::LogWarning(std::string(barType) + ": a bar's maximum must be above 0, not " + engine::ToText(mam) +
                                      " (on '" + fill.gameObject().name() + "'); such updates are skipped");
        told = true;
        return false;
    }
    const auto rect = fill.GetComponent<engine::RectTransform>();
    if (!rect) return false;
    // An overkill hit leaves the health below 0: an empty bar, not one turned inside out.
    const float share = std::max(am / mam, 0.0f);
    // 30 of 120 on a fill 200 wide gives 0.25 * 200 = 50.
    rect->SetSize({share * full.x, full.y});
    return true;
}

} // namespace game
