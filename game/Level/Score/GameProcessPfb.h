// An older star bar: plain stars built along a fill image, one per resource of the sub-level, and a
// fill that reports how many stars it crossed. Kept for scenes that hold it; nothing calls it.
#pragma once

#include "game/ImagePacks/UserLevelDataModel.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class GameProcessPfb : public engine::ComponentBase<GameProcessPfb> {
  public:
    // The template of one star.
    std::string star;
    // The image of the child "Fill" of the first child (InitFill).
    engine::Ref<engine::Image> fill;
    std::vector<float> starFillAmounts;

    void SetLevel(const UserLevelDataModel& model);
    void SetData(const UserLevelDataModel& model) { (void)model; }
    // Tweens the fill to `amount` (0.5 s, in-back); then onComplete with the number of stars it crossed.
    void SetFillAmount(float amount, std::function<void(int)> onComplete);
    // The first star `amount` crosses from the current fill; false and -1 when none.
    bool IfSetStarFull(float amount, int& starIndex) const;
    void InitFill();

  private:
    [[nodiscard]] float FillAmount() const;
};

}  // namespace game
