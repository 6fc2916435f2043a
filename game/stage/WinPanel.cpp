#include "game/stage/WinPanel.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void WinPanel::Reflect(engine::TypeDecl& d) {
    d.Field("textScore", &WinPanel::textScore);
    d.Field("imageWin", &WinPanel::imageWin);
    d.Field("imageLose", &WinPanel::imageLose);
    d.Field("packWin", &WinPanel::packWin);
    d.Field("packLose", &WinPanel::packLose);
    d.Operation("SetText", &WinPanel::SetText);
}

void WinPanel::SetText(bool win) {
    if (auto rect = GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0.0f, 0.0f};
    if (win) {
        imageWin->SetActive(true);
        packWin->SetActive(true);
        return;
    }
    imageLose->SetActive(true);
    packLose->SetActive(true);
    // Off at once as well: a panel cloned between frames would otherwise see its tally start
    // before the end of the frame takes it away.
    textScore->SetActive(false);
    engine::Destroy(textScore);
}

} // namespace game
