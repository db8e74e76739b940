// One row of gift cards: fills its container with card instances for a list of gift records, then
// reveals them one after another.
#pragma once

#include "game/Gifts/ElementModelInPanel.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ElementsUnitView : public engine::ComponentBase<ElementsUnitView> {
  public:
    engine::Ref<engine::GameObject> elementViewPrefab;
    engine::Ref<engine::Transform> elementViewContainer;

    engine::Task<void> InitElementsView(
        std::vector<std::optional<ElementModelInPanel>> elementDataInPanelList,
        engine::CancellationToken cancellationToken);
    engine::Task<void> ShowElementViews(engine::CancellationToken cancellationToken);
    void EnsureElementViewCapacity(int requiredCount);
};

}  // namespace game
