// The shared lock widget: a lock icon and the rule's condition text for a thing the player has not
// unlocked yet; hidden when the rule is met or there is no rule.
#pragma once

#include "game/Gifts/UnlockDetail.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

enum class ShowUnlockInfo { All = 0, Icon = 1, Text = 2 };

class UnlockView : public engine::ComponentBase<UnlockView> {
  public:
    engine::Ref<engine::Image> lockIcon;
    engine::Ref<engine::Text> descText;

    void SetData(const std::shared_ptr<UnlockDetail>& unlockData,
                 ShowUnlockInfo showInfo = ShowUnlockInfo::All);
};

}  // namespace game
