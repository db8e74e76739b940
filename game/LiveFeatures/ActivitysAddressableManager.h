// The festival activities' records of the content label "ActivitySO", loaded once the content update
// has succeeded (a failed load is tried again at its next success), indexed by id in load order (the
// first record of an id wins); each record added gets the player's progress record. It also owns the
// activities' sprite cache, freed when the home scene unloads. Lives for the whole run.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/LiveFeatures/ActivitySO.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/AsyncOperationHandle.h"
#include "engine/object/Ref.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class ActivitysAddressableManager : public MonoSingleton<ActivitysAddressableManager>,
                                    public IDontDestroyOnLoad {
  public:
    static constexpr const char* Label = "ActivitySO";
    static constexpr const char* SpriteCacheOwnerName = "[ActivitySpriteCacheOwner]";

    ActivitysAddressableManager() = default;
    // A copy starts with nothing loaded: records, leases and caches are never shared.
    ActivitysAddressableManager(const ActivitysAddressableManager& other) : MonoSingleton(other) {}

    // How the label's records become assets; once at start-up, before the first content load.
    static void InstallContent();

    // True after a successful load of every record of the label.
    [[nodiscard]] bool IsLoaded() const { return _isLoaded; }
    // Loads every record of the label; runs when the content update succeeds.
    void LoadAllActivitySO();
    // A new list of the loaded records, in load order.
    [[nodiscard]] std::vector<std::shared_ptr<ActivitySO>> GetActivitySO() const { return _records; }
    [[nodiscard]] engine::Transform* SpriteCacheOwner() const { return _spriteCacheOwner.get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    using Handle = engine::AsyncOperationHandle<std::vector<std::shared_ptr<ActivitySO>>>;

    void OnSingleLoaded(const std::shared_ptr<ActivitySO>& record);
    engine::Task<void> AwaitAllLoaded(Handle handle);
    void ReleaseSpriteCache(bool recreateCancellationSource);
    void HandleSceneUnloaded(engine::Scene* scene);

    std::vector<std::shared_ptr<ActivitySO>> _records;
    std::set<std::string> _ids;
    bool _isLoaded = false;
    Handle _loadHandle;
    std::shared_ptr<engine::CancellationTokenSource> _cts;
    // Nothing fills the cache yet; what it holds is released with the home scene.
    std::map<std::string, std::shared_ptr<engine::Sprite>> _spriteCache;
    std::set<std::string> _spriteSlots;
    std::shared_ptr<engine::CancellationTokenSource> _spriteCacheCts;
    engine::Ref<engine::Transform> _spriteCacheOwner;
    bool _subscribed = false;
};

}  // namespace game
