/*
 * Switches the badge objects on or off when the component is enabled or SetType is called; after a
 * direct write to hongdianType, RefreshDisplay has to be called.
 */
#include "game/UI/Widgets/HongdianDot.h"

#include "engine/core/GameObject.h"

namespace game {

void HongdianDot::OnEnable() {
    RefreshDisplay();
}

void HongdianDot::SetType(HongdianType type) {
    hongdianType = type;
    RefreshDisplay();
}

void HongdianDot::RefreshDisplay() {
    const struct {
        engine::GameObject* badge;
        HongdianType type;
    } badges[] = {{alertDot.get(), HongdianType::Alert},
                  {smallDot.get(), HongdianType::Small},
                  {newLabel.get(), HongdianType::New}};
    // None matches no row, so it hides all three; an unset badge is skipped.
    for (const auto& b : badges)
        if (b.badge) b.badge->SetActive(hongdianType == b.type);
}

}  // namespace game
