// A stand-alone "n Ready" label over the number of the player's pack records; no screen places it
// yet (it scales itself to 0 when enabled and waits for a host to bring it up).
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class ImagePackGameShowMoreBtnView : public engine::ComponentBase<ImagePackGameShowMoreBtnView> {
  public:
    engine::Ref<engine::Text> showMoreText;

  protected:
    void OnEnable() override;
};

}  // namespace game
