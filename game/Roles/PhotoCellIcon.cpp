/*
 * Each request for a picture cancels the one before it and starts a coroutine that loads into the
 * owner's slot. What was asked for is kept apart from what was last set on the image, so a late
 * result can be recognised and dropped.
 */
#include "game/Roles/PhotoCellIcon.h"

#include "game/Core/AddressableAssetHelper.h"

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

void PhotoCellIcon::Show(engine::Component* owner, engine::Image* image, const std::string& icon, bool owned) {
    if (!owner || !image) return;
    shown_ = icon;
    if (icon.empty()) {
        AddressableAssetHelper::Release(owner, slot_);
        // After one clearing the sprite is null and the owned state matches, so repeated empty
        // requests leave the image alone.
        if (lastSprite_ || lastOwned_ != owned) {
            image->SetSprite(nullptr);
            lastSprite_.reset();
            lastOwned_ = owned;
        }
        return;
    }
    Cancel();
    cts_ = std::make_shared<engine::CancellationTokenSource>();
    Load(owner, engine::Ref<engine::Image>(image), icon, owned, cts_->Token()).Forget();
}

engine::Task<void> PhotoCellIcon::Load(engine::Component* owner, engine::Ref<engine::Image> image,
                                       std::string icon, bool owned, engine::CancellationToken token) {
    // This lives in the owner: once the owner is gone, nothing of it is touched.
    engine::Ref<engine::Component> self(owner);
    // Kept in the coroutine's frame because the load receives its address and may still need it
    // while suspended.
    const engine::AssetReference reference(icon);
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, owner, slot_, token);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    engine::Component* live = self.get();
    // The owner is tested first: shown_ lies inside it and may be read only while it lives.
    if (!live || token.IsCancellationRequested() || !live->isActiveAndEnabled() || shown_ != icon) co_return;
    if (sprite == lastSprite_ && lastOwned_ == owned) co_return;
    if (engine::Image* shownOn = image.get()) shownOn->SetSprite(sprite);
    lastSprite_ = sprite;
    lastOwned_ = owned;
}

}  // namespace game
