// Switches an image between a fixed list of sprite looks (a tab button's selected and normal look).
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class ImageSpriteSwitcher : public engine::ComponentBase<ImageSpriteSwitcher> {
  public:
    engine::Ref<engine::Image> image;
    std::vector<std::string> sprites;

    // Shows look `index`; an index outside the list is logged and changes nothing.
    void ShowSprite(int index);
    [[nodiscard]] int current() const { return current_; }

  private:
    int current_ = -1;
};

}  // namespace game
