// The layouts of the reward screens, built into the screen objects of the layer manager: the rewards
// popup, the single-reward showcase (with its gift, role and photo cards and the photo pack's
// skeleton), and the photo viewer. Scene builders call them inside their construction scope.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class BoxAnimationManager;
class PhotoAnimationManager;
class RewardUnit;

// `screen` is the layer object; its "[PageObject]" child receives the content.
void BuildShowRewardsView(engine::Transform* screen);
void BuildShowRewardView(engine::Transform* screen);
void BuildRolePhotoShowPanel(engine::Transform* screen);

// A reward cell of the common design (frame, icon, role, gift and photo cards, amount, glow).
RewardUnit* BuildRewardUnit(engine::Transform* parent, float side);
// The photo pack's skeleton with its reveal, 420 × 560 at the parent's centre.
PhotoAnimationManager* BuildPhotoPack(engine::Transform* parent);
// The reward box's skeleton with its light, streams and burst, 360 × 360 at the parent's centre.
BoxAnimationManager* BuildRewardBox(engine::Transform* parent);

}  // namespace game
