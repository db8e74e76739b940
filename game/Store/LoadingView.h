// The wait overlay of a rewarded advert. Closing it cancels the advert show when that can still be
// cancelled; otherwise it hides the overlay at once.
#pragma once

#include "game/UI/BaseLayer.h"

#include <functional>

namespace game {

class LoadingView : public engine::ComponentBase<LoadingView, BaseLayer> {
  public:
    // Set by the advert show while it waits: answers true when it cancelled the show (and so closes
    // the overlay itself).
    std::function<bool()> cancelPendingShow;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::LoadingView; }
    void Close();
};

}  // namespace game
