// A screen of the layer manager that is a plain dialog card: a dimmed background that closes it, a title,
// a line of text and a close button. It scales in like the other popups. The home fills its screens
// without content of their own with it; the level and the store's loading screen use it for theirs.
#pragma once

#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Layers/LAYERS.h"

#include <string_view>

namespace engine {
class Transform;
}

namespace game {

class ScreenCard : public engine::ComponentBase<ScreenCard, BaseLayer> {
  public:
    LAYERS lay = LAYERS::None;
    LAYERS GetLayerType() const override { return lay; }
};

// Marks a screen without a layer component of its own as a card of the layer its name gives.
void AddScreenCard(engine::Transform* screen);

// The dialog card for one empty screen (its "[PageObject]" content holder gets the card).
void BuildScreenCard(engine::Transform* screen);

// The card title of a screen ("Settings" for SETTING); the identifier's name when it has none.
[[nodiscard]] std::string_view ScreenTitle(std::string_view layerName);

}  // namespace game
