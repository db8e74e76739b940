// The black-hole challenge in the level scene (level mode 1): it hides the backdrop, shows the planet
// field around the black hole, keeps spawning floating, spinning gifts in the ring around it, and scores
// every gift the dock takes and every triple. The score reaches the points settlement through
// SaveGameData. In mode 0 it runs the older generator of a classic box (a heap of gifts and refills).
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Level/BlackHole/BlackHoleConfiguration.h"
#include "game/Level/BlackHole/BlackHoleData.h"
#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Score/GiftScoreCue.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Object;

class GameBlackHoleCreate : public MonoSingleton<GameBlackHoleCreate> {
  public:
    // Tries for a free place per spawn, and how close two field objects may sit.
    static constexpr int kSpawnTries = 20;
    static constexpr float kMinSpacing = 2.0f;

    engine::Ref<engine::GameObject> Camera;
    engine::Camera* mainCamera = nullptr;
    int currentLevelIndex = 0;
    // ---- mode 0 ----
    int totalModels = 0;
    int nowmodel = 0;
    bool islimit = true;
    int modelTypes = 0;
    int layers = 6, rows = 4, cols = 5;
    glm::vec3 part1{0}, part2{0};
    std::vector<std::string> modelPrefabs;
    std::map<int, std::string> modeldict;
    std::string boxPrefab;
    int eliminateQuantity = 0;
    engine::Ref<BoxsControl> Upperbox, Lowerbox;
    std::vector<int> modelCounts, modelPool;
    std::mt19937 rng{std::random_device{}()};
    std::vector<std::string> TemporaryArray;
    // ---- mode 1 ----
    BlackHoleConfiguration config;
    std::vector<std::string> objectPrefabs;
    // With no templates of its own the field takes the level's gift templates once they are loaded.
    bool objectPrefabsFromLevel = false;
    engine::Ref<engine::GameObject> planets;
    float spawnScale = 1;
    engine::Ref<engine::Transform> planetsContainer;
    glm::vec3 blackHolePosition{0};
    BlackHoleData gameData;
    float spawnInterval = 0;
    std::vector<engine::Ref<engine::GameObject>> activeObjects;
    std::map<int, engine::Ref<engine::GameObject>> objectCoroutines;
    bool isGameActive = false;
    // The draws of the spawn positions and templates: a uniform float in [min, max] (the engine's shared
    // source unless a test gives its own).
    std::function<float(float, float)> randomRange;

    [[nodiscard]] float Percent() const { return _percent; }
    void SetPercent(float value);

    // Stores the result for the settlement: the score into EventManager::currentScore and the
    // configured reward multiplier into gameData.
    void SaveGameData();
    // Resumes a challenge after a revive (only while it is not active).
    void HandleGameRestart();
    // One spawn attempt (the loop calls it while fewer than maxObjectsOnScreen objects are live).
    void SpawnObject();
    // The ring position of step 3: angle, then u, then v from randomRange.
    [[nodiscard]] glm::vec3 GetRandomSpawnPosition();

    // ---- mode 0 ----
    // Copies per kind: floor(total / kinds) down to a multiple of 3, and 3 more for the first
    // floor(r / 3) kinds when the remainder r is at least 3. Empty for no kinds.
    [[nodiscard]] static std::vector<int> Distribution(int total, int kinds);
    // Fills modelCounts and the shuffled modelPool from modelPrefabs and totalModels.
    void BuildModelPool();
    // The heap, three gifts a frame, under the upper half's "upItems".
    engine::Task<void> GenerateHeap();
    void CreateModelUnlimited(bool isSame, int offset);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void InitBlackHole();
    void InitClassic();
    void Subscribe();
    void Unsubscribe();
    void BlackHoleAfterLoading();
    void HandleObjectClick(game::Object* obj);
    void HandleGameOver(bool isFinal);
    void HandleEliminate(int id);
    void ClaAfterLoading();
    void ClassicObjectClicked(game::Object* obj);
    bool AfterFunction1Clicked() { return false; }
    void EliminateEvent(int id, int count, std::shared_ptr<GiftScoreCue> cue);
    void StartSpawnLoop();
    engine::Task<void> SpawnLoop(engine::CancellationToken token);
    engine::Task<void> ClearNextFrame(engine::CancellationToken token);
    void StopRoutines();
    void TakeLevelTemplates();
    [[nodiscard]] static bool LevelGiftsLoaded();
    engine::GameObject* PlaceGift(const std::string& path, engine::Transform* parent, glm::vec3 localPosition,
                                  bool worldSpace);
    [[nodiscard]] engine::Transform* UpItems() const;
    [[nodiscard]] int ModeNumber() const { return mode_; }

    float _percent = 0;
    int mode_ = 0;
    bool subscribed_ = false;
    bool started_ = false;
    bool warnedNoTemplates_ = false;
    std::shared_ptr<engine::CancellationTokenSource> routines_;
};

}  // namespace game
