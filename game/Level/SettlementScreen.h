// The settlement screen of a won level (JIESUANER): the chapter's result with the level's coins, a
// next button that goes on to the next level (the complete panel's decision) and a home button.
#pragma once

#include "game/UI/BaseLayer.h"

#include "engine/object/Ref.h"

namespace engine {
class Button;
}

namespace game {

class CompletePanel;

class SettlementScreen : public engine::ComponentBase<SettlementScreen, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::JIESUANER; }

    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> homeButton;
    // The level's complete panel, whose next-level decision the next button takes.
    engine::Ref<CompletePanel> completePanel;

    void Next();
    void Home();

  protected:
    void Start() override;
};

}  // namespace game
