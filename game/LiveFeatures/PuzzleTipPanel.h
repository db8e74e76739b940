// The puzzle's done panel: the finished picture popping in, and a confirm button that runs the given
// action and shrinks the panel away.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>

namespace game {

class PuzzleTipPanel : public engine::ComponentBase<PuzzleTipPanel> {
  public:
    static constexpr float kShowSeconds = 0.36f;
    static constexpr float kHideSeconds = 0.26f;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> confirmBtn;

    // Shows the sprite, keeps the action and scales the panel in (bounce).
    void SetValue(std::shared_ptr<engine::Sprite> sprite, std::function<void()> action);
    void OnConfirm();

  protected:
    void Start() override;

  private:
    std::function<void()> action_;
    bool wired_ = false;
};

}  // namespace game
