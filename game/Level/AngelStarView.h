// The on-screen side of the lucky star. What stands here today is the list of gifts it follows: every
// gift object joins while enabled and leaves when disabled, for the sparkles and glow of the boost.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <vector>

namespace game {

class AngelStarManager;
class ElementPrefab;

class AngelStarView : public engine::ComponentBase<AngelStarView> {
  public:
    AngelStarView() = default;
    // A copy follows no gifts.
    AngelStarView(const AngelStarView& other) : ComponentBase(other), owner(other.owner) {}

    engine::Ref<AngelStarManager> owner;

    // Only while the manager is active, the gift is active, in the view's scene and not yet tracked.
    void TrackGift(ElementPrefab* gift);
    void UntrackGift(ElementPrefab* gift);
    [[nodiscard]] bool IsTracking(const ElementPrefab* gift) const;
    [[nodiscard]] int TrackedCount() const;

  private:
    std::vector<engine::Ref<ElementPrefab>> _tracked;
};

}  // namespace game
