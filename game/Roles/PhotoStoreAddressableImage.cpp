/*
 * Enabling hides the image and starts a load; the load's end or a disable, whichever comes first,
 * puts the image's enabled state back. _loadCts also marks that an enable got as far as loading,
 * which OnDisable relies on before it undoes anything.
 */
#include "game/Roles/PhotoStoreAddressableImage.h"

#include "game/Core/AddressableAssetHelper.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

void PhotoStoreAddressableImage::OnEnable() {
    _image = gameObject()->GetComponent<engine::Image>();
    engine::Image* image = _image.get();
    if (!image || !spriteReference || !spriteReference->RuntimeKeyIsValid()) return;
    // Remembered before hiding, so an image that was switched off beforehand does not come back
    // switched on.
    _imageWasEnabled = image->enabled();
    image->SetEnabled(false);
    _loadCts = std::make_shared<engine::CancellationTokenSource>();
    engine::Ref<PhotoStoreAddressableImage> self(this);
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine's frame, whereas captures would vanish with the temporary lambda at the first
    // suspension.
    [](engine::Ref<PhotoStoreAddressableImage> owner, engine::CancellationToken token) -> engine::Task<void> {
        try {
            if (PhotoStoreAddressableImage* view = owner.get()) {
                auto load = view->Load(token);
                co_await load;
            }
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            engine::Debug::LogError("[PhotoStoreAddressableImage] " +
                                    engine::DescribeException(std::current_exception()));
        }
    }(self, _loadCts->Token())
                                                                                              .Forget();
}

engine::Task<void> PhotoStoreAddressableImage::Load(engine::CancellationToken token) {
    engine::Ref<PhotoStoreAddressableImage> self(this);
    const engine::AssetReference reference = *spriteReference;
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, SpriteSlot, token);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    // The component may have been destroyed during the wait, so from here on members are reached
    // only through the checked pointer.
    PhotoStoreAddressableImage* view = self.get();
    if (!view || token.IsCancellationRequested() || !view->isActiveAndEnabled()) co_return;
    if (engine::Image* image = view->_image.get()) {
        // A sprite set by other code during the load is kept, and the loaded one is released at
        // once.
        if (!image->sprite()) {
            view->_loadedSprite = sprite;
            image->SetSprite(sprite);
        } else {
            AddressableAssetHelper::Release(view, SpriteSlot);
        }
        image->SetEnabled(view->_imageWasEnabled);
    }
}

void PhotoStoreAddressableImage::OnDisable() {
    // Without a source no load was started, and _imageWasEnabled does not describe the image.
    if (!_loadCts) return;
    _loadCts->Cancel();
    _loadCts.reset();
    if (engine::Image* image = _image.get()) {
        // Clears only the sprite set by Load; one put there since by other code stays.
        if (_loadedSprite && image->sprite() == _loadedSprite.get()) image->SetSprite(nullptr);
        image->SetEnabled(_imageWasEnabled);
    }
    _loadedSprite.reset();
    AddressableAssetHelper::Release(this, SpriteSlot);
}

}  // namespace game
