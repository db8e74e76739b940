// The level loading screen, the one component of "LoadingScene": a short cartoon over the pack's
// picture (five day windows sliding one step to the day being entered, or for the black-hole challenge
// a swarm of gifts spiralling into a centre) while "GameScene" loads on top; then it announces the
// level scene and unloads its own scene. A level scene that cannot be loaded sends the player home.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ImageFrame;

class LoadingPanel : public engine::ComponentBase<LoadingPanel> {
  public:
    static constexpr const char* SUB_LEVEL_PREFIX = "Date";
    static constexpr const char* kSceneName = "LoadingScene";
    static constexpr const char* kGameSceneName = "GameScene";
    static constexpr float kFadeSeconds = 2.4f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr double kHoldSeconds = 1.5;
    static constexpr double kSpawnIntervalSeconds = 0.17;
    // Below this distance a model has arrived.
    static constexpr float kArrivalDistance = 0.1f;

    engine::Ref<engine::Image> Fadein;
    int currrentday = 0;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::RectTransform> one, two, three, four, five;
    engine::Ref<engine::Text> oneText, twoText, threeText, fourText, fiveText;
    engine::Ref<ImageFrame> imageFrameBG;
    // Template paths of the gift models the black-hole cartoon spawns.
    std::vector<std::string> blackHoleObjectTemplates;
    engine::Ref<engine::Transform> blackHoleCenter;
    engine::Ref<engine::Transform> blackHoleObjectsContainer;
    engine::Ref<engine::GameObject> blackHoleBackgroundCanvas;
    // The classic cartoon's backdrop, picture, title and windows: over the swarm they would hide it, so
    // they are hidden in black-hole mode (the cover too).
    engine::Ref<engine::GameObject> classicParts;
    int totalNum = 20;
    float spawnRadius = 10;
    float spawnScale = 1;
    float baseOrbitSpeed = 90;
    float orbitSpeedVariation = 30;
    float baseInwardSpeed = 2;
    float inwardSpeedVariation = 0.5f;

    // The draws of the swarm; seeded from the device unless a test fixed the seed.
    std::mt19937 random{std::random_device{}()};
    static void SetSeedForTests(std::optional<unsigned> seed) { seedForTests_ = seed; }

    // The day of the windows for a valid chapter (chapter - 1), and which of the five windows a day
    // hides so that no window numbered below 1 shows.
    [[nodiscard]] static int DayOf(int validSubLevel) { return validSubLevel - 1; }
    [[nodiscard]] static std::vector<bool> VisibleWindows(int day);
    // The five labels of a day: "Date" and day-2 ... day+2, no blank.
    [[nodiscard]] static std::vector<std::string> WindowLabels(int day);
    // One frame of a model's fall: the new distance to the centre.
    [[nodiscard]] static float NextDistance(float distance, float initialDistance, float dt,
                                            float inwardSpeed);
    // A model's scale factor at a distance: 1 until 30 % of the way is left, then down to 0.05.
    [[nodiscard]] static float ScaleFactor(float distance, float initialDistance);

    [[nodiscard]] bool IsBlackHoleMode() const { return isBlackHoleMode; }
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& BlackHoleLoadingObjects() const {
        return blackHoleLoadingObjects;
    }
    // Told each model as it spawns (tests watch the swarm).
    std::function<void(engine::GameObject*)> onSpawned;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Initimage();
    void InitWindows();
    void InitPos();
    void CheckGameMode();
    void UpdateUI();
    engine::Task<void> RevealPicture(engine::Ref<ImageFrame> frame);
    engine::Task<void> LoadGameScene();
    engine::Task<void> LoadCartoon();
    engine::Task<void> FinishLoading();
    engine::Task<void> BlackHoleLoadCartoon();
    engine::Task<void> SpawnBlackHoleObjects();
    void SpawnSingleBlackHoleObject();
    glm::vec3 GetRandomLocalSpawnPosition();
    engine::Task<void> OrbitObjectToBlackHole(engine::Ref<engine::GameObject> model, float angle,
                                              float distance);
    void ObjectReachedBlackHole(engine::GameObject* model);
    float Uniform(float lo, float hi);

    std::array<engine::Ref<engine::RectTransform>*, 5> Windows() {
        return {&one, &two, &three, &four, &five};
    }

    glm::vec3 oneOriginalPos{}, twoOriginalPos{}, threeOriginalPos{}, fourOriginalPos{}, fiveOriginalPos{};
    std::vector<engine::Ref<engine::GameObject>> blackHoleLoadingObjects;
    std::map<int, engine::Task<void>> objectRoutines;
    bool isBlackHoleMode = false;
    bool clockwise = false;
    // The load of "GameScene"; none until it started, or when it could not be started.
    std::optional<engine::Task<void>> gameSceneLoad;
    bool loadFailed_ = false;
    static inline std::optional<unsigned> seedForTests_;
};

}  // namespace game
