/*
 * Loads the gift records by label and serves each gift's model template and stage sprites from
 * them. LoadAllRoleSO runs from the hot update's success subscription and fills _giftDict, which
 * the lookups read. Models are held under this component and dropped when it is disabled. Sprites
 * are held under a child object with their own cancellation source, shared between callers and
 * kept until the home scene unloads or this object is destroyed.
 */
#include "game/Level/Gifts/GiftAddressableManager.h"

#include "game/Boot/HotUpdateManager.h"
#include "game/Core/AddressableAssetHelper.h"

#include "engine/content/ContentSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"

#include <fmt/format.h>

namespace game {

namespace {

const char* const kHomeScene = "MainScene";

}  // namespace

void GiftAddressableManager::Awake() {
    MonoSingleton::Awake();
    // A duplicate leaves before it subscribes, so _subscribed stays false and OnDestroy knows
    // there is nothing to undo.
    if (IsDuplicate()) return;
    _giftSpriteCacheCts = std::make_shared<engine::CancellationTokenSource>();
    // The separate owner keeps sprites apart from models: ReleaseAll(this) in OnDisable addresses
    // this component, not the child.
    engine::Transform* owner = transform()->Find(SpriteCacheOwnerName);
    if (!owner) owner = engine::GameObject::Create(SpriteCacheOwnerName, transform())->transform();
    _giftSpriteCacheOwner = owner;
    engine::SceneManager::sceneUnloaded.Subscribe(
        engine::Bind<&GiftAddressableManager::HandleSceneUnloaded>(this));
    _cts = std::make_shared<engine::CancellationTokenSource>();
    _subscribed = true;
    // Subscribed last, so a call to LoadAllRoleSO finds the sources and the sprite owner already
    // set up.
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&GiftAddressableManager::LoadAllRoleSO>(this));
}

void GiftAddressableManager::OnEnable() {
    // OnDisable leaves a cancelled source behind, and a token from it would stop each new model
    // load at once. The first enable keeps the source made in Awake.
    if (!_cts || _cts->IsCancellationRequested()) _cts = std::make_shared<engine::CancellationTokenSource>();
}

void GiftAddressableManager::OnDisable() {
    if (_cts) _cts->Cancel();
    AddressableAssetHelper::ReleaseAll(this);
}

void GiftAddressableManager::OnDestroy() {
    if (!_subscribed) return;  // a duplicate that removed itself
    _subscribed = false;
    engine::SceneManager::sceneUnloaded.Unsubscribe(
        engine::Bind<&GiftAddressableManager::HandleSceneUnloaded>(this));
    // No new source is made here, so a sprite load that starts after this point returns null.
    ReleaseGiftSpriteCache(false);
    if (_cts) _cts->Cancel();
    _cts.reset();
    AddressableAssetHelper::ReleaseAll(this);
    if (_loadHandle.IsValid()) _loadHandle.Release();
    _loadHandle = {};
    HotUpdateManager::UnsubscribeSucceeded(engine::Bind<&GiftAddressableManager::LoadAllRoleSO>(this));
    _giftDict.clear();
    _isLoaded = false;
}

// ---- records ----------------------------------------------------------------------------------------

void GiftAddressableManager::LoadAllRoleSO() {
    if (_isLoaded) {
        engine::Debug::Log("礼物SO已加载，无需重复加载");
        return;
    }
    // A second call while the first load runs would only repeat it.
    if (_loadHandle.IsValid() && !_loadHandle.IsDone()) return;
    // Reached with a valid handle only when an earlier load finished without success. That handle
    // is released and the load tried again.
    if (_loadHandle.IsValid()) _loadHandle.Release();
    _loadHandle = engine::ContentSystem::LoadAssetsAsync<GiftSO>(
        {GiftLabel}, [this](const std::shared_ptr<GiftSO>& record) { OnSingleLoaded(record); },
        engine::MergeMode::Union);
    // The handle goes in by value, so the coroutine has its own copy to wait on and to read the
    // status from.
    AwaitAllLoaded(_loadHandle).BindTo(this).Forget();
}

engine::Task<void> GiftAddressableManager::AwaitAllLoaded(
    engine::AsyncOperationHandle<std::vector<std::shared_ptr<GiftSO>>> handle) {
    engine::Task<void> done = handle.Task();
    co_await done;
    OnAllLoaded(handle);
}

void GiftAddressableManager::OnSingleLoaded(const std::shared_ptr<GiftSO>& record) {
    if (!record || record->GiftId.empty()) return;
    // The first record with an id wins and later ones are only reported, so pointers from
    // FindRecord are not replaced by a duplicate.
    if (_giftDict.count(record->GiftId)) {
        engine::Debug::LogWarning("礼物ID重复：" + record->GiftId + "，请检查SO配置");
        return;
    }
    _giftDict.emplace(record->GiftId, record);
}

void GiftAddressableManager::OnAllLoaded(
    const engine::AsyncOperationHandle<std::vector<std::shared_ptr<GiftSO>>>& handle) {
    if (handle.Status() == engine::AsyncOperationStatus::Succeeded) {
        _isLoaded = true;
        engine::Debug::Log(fmt::format("✅ 共加载 {0} 个礼物配置", _giftDict.size()));
        return;
    }
    engine::Debug::LogError("[GiftAddressableManager] 礼物SO加载失败: " +
                            engine::DescribeException(handle.OperationException()));
}

// The pointer belongs to _giftDict and is valid only while the record stays there; OnDestroy
// clears the map.
const GiftSO* GiftAddressableManager::FindRecord(const std::string& giftId) const {
    auto it = _giftDict.find(giftId);
    return it == _giftDict.end() ? nullptr : it->second.get();
}

// ---- templates --------------------------------------------------------------------------------------

engine::Task<std::shared_ptr<engine::ContentTemplate>> GiftAddressableManager::FindSOObj(int elementId) {
    const std::string key = std::to_string(elementId);
    auto it = _giftDict.find(key);
    if (it == _giftDict.end()) {
        engine::Debug::LogWarning(fmt::format("未找到元素：{0} 的配置", elementId));
        co_return nullptr;
    }
    engine::CancellationToken token = _cts ? _cts->Token() : engine::CancellationToken{};
    // Copied into the coroutine because the helper receives its address, and the record could
    // leave _giftDict during the wait.
    const engine::AssetReference reference = it->second->GiftModelRef;
    // The slot name contains the gift's id, so different gifts take different slots under this
    // owner. The token is cancelled by OnDisable.
    auto load = AddressableAssetHelper::LoadAssetReferenceGameObject(&reference, this,
                                                                     GiftModelSlotPrefix + key, token);
    co_return co_await load;
}

// ---- sprites ----------------------------------------------------------------------------------------

engine::Task<std::shared_ptr<engine::Sprite>> GiftAddressableManager::FindGiftSOSprite(
    std::string giftId, int levelStage, engine::CancellationToken token) {
    auto it = _giftDict.find(giftId);
    if (it == _giftDict.end()) {
        engine::Debug::LogWarning("未找到礼物：" + giftId + " 的配置");
        co_return nullptr;
    }
    const std::vector<engine::AssetReference>& sprites = it->second->GiftModelSprites;
    // With three sprites the stages 0 to 2 are accepted. Anything else gives a warning and null,
    // with no fallback to a lower stage.
    if (levelStage < 0 || levelStage >= static_cast<int>(sprites.size())) {
        engine::Debug::LogWarning(fmt::format("礼物 {0} 的展示图阶段越界：{1}", giftId, levelStage));
        co_return nullptr;
    }
    if (token.IsCancellationRequested()) co_return nullptr;
    // Id and stage together form the key, so stage 2 of gift 7 is "7:2" in the cache, among the
    // running loads and in the slot name.
    const std::string key = fmt::format("{0}:{1}", giftId, levelStage);
    if (auto cached = _giftSpriteCache.find(key); cached != _giftSpriteCache.end() && cached->second)
        co_return cached->second;

    std::shared_ptr<GiftSpriteLoadEntry> entry;
    // A second request for the same sprite joins the running load instead of starting another.
    if (auto running = _giftSpriteLoadEntries.find(key); running != _giftSpriteLoadEntries.end()) {
        entry = running->second;
    } else {
        entry = std::make_shared<GiftSpriteLoadEntry>();
        // Registered before the load starts, so a load that finishes without waiting still finds
        // its entry to remove.
        _giftSpriteLoadEntries[key] = entry;
        entry->Task = LoadAndCacheGiftSprite(sprites[static_cast<size_t>(levelStage)], key, entry);
    }
    engine::Task<std::shared_ptr<engine::Sprite>> shared = entry->Task;
    // Callers that cannot cancel, or whose load is already done, skip the race and await the
    // shared task directly.
    if (token.CanBeCanceled() && !shared.IsCompleted()) {
        // This caller leaves when its token is cancelled; the load goes on for the others.
        engine::CompletionSource<bool> finished;
        // Load and token both try to set the same result and the first one wins: true goes on to
        // the sprite, false returns null to this caller alone.
        shared.OnCompleted([finished]() mutable { finished.TrySetResult(true); });
        engine::CancellationRegistration left =
            token.Register([finished]() mutable { finished.TrySetResult(false); });
        engine::Task<bool> race = finished.Task();
        const bool completed = co_await race;
        if (!completed) co_return nullptr;
    }
    // If the load threw, awaiting the shared task passes the exception on to each caller that
    // waited for it.
    co_return co_await shared;
}

engine::Task<std::shared_ptr<engine::Sprite>> GiftAddressableManager::LoadAndCacheGiftSprite(
    engine::AssetReference reference, std::string key, std::shared_ptr<GiftSpriteLoadEntry> entry) {
    // Remembers the source the load began under. A release replaces or removes the member, which
    // is how a late result is recognised below.
    std::shared_ptr<engine::CancellationTokenSource> generation = _giftSpriteCacheCts;
    if (!generation || generation->IsCancellationRequested()) co_return nullptr;
    const std::string slot = GiftSpriteSlotPrefix + key;
    // Noted before the load starts, so a release in the middle of it covers this slot too.
    _giftSpriteSlots.insert(slot);
    auto forget = [this, &key, &entry] {
        auto it = _giftSpriteLoadEntries.find(key);
        // Compares the entry as well as the key: after a release a newer load may stand under the
        // same key, and an older one must not remove it.
        if (it != _giftSpriteLoadEntries.end() && it->second == entry) _giftSpriteLoadEntries.erase(it);
    };
    std::shared_ptr<engine::Sprite> sprite;
    try {
        auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, _giftSpriteCacheOwner.get(),
                                                                     slot, generation->Token());
        sprite = co_await load;
    } catch (...) {
        // The entry goes on failure too, or later requests would keep joining the failed task
        // instead of trying again.
        forget();
        throw;
    }
    forget();
    // A sprite that arrives after a release is not cached, since its slot has been given back and
    // the cache now belongs to a newer source.
    if (!sprite || generation->IsCancellationRequested() || _giftSpriteCacheCts != generation)
        co_return nullptr;
    _giftSpriteCache[key] = sprite;
    co_return sprite;
}

void GiftAddressableManager::ReleaseGiftSpriteCache(bool recreateCancellationSource) {
    // The source leaves the member before it is cancelled, so a load that resumes during Cancel
    // already sees that its time is over.
    std::shared_ptr<engine::CancellationTokenSource> generation = std::move(_giftSpriteCacheCts);
    _giftSpriteCacheCts.reset();
    if (generation) generation->Cancel();
    if (engine::Transform* owner = _giftSpriteCacheOwner.get()) {
        // Slots are released one by one through the owner they were loaded under, and the list is
        // cleared only afterwards.
        for (const std::string& slot : _giftSpriteSlots) AddressableAssetHelper::Release(owner, slot);
    }
    _giftSpriteCache.clear();
    _giftSpriteLoadEntries.clear();
    _giftSpriteSlots.clear();
    if (recreateCancellationSource) _giftSpriteCacheCts = std::make_shared<engine::CancellationTokenSource>();
}

void GiftAddressableManager::HandleSceneUnloaded(engine::Scene* scene) {
    // Only the home scene's unloading drops the sprites; other scenes leave them cached. A new
    // source is made at once so that sprites can be loaded again.
    if (scene && scene->name() == kHomeScene) ReleaseGiftSpriteCache(true);
}

}  // namespace game
