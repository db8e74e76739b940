#include "game/Roles/UnlockView.h"

#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/UI/ToastsManager.h"

#include "engine/events/Delegate.h"
#include "engine/meta/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void UnlockView::OnEnable() {
    if (engine::Button* info = unlockInfoButton.get())
        info->onClick().AddListener(engine::Bind<&UnlockView::OpenUnlockInfo>(this));
}

void UnlockView::OnDisable() {
    if (engine::Button* info = unlockInfoButton.get())
        info->onClick().RemoveListener(engine::Bind<&UnlockView::OpenUnlockInfo>(this));
}

void UnlockView::SetData(const std::shared_ptr<UnlockDetail>& data, ShowUnlockInfo info) {
    unlockData = data;
    showInfo = info;
    Refresh();
}

void UnlockView::SetId(int unlockId, ShowUnlockInfo info) {
    SetData(GameCommonController::GetUnlockDetail(unlockId), info);
}

std::shared_ptr<engine::Sprite> UnlockView::IconSprite() const {
    if (unlockData && unlockData->Sprite) return unlockData->Sprite;
    switch (unlockSpriteId) {
        case 0:
            return engine::SpriteLibrary::GetShared(kHeartLockSprite);
        case 1:
            return engine::SpriteLibrary::GetShared(kSmallLockSprite);
        case 2:
            return engine::SpriteLibrary::GetShared(kFunctionLockSprite);
        default:
            break;
    }
    if (unlockData)
        if (std::shared_ptr<engine::Sprite> kind = LocalResController::GetResource(
                LocalResType::UnlockIcon, std::string(engine::EnumName(unlockData->UnlockType))))
            return kind;
    return engine::SpriteLibrary::GetShared(kHeartLockSprite);
}

void UnlockView::Refresh() {
    if (!IsLocked()) {
        gameObject()->SetActive(false);
        if (engine::GameObject* mask = coverMask.get()) mask->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (engine::GameObject* mask = coverMask.get()) mask->SetActive(true);
    if (engine::Image* icon = unlockImage.get()) {
        const bool shown = showInfo == ShowUnlockInfo::All || showInfo == ShowUnlockInfo::Icon;
        icon->gameObject()->SetActive(shown);
        if (shown) icon->SetSprite(IconSprite());
    }
    const bool texts = showInfo == ShowUnlockInfo::All || showInfo == ShowUnlockInfo::Desc;
    if (engine::Text* desc = unlockText.get()) {
        desc->gameObject()->SetActive(texts);
        desc->SetText(unlockData->UnlockDesc.value_or(""));
    }
    if (engine::Text* simple = unlockSimpleText.get()) {
        simple->gameObject()->SetActive(texts);
        const std::string& text = unlockData->UnlockSimpleDesc.value_or("");
        simple->SetText(text.empty() ? fmt::format("x{0}", unlockData->Value) : text);
    }
}

void UnlockView::OpenUnlockInfo() {
    if (!unlockData) return;
    const std::string desc = unlockData->UnlockDesc.value_or("");
    if (unlockData->UnlockType == UnlockType::RoleShard &&
        UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount >= unlockData->Value) {
        bool spent = false;
        UserAssetsController::UseUserAssetsRoleShardsDatas(
            unlockData->Value, ShardsProductType::BranchImagePack, "", [&spent](bool ok) { spent = ok; });
        if (spent) {
            ToastsManager::ShowInfo(desc);
            unlockData->IsUnlock = true;
            Refresh();
            return;
        }
    }
    ToastsManager::ShowWarning(desc);
}

}  // namespace game
