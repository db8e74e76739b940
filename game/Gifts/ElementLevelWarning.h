// The two popup screens telling the player the gifts are too weak for a level: a warning panel first,
// then the options (view the gifts, open the box store) and the level's start control.
#pragma once

#include "game/UI/BaseLayer.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <string>

namespace game {

class ElementLevelWarning : public BaseLayer {
  public:
    engine::Ref<engine::GameObject> warningPanel;
    engine::Ref<engine::GameObject> optionsPanel;

    // Binds the page to a pack; every opener calls it before the page shows.
    virtual void InitUI(const std::string& imgPackId);
    // The pack the page was bound to last.
    [[nodiscard]] const std::string& PackId() const { return packId_; }

  private:
    std::string packId_;
};

// The level scene's fail page when the box can no longer give three of a kind after every gift was
// created. While shown it holds the level timers still.
class ElementLevelNotEnoughFail
    : public engine::ComponentBase<ElementLevelNotEnoughFail, ElementLevelWarning> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ElementLevelNotEnoughFail; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
