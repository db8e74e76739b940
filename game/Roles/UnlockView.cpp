#include "game/Roles/UnlockView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UnlockView::SetData(const std::shared_ptr<UnlockDetail>& unlockData, ShowUnlockInfo showInfo) {
    const bool locked = unlockData && !unlockData->IsUnlock;
    gameObject()->SetActive(locked);
    if (!locked) return;
    if (engine::Image* icon = lockIcon.get()) icon->gameObject()->SetActive(showInfo != ShowUnlockInfo::Text);
    if (engine::Text* text = descText.get()) {
        text->gameObject()->SetActive(showInfo != ShowUnlockInfo::Icon);
        // The short text fits a card; the long one is the fallback.
        const auto& desc =
            unlockData->UnlockSimpleDesc ? unlockData->UnlockSimpleDesc : unlockData->UnlockDesc;
        text->SetText(desc.value_or(""));
    }
}

}  // namespace game
