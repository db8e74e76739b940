/*
 * Loads one picture for a role view and sets it on an image, with the owner and its wish for the
 * picture checked again after the load.
 */
#include "game/Roles/RolePictures.h"

#include "game/Core/AddressableAssetHelper.h"

#include "engine/content/AssetReference.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

engine::Task<void> LoadRolePicture(engine::Component* owner, std::string slot, std::string key,
                                   engine::Ref<engine::Image> image, std::function<bool()> stillWanted,
                                   std::string logContext) {
    if (!owner || key.empty()) co_return;
    engine::Ref<engine::Component> alive(owner);
    const engine::AssetReference reference(key);
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, owner, std::move(slot));
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    // Tested before the missing-picture warning, so a load that has gone stale ends without
    // logging. An empty stillWanted counts as yes.
    if (!alive.get() || (stillWanted && !stillWanted())) co_return;
    if (!sprite) {
        engine::Debug::LogWarning("[" + logContext + "] 无法加载图片：" + key);
        co_return;
    }
    if (engine::Image* target = image.get()) target->SetSprite(std::move(sprite));
}

}  // namespace game
