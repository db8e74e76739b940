// The lucky star of a level: a visitor that comes at most once an attempt, after a progress milestone
// when a boost could still carry the level, and offers to multiply experience for a while. It keeps the
// tuning in force, watches the milestones, runs the visit, offer, purchase, activation and boost on
// their clocks, and holds the game's pause while its panels are up.
#pragma once

#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Level/LuckyStar/AngelStarConfig.h"
#include "game/Level/Director/LevelCompleteStatus.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class AngelStarView;
class BgmManager;
class GamePanel;

enum class OfferState : int {
    Unavailable = 0,
    Watching = 1,
    Pending = 2,
    Offer = 3,
    Visiting = 4,
    Boosting = 5,
    Finished = 6,
    Arriving = 7,
    Departing = 8,
    Shopping = 9,
    Activating = 10,
};

class AngelStarManager : public engine::ComponentBase<AngelStarManager> {
  public:
    static constexpr int kMilestoneElimination = 1, kMilestoneProgress = 2, kMilestoneLaterProgress = 4;
    static constexpr int kAllMilestones = 7;

    AngelStarManager() = default;
    // A copy keeps the scene's settings, none of an attempt.
    AngelStarManager(const AngelStarManager& other);

    // The live manager, or null (there is none outside the level HUD).
    [[nodiscard]] static AngelStarManager* Instance() { return _instance.get(); }

    std::shared_ptr<AngelStarSettings> Settings;
    AngelStarConfig Config;
    engine::Ref<AngelStarView> View;
    std::shared_ptr<engine::AudioClip> CastSound;
    float BoostMusicSpeed = 1.5f;
    OfferState State = OfferState::Unavailable;
    bool IsTutorialOffer = false;
    bool tutorialUsed = false;
    float SecondsRemaining = 0;
    // The lucky star holds its own pause (its offer or store): level countdowns wait meanwhile.
    bool ownsPause = false;

    // ---- what the level reads ----
    [[nodiscard]] bool IsOfferOpen() const {
        return State == OfferState::Offer || State == OfferState::Shopping || State == OfferState::Activating;
    }
    [[nodiscard]] bool IsBoosting() const { return State == OfferState::Boosting; }
    // The boost's factor while it runs, else 1.
    [[nodiscard]] int ExperienceMultiplier() const { return IsBoosting() ? Config.ExperienceMultiplier : 1; }
    // 1 while the tutorial offer is untaken, else the daily free uses left today (UTC).
    [[nodiscard]] int FreeUsesRemaining() const;
    [[nodiscard]] bool TutorialFreeAvailable() const { return IsTutorialOffer && !tutorialUsed; }
    [[nodiscard]] bool OwnsGameplayPause() const { return ownsPause; }
    [[nodiscard]] float VisitSecondsRemaining() const { return visitSeconds; }
    [[nodiscard]] GamePanel* Panel() const;

    // ---- the level's calls ----
    // The director, once the gifts are distributed: the level's start data and its number of gifts.
    void BeginLevel(const UserLevelDataModel& level, int elementCount);
    // The same with the director's shuffled gift-id pool given (the first elementCount entries count).
    void BeginLevel(const UserLevelDataModel& level, int elementCount, const std::vector<int>& modelIdPool);
    // The star progress, after the elimination's experience was added to the level's total.
    void OnEliminationScored(int count, int elementId);
    // Whether the gifts still in play could, under a boost, bring the level to its needed share.
    [[nodiscard]] bool CanApproachCompletion() const;
    // Makes the visit due now (tutorial use); false when it cannot come.
    bool RequestTutorialOffer();

    // ---- the visit ----
    void OpenOffer();
    void CloseOffer();
    void Purchase();
    void BeginActivation();
    void OpenGemStore();
    void KeepModalPaused();
    void OnGameOver(bool final);
    void OnGameComplete(LevelCompleteStatus status);
    void EndAttempt(bool resumeMusic);
    void HandleFailure();
    void ReleasePause(bool resume = true);
    void UpdateCastSound(bool canPresent);
    void StopCastSound();

    // ---- read by tests and the view ----
    [[nodiscard]] int totalElementsCount() const { return totalElements; }
    [[nodiscard]] int eliminatedElementsCount() const { return eliminatedElements; }
    [[nodiscard]] int checkedMilestonesSet() const { return checkedMilestones; }
    [[nodiscard]] const std::map<int, int>& remainingElementCounts() const { return remainingElements; }
    [[nodiscard]] float phase() const { return phaseSeconds; }
    [[nodiscard]] bool isPurchasing() const { return purchasing; }
    [[nodiscard]] bool isClosing() const { return closing; }
    [[nodiscard]] int attempt() const { return attemptVersion; }
    [[nodiscard]] engine::AudioSource* castAudioSource() const;
    [[nodiscard]] bool isCastSoundPaused() const { return castSoundPaused; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    static inline engine::Ref<AngelStarManager> _instance;

    [[nodiscard]] AngelStarConfig TuningInForce() const;
    [[nodiscard]] bool CanRunVisit() const;
    void SetPause(bool full);
    void BeginBoost();
    void FailStoreOpening(const std::string& message);
    void OnResumeClockEvent() { KeepModalPaused(); }

    engine::Ref<GamePanel> panel;
    int totalElements = 0;
    int eliminatedElements = 0;
    float targetExperience = 0;
    float maximumCombo = 1;
    int checkedMilestones = 0;
    std::map<int, int> remainingElements;
    float visitSeconds = 0;
    bool purchasing = false;
    int lastCountdown = -1;
    float phaseSeconds = 0;
    bool detailOpened = false;
    bool closing = false;
    bool storeSeen = false;
    int attemptVersion = 0;
    engine::Ref<engine::GameObject> store;
    engine::Ref<BgmManager> music;
    engine::Ref<engine::AudioSource> castSource;
    bool castSoundPaused = false;
    // What the boost earned, for its log line.
    int boostStartExperience = 0;
    int boostEliminations = 0;
};

}  // namespace game
