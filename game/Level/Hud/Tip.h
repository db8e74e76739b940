// The HUD's floating tip bubble: shows its text, rises 400 units over 2 s while fading out, then
// destroys itself. Its creator sets `str` right after creating it.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class Tip : public engine::ComponentBase<Tip> {
  public:
    Tip() = default;
    // A copy keeps the settings, not the running rise.
    Tip(const Tip& other)
        : ComponentBase(other),
          image(other.image),
          bubbleText(other.bubbleText),
          moveDistance(other.moveDistance),
          moveDuration(other.moveDuration),
          fadeDuration(other.fadeDuration),
          str(other.str) {}

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> bubbleText;
    float moveDistance = 400;
    float moveDuration = 2;
    float fadeDuration = 2;
    std::string str;

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    engine::Sequence _rise;
};

}  // namespace game
