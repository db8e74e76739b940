// Colours a rarity label by the rarity it shows ("R", "SR", "SSR"): text and outline. It follows the
// label every frame and recolours only when the text changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class RarityText : public engine::ComponentBase<RarityText> {
  public:
    engine::Ref<engine::Text> textComponent;
    std::string rarity;
    engine::Color ColorR = engine::Color::FromBytes(128, 128, 128, 255);
    engine::Color ColorSR = engine::Color::FromBytes(153, 51, 204, 255);
    engine::Color ColorSSR = engine::Color::FromBytes(255, 215, 0, 255);
    engine::Color ColorOutlineR = engine::Color::FromBytes(128, 128, 128, 255);
    engine::Color ColorOutlineSR = engine::Color::FromBytes(153, 51, 204, 255);
    engine::Color ColorOutlineSSR = engine::Color::FromBytes(255, 215, 0, 255);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Apply();
};

}  // namespace game
