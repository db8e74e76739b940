// The level director: the scene singleton of "GameScene" that runs a level. At its first frame it
// loads the level's gift set, sets the level up from the level and chapter configuration, places the
// box and lets it adapt its size to the first gifts, shuffles the pool of gift ids the whole level
// draws from, creates the first gifts cell by cell within a frame budget and hands them to the box;
// then it reports the level ready, or sends the player home with a toast. During play it refills the
// box after eliminations from the same pool.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Gifts/ElementModelInPanel.h"
#include "game/Gifts/GameCommonConfigData.h"
#include "game/Gifts/GameElementModel.h"
#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Director/LevelCompleteStatus.h"

#include "game/Level/Director/LevelPayDue.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class ElementPrefab;
class GiftScoreCue;

class GameManager : public MonoSingleton<GameManager> {
  public:
    static constexpr double InitialGenerationFrameBudgetMilliseconds = 6.0;
    static constexpr int GEN_OFFSET_Y = 16;
    static constexpr double SLIDE_X_DISTANCE = 12.0;
    static constexpr const char* DefaultBoxPrefab = "Level/GameBox";

    struct InitialModelGenerationResult {
        std::vector<engine::Ref<engine::GameObject>> Models;
        int YieldedFrameCount = 0;
    };

    // ---- adaptive box ----
    bool adaptiveBoxLayout = true;
    int referenceGiftCount = 60;
    float referenceGiftVolume = 1.0f;
    float referenceGiftScale = 1.5f;
    glm::vec2 boxSizeMultiplierRange{0.75f, 1.4f};
    glm::vec2 boxDistanceMultiplierRange{0.8f, 1.3f};
    float estimatedInitialGiftVolume = 0;
    float boxLayoutMultiplier = 1.0f;
    float boxDistanceMultiplier = 1.0f;
    engine::Ref<engine::Transform> runtimeBox;
    glm::mat4 originalBoxWorldToLocal{1.0f};
    bool boxLayoutApplied = false;

    // ---- scene ----
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> GameRoot;
    engine::Ref<engine::Transform> GameCenter;  // kept for the scene; nothing reads it

    // ---- counters ----
    int totalModels = 0;
    int firstCreateModels = -1;
    int nowmodel = 0;  // kept; nothing consults it
    // Gifts handed to the box so far: start-up, refills and gifts put back by the dock.
    int alreadyCreateModels = 0;
    // The pool's read position: ids dealt from the pool (start-up and refills). Gifts put back by the
    // dock's undo or a revive were dealt once already and do not move it.
    int modelPoolPosition = 0;
    float spawnScale = 0.5f;
    float boxScale = 1.5f;
    bool isLimit = false;  // kept; nothing reads it
    int clearNum = 0;
    int createNum = 0;
    bool isRandomCreate = true;
    int layers = 6, rows = 5, cols = 5;
    glm::vec3 part1{0};  // kept for the scene; nothing reads it
    glm::vec3 part2{0};  // base point of refill drops
    std::string boxPrefab = DefaultBoxPrefab;
    int eliminateQuantity = 0;
    engine::Ref<BoxsControl> Upperbox, Lowerbox;
    std::vector<int> modelIdPool;
    std::vector<engine::Ref<engine::GameObject>> TemporaryArray;  // kept; nothing reads it
    glm::vec3 cameraInitialPosition{0};

    // The random source of the pool's shuffle and the refills' draws.
    std::mt19937 random{std::random_device{}()};
    // The frame budget's clock in milliseconds (a monotonic clock; tests give their own).
    std::function<double()> stopwatchMilliseconds;

    // The item root of the upper half, or null while it is missing.
    [[nodiscard]] engine::Transform* ItemsParent() const;

    void ClaAfterLoading();
    engine::Task<void> RunInitialStartupAsync(engine::CancellationToken token);
    void InitGameMode();
    void InitClassicMode();
    void DistributeModels();
    engine::Task<InitialModelGenerationResult> GenerateInitialModelsAsync(engine::CancellationToken token);
    engine::Task<int> SetupInitialModelsAsync(std::vector<engine::Ref<engine::GameObject>> models,
                                              engine::CancellationToken token);
    // Hands a created gift to the box; its ids come from the pool (start-up and refills).
    engine::Task<void> AddToPoolAsync(engine::GameObject* model, bool canClickDuringSetup,
                                      std::optional<ElementModelInPanel> elementDetail = std::nullopt);
    // A gift put back into the box (the dock's undo, revives): clickable at once, no detail.
    void AddToPool(engine::GameObject* model);
    static void SetLayerRecursively(engine::GameObject* object, int layer);

    // ---- in play ----
    void EliminateEvent(int id, int count, std::shared_ptr<GiftScoreCue> feedback);
    void CreateModelUnlimited(bool isRandomCreate, int offset);
    void AfterFunction1Clicked();
    // After each bar step below a full bar: when the box and the dock no longer hold three of a kind,
    // more gifts drop, or with the pool handed out the level fails (the fail page, else a final game over).
    void CheckIsFailed();
    // A won level: the gifts left over turn into coins and the level ends in a win.
    void HandleGiftTurnReward(LevelCompleteStatus status);
    // The star that completes the chapter, in one claim of the assets' journal: its resource, the
    // chapter's completion with its experience and what that unlocks, and the pay due of the gifts
    // left over. Answers the status of the win (NotComplete when the chapter goes on); a claim that
    // failed is kept to be tried again by EnsureWinSaved.
    LevelCompleteStatus SaveWin(const std::string& packId, int subLevel, int resIndex);
    // A star before the last one, in one claim: its resource and the experience it earns. A claim the
    // store refused (a full disk) is run again whole, with the stars waiting before it, inside the next
    // star's claim or the win's, and every few seconds until it is saved; so a disk that frees again
    // before the level ends loses nothing. Answers whether the star is saved now.
    bool SaveStar(const std::string& packId, int subLevel, int resIndex);
    static constexpr double kStarRetrySeconds = 3.0;
    // Stars of this level whose claim waits to be run again, in order.
    [[nodiscard]] const std::vector<int>& UnsavedStars() const { return unsavedStars_; }
    // True when no win of this level waits for its save (tries the failed one again).
    bool EnsureWinSaved();
    // The win saved by SaveWin in this level, and the pay it left due (none: nothing was due).
    [[nodiscard]] std::optional<LevelCompleteStatus> WonStatus() const { return wonStatus_; }
    [[nodiscard]] const std::optional<LevelPayDueModel>& WinDue() const { return winDue_; }
    // What the gifts left now (the dock's, then the box's last child first) pay at a win.
    [[nodiscard]] GiftsTurnToCoinModel ComputeGiftTurnPay() const;
    // Calls seen of the two above (the star progress's tests).
    int failChecks = 0;
    std::vector<LevelCompleteStatus> giftTurnRewards;

    // ---- dead end, star transition and revive ----
    static constexpr double ProgressTransitionSafetySeconds = 25.0;
    // Set while a star transition runs; empty when none does.
    std::shared_ptr<engine::CancellationTokenSource> progressTransitionCancellation;
    // Some gift id has three copies among the box and the dock together.
    [[nodiscard]] bool CheckForPossibleMatch3() const;
    void HandleStarProcessBegin();
    // The preview panel's skip button.
    void HanldeSkipClip();
    // The game-over panel's revive; `type` names the way for analytics.
    void HandleGameRestart(const std::string& type);
    void CancelProgressTransition();

    // ---- the gifts left over at a win ----
    struct ExtraElementToCoin {
        GiftTurnToCoinRuntimeModel record;
        int total = 0;  // the running total after this gift
        bool isOverflow = false;
    };
    // Turns the dock's gifts (dock order) and then the box's (last child first) into coins flying to the
    // collector; onComplete hears the capped total.
    engine::Task<void> GameCompleteElementToCoin(std::function<void(const GiftsTurnToCoinModel&)> onComplete);
    // One gift's value and the running total and cap flag after it.
    [[nodiscard]] static ExtraElementToCoin CalculateExtraElementToCoin(
        int elementId, int extraElementToCoinCount, bool isOverflow,
        const GiftTurnToCoinModel& giftTurnToCoinConfig);
    // A factor list read by position: outside it, its last entry (0 for an empty list), with one warning.
    [[nodiscard]] static int RewardFactorAt(const std::vector<int>& list, int index, const char* listName);

    // Star transitions whose after-actions ran (tests).
    [[nodiscard]] int CompletedProgressTransitions() const { return completedTransitions_; }

    // ---- adaptive box ----
    void InitializeBoxLayout();
    [[nodiscard]] glm::vec3 GetBoxSpawnPosition(const glm::vec3& originalWorldPosition) const;
    [[nodiscard]] float GetBoxOpeningInItemSpace() const;
    static bool TryGetGiftBounds(const engine::GameObject* gift, const engine::GameObject* model,
                                 engine::Bounds& bounds);
    [[nodiscard]] static engine::Bounds TransformBoxBounds(const engine::Bounds& bounds,
                                                           const glm::mat4& matrix);
    [[nodiscard]] static bool IsPositiveFinite(float value);
    [[nodiscard]] static bool IsValidRange(const glm::vec2& range);

    // The start data the level began with.
    [[nodiscard]] const std::optional<UserLevelDataModel>& StartData() const { return startData_; }
    [[nodiscard]] bool StartupFinished() const { return startupFinished_; }

    // Sources the next directors take at creation (the level harness); none restores the defaults.
    struct StartupSources {
        std::function<double()> stopwatchMilliseconds;
        std::optional<unsigned> seed;
        // Called when a director is created, before its camera is read (tests that change its settings).
        std::function<void(GameManager&)> onCreated;
        // Called between the mode set-up and the generation (tests that break the level there).
        std::function<void(GameManager&)> beforeGeneration;
    };
    static void SetStartupSourcesForTests(StartupSources sources);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    void BeforeShowProcessActions();
    void AfterShowProcessActions();
    void AnimateSlideCamera(bool isIn);
    engine::Task<void> RunProgressSafetyTimer(engine::CancellationToken token);
    engine::Task<void> AwaitProgressPreview(engine::Task<void> preview, engine::CancellationToken token);
    engine::Task<void> AwaitSkip(engine::Task<void> skip);
    engine::Task<void> OpenGiftTurnRewardPanel(GiftsTurnToCoinModel result, LevelCompleteStatus status);
    int completedTransitions_ = 0;
    engine::Tween cameraSlide_;
    struct UnsavedWin {
        std::string packId;
        int subLevel = 0, resIndex = 0;
    };
    std::optional<UnsavedWin> unsavedWin_;
    // The stars whose claim was undone, with their pack and chapter (one level's).
    std::vector<int> unsavedStars_;
    std::string unsavedStarsPack_;
    int unsavedStarsSubLevel_ = 0;
    bool starRetryRunning_ = false;
    // Inside a claim: the waiting stars' resources first, in order, so that each earns its experience.
    void SaveUnsavedStars();
    engine::Task<void> RetryUnsavedStars();
    std::optional<LevelCompleteStatus> wonStatus_;
    std::optional<LevelPayDueModel> winDue_;
    // The gifts the leftover conversion takes, in its order.
    [[nodiscard]] std::vector<engine::Ref<ElementPrefab>> LeftoverGifts() const;

    engine::Task<void> RunStartup();
    void FailStartup(const std::string& reason);
    void HandOver(engine::GameObject* model, bool canClickDuringSetup,
                  std::optional<ElementModelInPanel> elementDetail, bool fromPool, engine::Task<void>& setup);
    [[nodiscard]] double Now() const;

    std::optional<UserLevelDataModel> startData_;
    bool startupFinished_ = false;
    struct GiftMeasure {
        engine::Bounds bounds;
        float stageScale = 1;
    };
    // (gift id, level stage) -> its model's bounds and scale, for one estimate.
    std::map<std::pair<int, int>, GiftMeasure> boundsCache_;
};

}  // namespace game
