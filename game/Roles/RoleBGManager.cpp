/*
 * Collects the background sprites for a list of roles. SetBgImage cancels the run before it,
 * empties the slots, then takes each role's key from BackgroundOf and awaits its sprite before
 * turning to the next role. The cancellation source in cts_ is what the runs and the component's
 * end share: whoever cancels it stops a waiting run at its next check.
 */
#include "game/Roles/RoleBGManager.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleAddressableManager.h"

#include "engine/content/AssetReference.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

void RoleBGManager::SetRoleBG(const std::shared_ptr<engine::Sprite>& bottomBG,
                              const std::shared_ptr<engine::Sprite>& topBG) {
    if (engine::Image* bottom = BottomBG.get()) bottom->SetSprite(bottomBG);
    if (engine::Image* top = TopBG.get()) top->SetSprite(topBG);
}

std::string RoleBGManager::BackgroundOf(const std::string& roleId) {
    std::shared_ptr<RoleSO> record = RoleAddressableManager::Instance()->FindSO(roleId);
    if (!record || record->CharacterIllustrations.empty()) return {};
    const UserRoleOrThemeGameModel* owned = ImagePackGameController::GetUserRoleOrTheme(roleId);
    if (!owned || owned->CharacterIllustrationId.empty())
        return record->CharacterIllustrations.front().Background;
    for (const CharacterIllustrationItem& item : record->CharacterIllustrations)
        if (item.RoleIllustrationId == owned->CharacterIllustrationId) return item.Background;
    // A chosen illustration that the record does not list gives no key, so the role is skipped
    // instead of falling back to the first illustration.
    return {};
}

engine::Task<void> RoleBGManager::SetBgImage(std::optional<std::vector<std::string>> roleIds, std::string) {
    if (!roleIds) co_return;
    if (cts_) cts_->Cancel();
    auto source = std::make_shared<engine::CancellationTokenSource>();
    cts_ = source;
    const engine::CancellationToken token = source->Token();
    Clear();
    engine::Ref<RoleBGManager> self(this);
    for (const std::string& roleId : *roleIds) {
        const std::string background = BackgroundOf(roleId);
        if (background.empty()) continue;
        const engine::AssetReference reference(background);
        auto load =
            AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, SlotPrefix + roleId, token);
        std::shared_ptr<engine::Sprite> sprite = co_await load;
        // A newer run, a disable or the component's end: this run adds nothing more.
        if (token.IsCancellationRequested() || !self.get()) co_return;
        // Skipped roles and failed loads leave no gap: if the second of three roles has no
        // background, the third one's sprite sits at index 1.
        if (sprite) roleBGs.push_back(std::move(sprite));
    }
}

void RoleBGManager::Clear() {
    AddressableAssetHelper::ReleaseAll(this);
    roleBGs.clear();
    SetRoleBG(nullptr, nullptr);
}

void RoleBGManager::OnDisable() {
    // Cancelling comes before clearing, so a load that ends later adds nothing to the emptied
    // list.
    if (cts_) cts_->Cancel();
    Clear();
}

void RoleBGManager::OnDestroy() {
    if (cts_) cts_->Cancel();
    cts_.reset();
    Clear();
}

}  // namespace game
