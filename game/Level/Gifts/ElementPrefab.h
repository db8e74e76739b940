// A gift's scene object in a level: it shows the model of the player's gift stage ("[ROOT]/0" to "3",
// a missing stage falling back to the one below), owns the gift's body, its arrival in the box, its
// flights into a dock slot and back, its outline, its pop when merged and its turn into coins at the
// end of a won level; and it stands in preview rigs as a turning model. Every wait runs on game time.
#pragma once

#include "game/Gifts/ElementModelInPanel.h"
#include "game/Gifts/PreviewableItem.h"
#include "game/Level/Director/ItemType.h"

#include "engine/async/Task.h"
#include "engine/log/ProfilerMarker.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class GameObject;
class Image;
class Rigidbody;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class LuckyStarScore;

class ElementPrefab : public engine::ComponentBase<ElementPrefab, PreviewableItem> {
  public:
    static constexpr float scaleInDock = 0.06f;
    static constexpr float moveToDockDuration = 0.7f;
    static constexpr float moveToPoolDuration = 0.6f;
    static constexpr int kStageCount = 4;
    // Wraps the start of the flight to the dock, on the tap path.
    static inline const engine::ProfilerMarker PickupFlightMarker{"GiftPickup.StartFlight"};

    ElementPrefab() = default;
    // A copy keeps the template's settings, none of the running animations.
    ElementPrefab(const ElementPrefab& other);

    std::shared_ptr<engine::Sprite> level0Image, level1Image, level2Image, level3Image;
    int id = 0;
    int level = 1;
    std::optional<ElementModelInPanel> elementModelInPanel;
    float scaleInGame = 1.0f;
    float scaleInGameLevel0 = 1.0f;
    float scaleInGameLevel1 = 1.0f;
    float scaleInGameLevel2 = 1.0f;
    float scaleInGameLevel3 = 1.0f;
    ItemType itemType = ItemType::None;
    ElementChainType elementChainType = ElementChainType::IsElementNotInClick;
    bool isMovingToDock = false;
    // A gift of the black-hole challenge's field: it stays kinematic where it was placed after its
    // setup, whatever the box's physics would do with it.
    bool floating = false;
    engine::Ref<engine::GameObject> activeModel;
    glm::vec3 targetRotationInDock{90, 0, 90};
    glm::vec3 targetPosition{0};

    // ---- the stage model ----
    // Shows the model of a stage (negative: the detail record's stage; no record: fetched).
    void ActiveModelByLevel(int levelStage, std::optional<ElementModelInPanel> elementDetail = std::nullopt);
    // "0" to "3" with fallbacks downwards; none outside 0 to 3 or when even "0" is missing.
    [[nodiscard]] engine::GameObject* GetModelForLevel(int stage) const;
    [[nodiscard]] float ScaleInGameLevel(int stage) const;
    [[nodiscard]] engine::GameObject* ROOT() const;
    void SetCanClick(bool v);

    // ---- in the box and the dock ----
    // Grows into the box (0.4 s) kinematic, and takes up physics 0.5 s later unless it left for the
    // dock meanwhile. Completes then (at once, silently, when the gift is gone).
    engine::Task<void> SetupInGameScene(float spawnScale, bool canClickDuringSetup,
                                        std::optional<ElementModelInPanel> elementDetail = std::nullopt);
    void ActiveRigidbody(bool v);
    // Depenetration speed 1 and at least 8 position and 2 velocity solver iterations.
    static void ConfigureGamePhysics(engine::Rigidbody* body);
    // The 0.7 s jump into the dock slot at targetPosition.
    void AnimateMoveToDock();
    // The 0.6 s jump back into the box; physics returns when it completes.
    engine::Sequence AnimateMoveToPool(float spawnScaleInGame);
    void HighlightOutline(bool v, int width, std::optional<engine::Color> color = std::nullopt,
                          bool flash = false, bool fadeIn = false);
    void AnimateSelectionReady(float targetScale);
    void AnimatePop(std::function<void()> onPop = {});
    // Punches, shrinks and sends its coins to the collector; completes when they arrived (warning after
    // 5 s when they never do). The gift is destroyed when its coins have flown (at once with none).
    engine::Task<void> PlayElementToCoinAnimationAsync(int coinCount, float coinAnimationSpeed);

    // ---- previews ----
    void GetReadyForPreview() override;
    void SetRotateItem(bool rotate) override;

    // ---- the flat image mode ----
    void EnableImageMode();
    void DisableImageMode();
    [[nodiscard]] std::shared_ptr<engine::Sprite> GetLevelSprite(int stage) const;

    // The running outline animation, the flights (tests and the dock's bookkeeping).
    [[nodiscard]] const engine::Tween& outlineFlashTween() const { return _outlineFlashTween; }
    [[nodiscard]] const engine::Sequence& returnFlight() const { return _returnFlight; }
    [[nodiscard]] const engine::Sequence& dockFlight() const { return _dockFlight; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Rigidbody* Body() const;
    engine::GameObject* Child(const char* path) const;
    engine::GameObject* StageModel(int stage) const;
    void SetupInGameDone();
    void SetRootLayer(int layer);
    void RestartEffect(const char* path);
    void PlayStarEffect(const LuckyStarScore& score);
    void ResetTransform();
    void StartRotate();
    void StopRotate();
    engine::Image* ImageComponent();

    engine::Ref<engine::Image> _imageComponent;
    bool _imageModeEnabled = false;
    engine::Tween _outlineFlashTween;
    engine::Tween _arrivalScale;
    engine::Sequence _returnFlight;
    engine::Sequence _dockFlight;
};

}  // namespace game
