// The day badge: the number of the player's current chapter (the day) of the current image pack, drawn
// with the "BlackNums" number sprites. It reads the progress once, when its scene starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Image;
}

namespace game {

class DayUpdate : public engine::ComponentBase<DayUpdate> {
  public:
    static constexpr const char* kAtlas = "BlackNums";

    engine::Ref<engine::Image> numImage;

    // The sprite path of a number in the atlas ("BlackNums/12").
    [[nodiscard]] static std::string NumberSprite(int number);

  protected:
    void Start() override;
};

}  // namespace game
