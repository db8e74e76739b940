/*
 * Fills one popup cell from a prize line, choosing the sprite by kind, key and number; an unset
 * icon, text or transform is skipped.
 */
#include "game/Economy/NormalRewardUnit.h"

#include "game/LocalRes/LocalResController.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void NormalRewardUnit::SetData(std::shared_ptr<NormalRewardModel> line) {
    reward_ = std::move(line);
    // A null line clears reward_ but leaves the previous icon and amount as they were.
    if (!reward_) return;
    engine::Transform* pop = iconTransform.get();
    // Zeroed before the tween starts, so a cell filled again pops from nothing.
    if (pop) pop->SetLocalScale(glm::vec3(0));
    if (engine::Image* image = icon.get())
        image->SetSprite(LocalResController::GetRewardSprite(reward_->rewardType, reward_->childKey,
                                                             reward_->rewardNumber));
    if (pop) engine::DOScale(pop, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    if (engine::Text* text = number.get()) text->SetText(std::to_string(reward_->rewardNumber));
}

}  // namespace game
