// The pre-level gift panel: the gift set of a pack's current chapter as a row of gift cards against the
// chapter's recommended gift level and per-gift experience cap, with the one-tap bulk upgrade, the way
// to the gift collection and the box store, the level's start control and, after a lost level, give up.
#pragma once

#include "game/Gifts/ElementController.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
// The Ref members below need only these names; a source file that calls into one of the types
// includes its full header.
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ImagePackGameStartGameBtnView;
class RoleView;

enum class AnimationPreset { Cinematic = 0, Snappy = 1 };

// The numbers and curves of one preset: a time scale, two phases and a shake. There are no default
// values, so each preset must fill in every field.
struct AnimationPresetConfig {
    float TimeScale;
    float Phase1TotalStagger, Phase1MinDuration, Phase1MaxDuration;
    engine::Ease Phase1StaggerEase, Phase1DurationEase, Phase1ScaleEase;
    float Phase2Gap, Phase2TotalStagger, Phase2MinDuration, Phase2MaxDuration;
    engine::Ease Phase2StaggerEase, Phase2DurationEase, Phase2MoveEase, Phase2ScaleEase, Phase2RotateEase;
    float ShakeDelayRatio, ShakeDuration;
    glm::vec3 ShakeStrength;
    int ShakeVibrato;
    float ShakeRandomness;
    engine::Ease ShakeEase;
    float ShakeDelay;

    // Hands out a const reference, so callers read a preset's values but cannot tune them through
    // it.
    static const AnimationPresetConfig& Of(AnimationPreset preset);
};

// Private state that others may read, namely the bulk-upgrade flag, the pack id and the opening
// task, goes out through const getters, so only the panel itself changes it.
class GameElementOptionsView : public engine::ComponentBase<GameElementOptionsView, BaseLayer> {
  public:
    static constexpr int PanelShowDelayMs = 0;
    static constexpr int FinalLayoutDelayMs = 300;
    // 138 is half of LayoutItemSpacing (276). The two are separate literals, so a change to one
    // does not carry over to the other.
    static constexpr float InitStartX = 138;
    static constexpr float InitOffsetPerIndex = 18;
    static constexpr float LayoutItemSpacing = 276;
    static constexpr float LayoutPaddingTail = 200;
    static constexpr glm::vec3 InitRotation{0, -30, 5};
    static constexpr glm::vec3 AfterRotation{0, 10, 0};

    // A fresh result means not completed, nothing upgraded and no coin shortage. Equality compares
    // all three fields: {true, 2, false} differs from {true, 2, true}.
    struct BulkUpgradeResult {
        bool Completed = false;
        int UpgradedCount = 0;
        bool InsufficientCoins = false;
        bool operator==(const BulkUpgradeResult&) const = default;
    };

    engine::Ref<ImagePackGameStartGameBtnView> StartGameBtn;
    engine::Ref<engine::Transform> roleElementViewContainer;
    engine::Ref<engine::ScrollRect> roleElementViewScrollRect;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> favGiftTipText;
    engine::Ref<engine::Text> recommendLevelHintText;
    engine::Ref<engine::Text> expThresholdHintText;
    engine::Ref<engine::Text> QuickUpgradeHintText;
    engine::Ref<RoleView> roleView;
    engine::Ref<engine::Button> levelUpAllGiftsBtn;
    engine::Ref<engine::GameObject> levelUpAllGiftsWindow;
    engine::Ref<engine::Button> levelUpAllGiftsBtnCancel;
    // Opens the upgrade-type chooser (the window above) with this chapter's gifts.
    engine::Ref<engine::Button> upgradeTypeBtn;
    engine::Ref<engine::GameObject> recommendLevelDialog;
    engine::Ref<engine::GameObject> maxRewardDialog;
    engine::Ref<engine::Image> recommendLevelDialogImage;
    engine::Ref<engine::Image> maxRewardDialogImage;
    engine::Ref<engine::GameObject> tipObj;

    AnimationPreset animationPreset = AnimationPreset::Snappy;
    // A raw pointer that does not own the model. It is null in a new panel, so code that may run
    // before it is set must test it.
    const ImagePackGameModel* imagePackGameModel = nullptr;
    ElementController::GameElements imagePackElementModels;
    engine::Sequence activeElementSequence;
    int animationRunVersion = 0;
    engine::Ref<engine::RectTransform> roleElementContainerRect;
    int elementExpThreshold = 0;
    std::string roleName;
    int recommendLevel = 0;
    // A copy of the panel (a template instance) starts without the original's listeners.
    struct BulkUpgradeEvent : engine::Event<BulkUpgradeResult> {
        // Has to be spelled out: declaring the copy constructor below removes the implicit default
        // constructor, which the member of this type needs.
        BulkUpgradeEvent() = default;
        BulkUpgradeEvent(const BulkUpgradeEvent&) {}
        // Assignment leaves the target's own listeners in place and takes none over. If A has two
        // listeners and B has one, B = A leaves B with its one, while a new event copied from A
        // has none.
        BulkUpgradeEvent& operator=(const BulkUpgradeEvent&) { return *this; }
    };
    BulkUpgradeEvent BulkUpgradeCompleted;
    std::vector<engine::Ref<engine::Transform>> elementTrans;

    LAYERS GetLayerType() const override { return LAYERS::GameElementOptionsView; }

    void InitUI(const std::string& imgPackageId);
    [[nodiscard]] AnimationPreset CurrentAnimationPreset() const { return animationPreset; }
    // Just stores the choice; a sequence that is already built is not touched here.
    void SetAnimationPreset(AnimationPreset preset) { animationPreset = preset; }
    [[nodiscard]] bool IsBulkUpgrading() const { return _isBulkUpgrading; }
    // A reference to the panel's own string, so it shows later changes and ends with the panel;
    // copy it to keep the value.
    [[nodiscard]] const std::string& imgPackageId() const { return _imgPackageId; }

    // Returns a task, unlike the void click handlers below, so a caller can wait for the upgrade
    // to end.
    engine::Task<void> OnClickToLevelUpAllGiftsBtnClick();
    void OnClickToElementStoreBtnClick();
    void OnClickToOpenBoxPanelBtnClick();
    void OnClickToFailPanel();
    void OnClickTipBtn();
    void CloseLevelUpAllGiftsWindow();
    // The upgrade-type chooser with the chapter's gifts, its targets and its pack; not while a bulk
    // upgrade runs.
    void OpenUpgradeTypeChooser();

    // The set is taken by value, so the caller's own container does not have to outlive the task.
    engine::Task<void> InitElementsView(ElementController::GameElements set, bool playInitAnim,
                                        bool isDisableAllChildren);
    void UpdateHint();
    // The opening's rebuild (tests wait on it).
    [[nodiscard]] const engine::Task<void>& opening() const { return _opening; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void LoadSet();
    engine::Task<std::vector<engine::Ref<engine::Transform>>> PrepareElementTransforms();
    engine::Task<void> AnimShowElements(bool playInitAnim, bool isDisableAllChildren);
    engine::Task<void> RefreshCards();
    engine::Sequence BuildElementAnimationSequence(const AnimationPresetConfig& config);
    void SetRowWidth(float width);
    void OnPageToldPage(LAYERS layerSay, LAYERS layerDo, bool openOrClose, std::string info);
    void OnElementUpgradeComplete(int elementId, int upgradeLevel, bool isToStore);
    // Both references must stay alive until the task ends, not just until this call returns.
    // Because the caller owns them, whatever was written before an early end or an exception is
    // still there to read.
    engine::Task<void> RunBulkUpgrade(BulkUpgradeResult& result, bool& beganLesson);

    bool _isBulkUpgrading = false;
    std::string _imgPackageId;
    // Held as a member so that the task can still be reached after the function that started it
    // has returned.
    engine::Task<void> _opening;
};

}  // namespace game
