// A popup that only closes itself: while enabled its close button deactivates it.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class DwonLOadTypeSelect : public engine::ComponentBase<DwonLOadTypeSelect> {
  public:
    engine::Ref<engine::Button> closeBtn;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CloseSelf();
};

}  // namespace game
