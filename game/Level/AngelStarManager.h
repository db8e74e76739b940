// The lucky star of a level: a visitor that may offer a boost multiplying experience. What stands
// here today is what the rest of the level reads of it: the live manager, its view, its state and
// the experience factor in force.
#pragma once

#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Level/AngelStarConfig.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace game {

class AngelStarView;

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
    // The live manager, or null (there is none outside the level HUD).
    [[nodiscard]] static AngelStarManager* Instance() { return _instance.get(); }

    AngelStarConfig Config;
    engine::Ref<AngelStarView> View;
    OfferState State = OfferState::Unavailable;
    // The lucky star holds its own pause (its offer or visit): level countdowns wait meanwhile.
    bool ownsPause = false;

    [[nodiscard]] bool IsOfferOpen() const {
        return State == OfferState::Offer || State == OfferState::Shopping || State == OfferState::Activating;
    }
    [[nodiscard]] bool IsBoosting() const { return State == OfferState::Boosting; }
    // A new level begins: its start data and its number of gifts (the visit rules read them).
    void BeginLevel(const UserLevelDataModel& level, int totalModels) {
        Level = level;
        TotalModels = totalModels;
    }
    UserLevelDataModel Level;
    int TotalModels = 0;

    // An elimination was scored (the level's total already holds it): the visit rules count it.
    void OnEliminationScored(int count, int elementId) {
        ScoredGifts += count;
        LastScoredElementId = elementId;
    }
    int ScoredGifts = 0;
    int LastScoredElementId = 0;

    // The boost's factor while it runs, else 1.
    [[nodiscard]] int ExperienceMultiplier() const { return IsBoosting() ? Config.ExperienceMultiplier : 1; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static inline engine::Ref<AngelStarManager> _instance;
};

}  // namespace game
