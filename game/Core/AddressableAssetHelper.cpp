/*
 * Provides the typed loads, the video display and the slot releases around the LoadAssetReference
 * template. The typed loads are defined here because the header only forward-declares the sprite
 * and the clip. Loaded assets are held by a scope component on the owner's scene object, which
 * ScopeOf finds or adds.
 */
#include "game/Core/AddressableAssetHelper.h"

#include "game/ChapterPackages/ImageFrame.h"

#include "engine/render/Sprite.h"
#include "engine/video/VideoClip.h"

namespace game {

engine::Task<std::shared_ptr<engine::Sprite>> AddressableAssetHelper::LoadAssetReferenceSprite(
    const engine::AssetReference* r, engine::Component* owner, std::string slot,
    engine::CancellationToken token) {
    return LoadAssetReference<engine::Sprite>(r, owner, std::move(slot), std::move(token));
}

engine::Task<std::shared_ptr<engine::VideoClip>> AddressableAssetHelper::LoadAssetReferenceVideo(
    const engine::AssetReference* r, engine::Component* owner, std::string slot,
    engine::CancellationToken token) {
    return LoadAssetReference<engine::VideoClip>(r, owner, std::move(slot), std::move(token));
}

// Loads first, then hands the clip to the frame. A false answer after the load does not empty the
// slot: a clip already committed there stays until it is replaced or released.
engine::Task<bool> AddressableAssetHelper::LoadAndSetVideoClip(const engine::AssetReference* r,
                                                               ImageFrame* image, engine::Component* owner,
                                                               std::string slot,
                                                               engine::CancellationToken token,
                                                               std::string logContext) {
    if (!r || !image || image->IsDestroyed() || !owner) co_return false;
    // Kept as a reference that can be asked again after the wait, because the raw pointer may no
    // longer be valid then.
    engine::Ref<ImageFrame> frame(image);
    // The token is copied here, not moved, because the cancellation checks and the frame's own
    // call still need it.
    auto load = LoadAssetReferenceVideo(r, owner, std::move(slot), token);
    std::shared_ptr<engine::VideoClip> clip = co_await load;
    if (!clip || token.IsCancellationRequested()) {
        // Cancellation is an expected end and gives no warning.
        if (!clip && !token.IsCancellationRequested() && !logContext.empty())
            engine::Debug::LogWarning("[" + logContext + "] 无法加载视频资源");
        co_return false;
    }
    // The frame may have gone while the clip loaded.
    ImageFrame* live = frame.get();
    if (!live) co_return false;
    auto set = live->SetVideoClipAsset(std::move(clip), std::move(token));
    co_return co_await set;
}

engine::Task<std::shared_ptr<engine::ContentTemplate>> AddressableAssetHelper::LoadAssetReferenceGameObject(
    const engine::AssetReference* r, engine::Component* owner, std::string slot,
    engine::CancellationToken token) {
    auto load = LoadAssetReference<engine::ContentTemplate>(r, owner, std::move(slot), std::move(token));
    co_return co_await load;
}

// The scope belongs to the scene object, so components on the same object share it, and equal slot
// names there mean the same slot. Loads pass true for create; releases pass false, so that they
// never add a scope just to empty it.
AddressableAssetOwnerScope* AddressableAssetHelper::ScopeOf(engine::Component* owner, bool create) {
    if (!owner || owner->IsDestroyed()) return nullptr;
    engine::GameObject* go = owner->gameObject();
    if (!go) return nullptr;
    if (auto* scope = go->GetComponent<AddressableAssetOwnerScope>()) return scope;
    return create ? go->AddComponent<AddressableAssetOwnerScope>() : nullptr;
}

// Also makes a load still running for the slot stale, as the scope raises the slot's version.
void AddressableAssetHelper::Release(engine::Component* owner, const std::string& slot) {
    if (auto* scope = ScopeOf(owner, false)) scope->Release(slot);
}

void AddressableAssetHelper::ReleaseAll(engine::Component* owner) {
    if (auto* scope = ScopeOf(owner, false)) scope->ReleaseAll();
}

}  // namespace game
