/*
 * Shows the lock of one unlock rule, with its icon and texts, and answers a tap on its info
 * button. SetData stores the rule and calls Refresh, which hides the widget and its cover when
 * nothing is locked. A tap shows the rule's description as a toast; for a role-shard rule with a
 * grant set and enough shards it first spends them and grants the unlock as one claim, then
 * refreshes.
 */
#include "game/Roles/UnlockView.h"

#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <stdexcept>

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
    // The detail is shared, not copied, so the IsUnlock written after a purchase is seen by every
    // other holder of the same object.
    unlockData = data;
    showInfo = info;
    Refresh();
}

void UnlockView::SetId(int unlockId, ShowUnlockInfo info) {
    SetData(GameCommonController::GetUnlockDetail(unlockId), info);
}

// The first source that applies wins: the rule's own sprite, then the fixed sprite for
// unlockSpriteId 0, 1 or 2, then the icon of the unlock kind. The heart lock is the fallback, also
// when no rule is set.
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
    if (unlockData) {
        // The catalogue answers an unknown key with its last entry: only the kind's own icon counts.
        const std::string kind(engine::EnumName(unlockData->UnlockType));
        const std::optional<LocalResModel> entry =
            LocalResController::GetLocalResConfig(LocalResType::UnlockIcon, kind, -1, false);
        if (entry && entry->Key == kind)
            if (std::shared_ptr<engine::Sprite> icon =
                    LocalResController::GetResource(LocalResType::UnlockIcon, kind))
                return icon;
    }
    return engine::SpriteLibrary::GetShared(kHeartLockSprite);
}

void UnlockView::Refresh() {
    // The code below reads unlockData without a check, so IsLocked() may be true only while a rule
    // is set.
    if (!IsLocked()) {
        gameObject()->SetActive(false);
        if (engine::GameObject* mask = coverMask.get()) mask->SetActive(false);
        return;
    }
    // Refresh can be called on the hidden widget, so a rule that is locked again brings it back.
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
        // Without a short description the label shows the price: a Value of 30 reads "x30".
        simple->SetText(text.empty() ? fmt::format("x{0}", unlockData->Value) : text);
    }
}

void UnlockView::OpenUnlockInfo() {
    if (!unlockData) return;
    // Copied before the purchase, so the toast keeps this text even if the grant gives the widget
    // another rule.
    const std::string desc = unlockData->UnlockDesc.value_or("");
    if (unlockData->UnlockType == UnlockType::RoleShard && !shardGrant_)
        engine::Debug::LogWarning(
            fmt::format("[UnlockView] The role-shard rule {0} has nothing to grant here; no shards are spent",
                        unlockData->Id));
    // The order of the conditions matters: spending has effects, so it comes last, after the kind,
    // the grant and the balance have been checked. With a Value of 30, 30 shards are enough, while
    // 29 lead to the warning toast below, as does a failed claim.
    if (unlockData->UnlockType == UnlockType::RoleShard && shardGrant_ &&
        UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount >= unlockData->Value &&
        SpendShardsAndGrant()) {
        ToastsManager::ShowInfo(desc);
        unlockData->IsUnlock = true;
        Refresh();
        return;
    }
    ToastsManager::ShowWarning(desc);
}

// Needs unlockData and shardGrant_ to be set, which OpenUnlockInfo checks. The price and rule id
// are copied first, for the same reason as the grant.
bool UnlockView::SpendShardsAndGrant() {
    const int price = unlockData->Value;
    const int ruleId = unlockData->Id;
    ShardGrant grant = shardGrant_;  // the grant may refresh the owner, and with it this widget
    // Spent shards without the thing they bought would be paid for nothing: one claim, or neither.
    return UserAssetsClaimJournal::Apply([&] {
        // The callback writes to this local, and the result is read right after the call, so it
        // has to run before the call returns.
        bool spent = false;
        UserAssetsController::UseUserAssetsRoleShardsDatas(price, ShardsProductType::BranchImagePack, "",
                                                           [&spent](bool ok) { spent = ok; });
        // Throwing is how this step tells Apply that the claim failed. The grant runs only once
        // the shards are spent, so nothing is granted unpaid.
        if (!spent) throw std::runtime_error(fmt::format("{0} role shards could not be spent", price));
        if (!grant())
            throw std::runtime_error(
                fmt::format("the role-shard unlock of rule {0} was not recorded", ruleId));
    });
}

}  // namespace game
