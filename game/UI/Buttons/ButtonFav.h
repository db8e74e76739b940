// The favourite toggle of the photo preview: the favourite button is always shown, the overlay that
// unfavourites shows while the item is a favourite. The owning screen sets the two callbacks.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

#include <functional>

namespace game {

class ButtonFav : public engine::ComponentBase<ButtonFav> {
  public:
    engine::Ref<engine::Button> btnFav;
    engine::Ref<engine::Button> btnUnFav;
    std::function<void()> OnClickFavAction;
    std::function<void()> OnClickUnFavAction;
    bool IsFav = false;

    void SetFavState(bool isFav);
    void OnClickFav();
    void OnClickUnFav();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Redraw();
};

}  // namespace game
