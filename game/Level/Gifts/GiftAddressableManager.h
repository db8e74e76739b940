// The gift records of the content label "GiftSO", loaded once the content update has succeeded, and
// the two look-ups they serve by gift id: the template of the gift's scene object (leased to this
// manager until it is disabled or destroyed) and the gift's flat picture of one display stage (cached,
// one load shared by concurrent requests, all released when the home scene unloads).
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Level/Gifts/GiftSO.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/AsyncOperationHandle.h"
#include "engine/content/ContentTemplate.h"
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

class GiftAddressableManager : public MonoSingleton<GiftAddressableManager>, public IDontDestroyOnLoad {
  public:
    static constexpr const char* GiftLabel = "GiftSO";
    static constexpr const char* GiftSpriteSlotPrefix = "Gift.Sprite:";
    static constexpr const char* GiftModelSlotPrefix = "Gift.Model:";
    static constexpr const char* SpriteCacheOwnerName = "[GiftSpriteCacheOwner]";

    GiftAddressableManager() = default;
    // A copy starts with nothing loaded: records, leases and caches are never shared.
    GiftAddressableManager(const GiftAddressableManager& other) : MonoSingleton(other) {}

    // The gift's template, loaded into this manager's slot "Gift.Model:" + id; none for an id without
    // a record, a failed or cancelled load, or one superseded by a newer request of the same id.
    engine::Task<std::shared_ptr<engine::ContentTemplate>> FindSOObj(int elementId);
    // The gift's picture of the stage; none for an unknown gift, a stage it has no picture for, or when
    // the caller's token is cancelled (the load goes on for the others).
    engine::Task<std::shared_ptr<engine::Sprite>> FindGiftSOSprite(std::string giftId, int levelStage,
                                                                   engine::CancellationToken token = {});
    // True after every record of the label loaded.
    [[nodiscard]] bool IsLoaded() const { return _isLoaded; }
    // Loads every record of the label; runs when the content update succeeds.
    void LoadAllRoleSO();

    // The record of a gift id, or null (the level's checks and tests).
    [[nodiscard]] const GiftSO* FindRecord(const std::string& giftId) const;
    [[nodiscard]] int RecordCount() const { return static_cast<int>(_giftDict.size()); }
    [[nodiscard]] engine::Transform* SpriteCacheOwner() const { return _giftSpriteCacheOwner.get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct GiftSpriteLoadEntry {
        engine::Task<std::shared_ptr<engine::Sprite>> Task;
    };

    void OnSingleLoaded(const std::shared_ptr<GiftSO>& record);
    void OnAllLoaded(const engine::AsyncOperationHandle<std::vector<std::shared_ptr<GiftSO>>>& handle);
    engine::Task<void> AwaitAllLoaded(
        engine::AsyncOperationHandle<std::vector<std::shared_ptr<GiftSO>>> handle);
    engine::Task<std::shared_ptr<engine::Sprite>> LoadAndCacheGiftSprite(
        engine::AssetReference reference, std::string key, std::shared_ptr<GiftSpriteLoadEntry> entry);
    void ReleaseGiftSpriteCache(bool recreateCancellationSource);
    void HandleSceneUnloaded(engine::Scene* scene);

    std::map<std::string, std::shared_ptr<const GiftSO>> _giftDict;
    std::map<std::string, std::shared_ptr<engine::Sprite>> _giftSpriteCache;
    std::map<std::string, std::shared_ptr<GiftSpriteLoadEntry>> _giftSpriteLoadEntries;
    std::set<std::string> _giftSpriteSlots;
    bool _isLoaded = false;
    std::shared_ptr<engine::CancellationTokenSource> _cts;
    engine::AsyncOperationHandle<std::vector<std::shared_ptr<GiftSO>>> _loadHandle;
    // The sprite cache's generation: a load that ends after a release finds another source here.
    std::shared_ptr<engine::CancellationTokenSource> _giftSpriteCacheCts;
    engine::Ref<engine::Transform> _giftSpriteCacheOwner;
    bool _subscribed = false;
};

}  // namespace game
