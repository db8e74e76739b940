// The tutorial's engine: one persistent component ("AngelOnboarding") that looks at the screen ten
// times a second, chooses at most one lesson, hands it to the guide overlay, steps it through its
// phases, holds its pauses and ends it when the player does what it asks. It stands down while a
// scene changes, the application is out of focus or an advert shows. All its times are unscaled.
#pragma once

#include "game/Onboarding/OnboardingOverlay.h"
#include "game/Onboarding/OnboardingRule.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace game {

class Object;  // the gift component of the level scene
class OnboardingChoiceDialog;
class OnboardingTarget;
enum class LevelCompleteStatus : int;

enum class OnboardingPhase : int {
    Waiting = 0,
    Arriving = 1,
    Explaining = 2,
    WaitingForAction = 3,
    Success = 4,
    Departing = 5,
};

class OnboardingRunner : public engine::ComponentBase<OnboardingRunner> {
  public:
    static constexpr const char* ObjectName = "AngelOnboarding";
    static constexpr int FirstMatchPreferredGiftId = 22;
    static constexpr float ScanInterval = 0.1f;
    static constexpr float ExplainSeconds = 0.22f;

    // ---- the instance ----
    [[nodiscard]] static OnboardingRunner* Instance() { return instance_.get(); }
    // The instance, created on a new persistent "AngelOnboarding" when there is none.
    static OnboardingRunner* Ensure();
    // How the overlay is built (the guide's view installs it; tests install a recording one). Without
    // one, as without the art record, the tutorial stays silent.
    static void SetOverlayFactory(OnboardingOverlay::Factory factory) {
        overlayFactory_ = std::move(factory);
    }

    // ---- rules (the built-in table, the remote overrides, the skip keys) ----
    // The effective rule of a built-in lesson id; none when the lesson is off or skipped.
    [[nodiscard]] static std::optional<OnboardingRule> Rule(const std::string& id);
    [[nodiscard]] static bool RuleEnabled(const std::string& id);
    // The key under which a lesson is skipped (per package for the in-level hints and the revive).
    [[nodiscard]] static std::string LessonKey(const std::string& id);

    // ---- what the rest of the game asks ----
    // A strong lesson is shown by a visible overlay and is not leaving.
    [[nodiscard]] static bool StrongActive();
    // The id of the shown lesson; none while no lesson runs.
    [[nodiscard]] static std::optional<std::string> ActiveRule();
    // A home chapter lesson is due: the next tutorial chapter's lesson is on and not finished, and that
    // chapter can be started.
    [[nodiscard]] static bool NeedsHomeGuide();
    // An overlay can be built (a factory and the art record): lessons can show at all.
    [[nodiscard]] static bool CanShowLessons();
    // Teaching is on, a home lesson is due and the attempt was the first sub-level of a tutorial
    // chapter whose next chapter is not cleared: the level's end leads home for that lesson.
    [[nodiscard]] static bool ReturnHomeForNextLesson();
    // Called by the gift upgrade panel just before it upgrades a gift: the first time for the taught
    // gift, sets aside the coins the player lacks for it (saved once); every time asks the asset store
    // for that tutorial grant, which it pays at most once. Always true.
    static bool EnsureUpgradeFunds(int elementId);
    // The tutorial chapter table: cleared (its first sub-level won), the next chapter (empty for the
    // last or another package) and the chapter's home lesson id (empty for another package).
    [[nodiscard]] static bool Cleared(const std::string& package);
    [[nodiscard]] static std::string NextChapter(const std::string& package);
    [[nodiscard]] static std::string ChapterLesson(const std::string& package);
    // The chapter's pack can be started now (its role and pack rules met): a chapter's home lesson
    // waits until then rather than lead to a start that cannot begin.
    [[nodiscard]] static bool Playable(const std::string& package);
    // Whether a screen element may take input now.
    [[nodiscard]] static bool AllowsUI(const engine::GameObject* element);
    // Whether a gift in the box may be picked now.
    [[nodiscard]] static bool AllowsGift(const game::Object* gift);
    // Reports a completion ("gift-picked", "match-scored", ...) with a gift id (-1: none).
    static void Notify(const std::string& completion, int elementId = -1);
    // The guide overlay exists and is visible.
    [[nodiscard]] static bool OverlayVisible();
    // Drops the shown lesson and the per-level state of the instance (tests, a new run).
    static void Reset();

    // ---- lessons (the evaluations use these) ----
    void Present(const OnboardingRule* next, const std::string& text, const std::string& key,
                 OnboardingTarget* binding, game::Object* gift, bool confirm);
    void Clear();
    void Depart(std::function<void()> finished = {});
    void Succeed();
    void DismissWeak();
    void Confirm();
    // The overlay's skip button; the skip dialog's close handler.
    void OpenSkipDialog();
    void CloseSkipDialog();
    void SkipCurrentGuide();
    void DismissForSkip();
    // A level starts (from the level attempt).
    void BeginLevel();
    // The tutorial restarts from the settings panel.
    void RestartState();

    [[nodiscard]] OnboardingPhase Phase() const { return phase_; }
    [[nodiscard]] OnboardingOverlay* View() const { return view_; }
    [[nodiscard]] const std::optional<OnboardingRule>& ShownRule() const { return rule_; }
    [[nodiscard]] const std::string& TextKey() const { return textKey_; }
    [[nodiscard]] const std::string& TargetKey() const { return targetKey_; }
    [[nodiscard]] bool Confirming() const { return confirming_; }
    [[nodiscard]] OnboardingTarget* Target() const;
    [[nodiscard]] game::Object* AllowedGift() const;
    [[nodiscard]] bool LevelReady() const { return levelReady_; }
    [[nodiscard]] bool MatchScored() const { return matchScored_; }
    [[nodiscard]] bool GiftPicked() const { return openingPickup_; }
    [[nodiscard]] bool SceneChanging() const { return sceneChanging_; }
    [[nodiscard]] OnboardingChoiceDialog* SkipDialog() const;

    // Timers the skip dialog's open time does not count against (the lessons of later parts set them).
    float celebrationHoldAt = -1.0f;
    float openingHintAt = 0.0f;
    float dangerSince = -1.0f;
    float initialSnapAt = -100.0f;
    bool openingHintShown = false;
    std::string celebrationPackage;

    // Tests stand in for the lesson families: this evaluation runs in place of them when set, and
    // answers whether it handled the tick.
    static void SetEvaluationForTests(std::function<void(OnboardingRunner&)> evaluation) {
        testEvaluation_ = std::move(evaluation);
    }

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool StandDown();
    [[nodiscard]] static bool SettingsOpen();
    bool EnsureView();
    void Evaluate();
    // One function per family of lessons, in evaluation order; each answers whether it handled the
    // tick. The lessons themselves come with their own screens.
    bool EvaluateEnergy();
    bool EvaluateFailureGrowth();
    bool EvaluateInLevel();
    bool EvaluateGrowth();
    bool EvaluateHomeChapters();
    bool HandleEnergyFrame();
    bool HandleCelebrationFrame();
    // The pieces of the in-level and home evaluations.
    bool EvaluateOpeningHint();
    game::Object* ChooseFirstMatchGift();
    bool ChapterCelebration(const std::string& package);
    bool RoleSelection(const std::string& package, bool selected, const OnboardingRule& rule);
    bool PrepareUpgradeLesson();
    void UpgradeLessonOnPages();
    void InstallInputGuards();
    void KeepOrLose();
    void TakePause(OnboardingPause mode);
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void OnGameComplete(LevelCompleteStatus status);
    void OnLocaleChanged();
    void NotifyCompletion(const std::string& completion, int elementId);
    [[nodiscard]] bool IsShownTrigger(OnboardingTrigger trigger) const {
        return rule_ && rule_->Trigger == trigger;
    }

    OnboardingPhase phase_ = OnboardingPhase::Waiting;
    OnboardingOverlay* view_ = nullptr;
    engine::Ref<engine::GameObject> viewObject_;
    std::optional<OnboardingRule> rule_;
    engine::Ref<engine::GameObject> allowedUI_;
    engine::Ref<game::Object> allowedGift_;
    engine::Ref<OnboardingTarget> target_;
    float age_ = 0.0f;
    float scanAt_ = 0.0f;
    bool levelReady_ = false;
    bool matchScored_ = false;
    std::string textKey_;
    std::string targetKey_;
    int teachingGift_ = -1;
    bool confirming_ = false;
    bool sceneChanging_ = false;
    bool openingPickup_ = false;
    // The private owner of the focus-loss pause.
    std::shared_ptr<int> externalPause_ = std::make_shared<int>(0);
    engine::Ref<OnboardingChoiceDialog> skipDialog_;
    float suspendedAt_ = 0.0f;
    std::map<std::string, OnboardingRule> defaults_;
    bool subscribed_ = false;

    static inline engine::Ref<OnboardingRunner> instance_;
    static inline OnboardingOverlay::Factory overlayFactory_;
    static inline std::function<void(OnboardingRunner&)> testEvaluation_;
};

}  // namespace game
