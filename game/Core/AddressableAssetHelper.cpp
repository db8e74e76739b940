#include "game/Core/AddressableAssetHelper.h"

#include "engine/render/Sprite.h"

namespace game {

engine::Task<std::shared_ptr<engine::Sprite>> AddressableAssetHelper::LoadAssetReferenceSprite(
    const engine::AssetReference* r, engine::Component* owner, std::string slot,
    engine::CancellationToken token) {
    return LoadAssetReference<engine::Sprite>(r, owner, std::move(slot), std::move(token));
}

engine::Task<std::shared_ptr<engine::ContentTemplate>> AddressableAssetHelper::LoadAssetReferenceGameObject(
    const engine::AssetReference* r, engine::Component* owner, std::string slot,
    engine::CancellationToken token) {
    auto load = LoadAssetReference<engine::ContentTemplate>(r, owner, std::move(slot), std::move(token));
    co_return co_await load;
}

AddressableAssetOwnerScope* AddressableAssetHelper::ScopeOf(engine::Component* owner, bool create) {
    if (!owner || owner->IsDestroyed()) return nullptr;
    engine::GameObject* go = owner->gameObject();
    if (!go) return nullptr;
    if (auto* scope = go->GetComponent<AddressableAssetOwnerScope>()) return scope;
    return create ? go->AddComponent<AddressableAssetOwnerScope>() : nullptr;
}

void AddressableAssetHelper::Release(engine::Component* owner, const std::string& slot) {
    if (auto* scope = ScopeOf(owner, false)) scope->Release(slot);
}

void AddressableAssetHelper::ReleaseAll(engine::Component* owner) {
    if (auto* scope = ScopeOf(owner, false)) scope->ReleaseAll();
}

}  // namespace game
