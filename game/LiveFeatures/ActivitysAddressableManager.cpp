/*
 * Loads the activity records by label once the hot update has succeeded, and keeps the first
 * record of each id. Each accepted record also goes to the progress side at once, so progress
 * handling does not wait for the whole load. A separate sprite cache has its own owner and
 * cancellation source, and is emptied when the home scene unloads or the manager ends. Awake sets
 * up what OnDestroy undoes, and a duplicate instance skips both.
 */
#include "game/LiveFeatures/ActivitysAddressableManager.h"

#include "game/Boot/HotUpdateManager.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/ContentLoaders.h"
#include "game/LiveFeatures/ActivityController.h"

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

void ActivitysAddressableManager::InstallContent() {
    ContentLoaders::RegisterRecord<ActivitySO>();
}

void ActivitysAddressableManager::Awake() {
    MonoSingleton::Awake();
    // A duplicate leaves before it subscribes to anything, and _subscribed stays false to tell
    // OnDestroy so.
    if (IsDuplicate()) return;
    _spriteCacheCts = std::make_shared<engine::CancellationTokenSource>();
    // The sprites hang on a child transform instead of this component, so their slots are released
    // by owner and name, apart from the ReleaseAll calls made for the manager itself.
    engine::Transform* owner = transform()->Find(SpriteCacheOwnerName);
    if (!owner) owner = engine::GameObject::Create(SpriteCacheOwnerName, transform())->transform();
    _spriteCacheOwner = owner;
    engine::SceneManager::sceneUnloaded.Subscribe(
        engine::Bind<&ActivitysAddressableManager::HandleSceneUnloaded>(this));
    _cts = std::make_shared<engine::CancellationTokenSource>();
    _subscribed = true;
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&ActivitysAddressableManager::LoadAllActivitySO>(this));
}

void ActivitysAddressableManager::OnEnable() {
    // A cancelled source cannot be used again, so enabling after a disable needs a fresh one.
    if (!_cts || _cts->IsCancellationRequested()) _cts = std::make_shared<engine::CancellationTokenSource>();
}

void ActivitysAddressableManager::OnDisable() {
    // Disabling cancels and releases assets held under this component, but leaves the records and
    // the load handle in place.
    if (_cts) _cts->Cancel();
    AddressableAssetHelper::ReleaseAll(this);
}

void ActivitysAddressableManager::OnDestroy() {
    if (!_subscribed) return;  // a duplicate that removed itself
    _subscribed = false;
    engine::SceneManager::sceneUnloaded.Unsubscribe(
        engine::Bind<&ActivitysAddressableManager::HandleSceneUnloaded>(this));
    // No new source is made, as no sprite load should follow the manager's end.
    ReleaseSpriteCache(false);
    if (_cts) _cts->Cancel();
    _cts.reset();
    AddressableAssetHelper::ReleaseAll(this);
    if (_loadHandle.IsValid()) _loadHandle.Release();
    _loadHandle = {};
    HotUpdateManager::UnsubscribeSucceeded(
        engine::Bind<&ActivitysAddressableManager::LoadAllActivitySO>(this));
    _records.clear();
    _ids.clear();
    _isLoaded = false;
}

void ActivitysAddressableManager::LoadAllActivitySO() {
    // Three cases follow: a finished load and a running one both return, while a handle that is
    // done without _isLoaded being set is released and loaded anew.
    if (_isLoaded) {
        engine::Debug::Log("礼物SO已加载，无需重复加载");
        return;
    }
    // A second call while the first load runs would only repeat it.
    if (_loadHandle.IsValid() && !_loadHandle.IsDone()) return;
    if (_loadHandle.IsValid()) {
        // A failed round: its records go, so the new round adds each once.
        _loadHandle.Release();
        _records.clear();
        _ids.clear();
    }
    // Records arrive one at a time through the callback, so _records can hold part of the set
    // until _isLoaded is true.
    _loadHandle = engine::ContentSystem::LoadAssetsAsync<ActivitySO>(
        {Label}, [this](const std::shared_ptr<ActivitySO>& record) { OnSingleLoaded(record); },
        engine::MergeMode::Union);
    AwaitAllLoaded(_loadHandle).BindTo(this).Forget();
}

void ActivitysAddressableManager::OnSingleLoaded(const std::shared_ptr<ActivitySO>& record) {
    if (!record || record->id.empty()) return;
    // The first record wins: a second one with the same id is dropped even if its activityVersion
    // differs.
    if (_ids.count(record->id)) {
        engine::Debug::LogWarning("活动ID重复：" + record->id + "，请检查SO配置");
        return;
    }
    _ids.insert(record->id);
    _records.push_back(record);
    // Runs after the record is stored, and only for accepted records, so a duplicate never touches
    // the player's progress.
    ActivityController::SaveUserActivityDataWhenHas(record.get());
}

// Takes the handle by value, so it can still ask about its own load after the member has been
// reset or replaced.
engine::Task<void> ActivitysAddressableManager::AwaitAllLoaded(Handle handle) {
    engine::Task<void> done = handle.Task();
    co_await done;
    if (!handle.IsValid()) co_return;  // given back by a newer load or the manager's end
    if (handle.Status() == engine::AsyncOperationStatus::Succeeded) {
        // Set only on success. After a failure the finished handle stays behind, and the next
        // LoadAllActivitySO call takes that as the sign to try again.
        _isLoaded = true;
        engine::Debug::Log(fmt::format("✅ 共加载 {0} 个活动配置", _records.size()));
        co_return;
    }
    engine::Debug::LogError("[ActivitysAddressableManager] 活动SO加载失败: " +
                            engine::DescribeException(handle.OperationException()));
}

void ActivitysAddressableManager::ReleaseSpriteCache(bool recreateCancellationSource) {
    // The source is moved out and cancelled before any slot is released, so loads of the old
    // generation are told to stop before their slots go.
    std::shared_ptr<engine::CancellationTokenSource> generation = std::move(_spriteCacheCts);
    _spriteCacheCts.reset();
    if (generation) generation->Cancel();
    // If the owner is already gone the slots are not released by name, but the cache and slot list
    // are still cleared.
    if (engine::Transform* owner = _spriteCacheOwner.get()) {
        for (const std::string& slot : _spriteSlots) AddressableAssetHelper::Release(owner, slot);
    }
    _spriteCache.clear();
    _spriteSlots.clear();
    if (recreateCancellationSource) _spriteCacheCts = std::make_shared<engine::CancellationTokenSource>();
}

void ActivitysAddressableManager::HandleSceneUnloaded(engine::Scene* scene) {
    // Unloading another scene leaves the sprites cached. The fresh source lets sprites be loaded
    // again on the next visit.
    if (scene && scene->name() == kHomeScene) ReleaseSpriteCache(true);
}

}  // namespace game
