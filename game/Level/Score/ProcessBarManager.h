// The horizontal star bar: a fill image with one milestone door per star at an equal share of its
// length. The level HUD fills it star by star (it stops at each star it crosses, opens that door and
// reports to its owner, who decides when to move on); the level-end panels show it at rest.
#pragma once

#include "game/Level/Score/DoorManager.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class ProcessBarManager : public engine::ComponentBase<ProcessBarManager> {
  public:
    // (isReachedBox, targetStarIndex, isOpeningThisTime).
    using FillCallback = std::function<void(bool, int, bool)>;

    // The door template (its root carries a DoorManager variant).
    std::string door;
    // Drawn filled from 0 to its fill amount.
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Transform> doorParent;
    std::vector<engine::Ref<DoorManager>> doorManagers;
    // Fill level of each star: (i + 1) / stars.
    std::vector<float> starFillAmounts;
    // Fill requested beyond the star being approached; kept until the next star is targeted.
    float remainingFillAmount = 0;
    // A door reached by the bar is opening and its owner has not yet released the bar.
    bool isOpeningBox = false;

    // Rebuilds the bar with `stars` doors, the first `currentStar` open at once, filled straight to
    // `amount` without a callback.
    void SetData(int stars, int currentStar, float amount);
    void InitFillAndStars();
    void SetStars(int stars, int currentStar);
    // Moves the fill to `amount`: straight (doors crossed open at the end), or star by star.
    void SetFillAmount(float amount, bool isFillStarsOneByOne, FillCallback onFillCompleteOrKill = {});
    // The first star crossed by `amount` (sets remainingFillAmount), or amount and -1 when none.
    void GetNextUnlockStar(float amount, float& needFillAmount, int& nextStarIndex);
    [[nodiscard]] std::vector<int> GetUnlockStars(float amount) const;
    // The stars of `levels` that a fill now at `current` crosses on its way to `amount` (ascending):
    // amount reaches the star's level while the fill is still below it. Every star bar uses this rule.
    [[nodiscard]] static std::vector<int> CrossedStars(const std::vector<float>& levels, float current,
                                                       float amount);
    // The star step, run once when a star-by-star fill tween ends (completed or stopped).
    void _ProcessCallback(float amount, int nextStarIndex, FillCallback callback);

    [[nodiscard]] float FillAmount() const;
    [[nodiscard]] int DoorCount() const { return static_cast<int>(doorManagers.size()); }

  private:
    [[nodiscard]] bool Crossed(float amount, float level) const;
};

}  // namespace game
