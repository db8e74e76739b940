// The coins of a won level's leftover gifts: pooled coin objects that pop out of a gift in a fan,
// hover for a moment and fly in an arc to a target that may move, with listeners told of each arrival.
// One pool per scene; the newest one is the Instance.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

struct CoinArriveInfo {
    CoinArriveInfo(glm::vec3 worldPosition, int amount, engine::GameObject* coin)
        : WorldPosition(worldPosition), Amount(amount < 2 ? 1 : amount), CoinGameObject(coin) {}

    glm::vec3 WorldPosition;
    int Amount;
    engine::Ref<engine::GameObject> CoinGameObject;
    // This coin's part of its play's amount: an even share, the rest on the play's last arrival, so the
    // arrivals of one play add up to its amount.
    int Share = 1;
};

class CoinPool : public engine::ComponentBase<CoinPool> {
  public:
    using TargetGetter = std::function<glm::vec3()>;
    // Each listener answers a task the coin waits for before it goes back to the pool.
    using CoinArrivedHandler = engine::FuncEvent<engine::Task<void>, const CoinArriveInfo&>;

    CoinPool() = default;
    // A copy holds no coins of its own.
    CoinPool(const CoinPool& other);

    engine::Ref<engine::GameObject> coinPrefab;
    engine::Ref<engine::Transform> activeRoot;
    bool prewarmOnAwake = true;
    int prewarmCount = 12;
    int maxPoolSize = 60;
    int defaultCoinCount = 3;
    float fanRadius = 0.65f;
    float fanAngle = 70.0f;
    float spawnDelay = 0.05f;
    float targetScale = 1.0f;
    float startScale = 0.08f;
    float popDuration = 0.28f;
    float holdDuration = 0.28f;
    float pingPongHeight = 0.12f;
    float flyDuration = 0.65f;
    float flyArcHeight = 1.25f;
    float flySideOffset = 0.28f;
    float disappearDuration = 0.18f;
    float disappearPopScale = 1.35f;
    glm::vec3 spawnOffset{0, 1.5f, 0};

    static CoinArrivedHandler CoinArrived;

    // The live pool, or null.
    [[nodiscard]] static CoinPool* Instance() { return _instance.get(); }

    // Flies `count` coins from the spawn point to the target (read again at every step); onComplete
    // runs once every coin has arrived and gone back (at once when nothing can fly). Answers the coins.
    static std::vector<engine::GameObject*> PlayAt(glm::vec3 spawnPosition, TargetGetter targetPositionGetter,
                                                   int count, std::function<void()> onComplete,
                                                   float animationSpeed);
    static std::vector<engine::GameObject*> PlayAt(glm::vec3 spawnPosition, glm::vec3 targetPosition,
                                                   int count, std::function<void()> onComplete,
                                                   float animationSpeed);

    void Prewarm(int count);
    [[nodiscard]] int AvailableCount() const { return static_cast<int>(coinQueue.size()); }
    // 1 for a count of 0 or less, else at most 3 (the fan has three places).
    [[nodiscard]] static int ClampCoinCount(int count);
    [[nodiscard]] glm::vec3 GetSpawnLocalPosition(glm::vec3 worldPosition) const;
    void ValidatePoolSettings();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Play;

    std::vector<engine::GameObject*> PlayCoins(glm::vec3 spawnPosition, TargetGetter getter, int count,
                                               std::function<void()> onComplete, float animationSpeed);
    void PlayCoinSequence(engine::GameObject* coin, glm::vec3 localSpawn, glm::vec3 hoverPoint,
                          const TargetGetter& getter, float normalizedIndex, int index, float speed,
                          const std::shared_ptr<Play>& play);
    engine::Task<void> Arrive(engine::Ref<engine::GameObject> coin, glm::vec3 worldPosition,
                              std::shared_ptr<Play> play);
    glm::vec3 FanOffset(int index, int count, float radius) const;
    glm::vec3 ControlPoint(glm::vec3 start, glm::vec3 target, float normalizedIndex) const;
    engine::Transform* Root() const;
    engine::GameObject* CreateCoin();
    engine::GameObject* TakeCoin();
    void ReturnCoin(engine::GameObject* coin);

    std::deque<engine::Ref<engine::GameObject>> coinQueue;
    static inline engine::Ref<CoinPool> _instance;
};

}  // namespace game
