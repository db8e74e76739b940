// The whole gift collection as rows of gift cards, owned gifts first: two rows are built before the
// first frame and one per frame after that; disabling stops the build. Rows and cards are reused.
#pragma once

#include "game/Gifts/ElementModelInPanel.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace game {

class ElementsUnitView;

class ElementsView : public engine::ComponentBase<ElementsView> {
  public:
    using Row = std::vector<std::optional<ElementModelInPanel>>;
    static constexpr int InitialVisibleRowCount = 2;

    engine::Ref<engine::GameObject> elementsUnitPrefab;
    engine::Ref<engine::ScrollRect> elementsUnitContainer;
    int ElementsUnitCount = 4;

    void InitElementsView();
    engine::Task<void> InitializeElementsView(engine::CancellationToken cancellationToken);
    [[nodiscard]] std::vector<Row> BuildElementRows() const;
    std::vector<ElementsUnitView*> PrepareElementsUnits(int requiredCount);
    engine::Task<void> InitializeAndShowRow(ElementsUnitView* elementsUnit, Row elementData,
                                            engine::CancellationToken cancellationToken);
    void CancelInitialization();
    // The build of the latest enabling (tests wait on it).
    [[nodiscard]] const engine::Task<void>& build() const { return _build; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> RunBuild(engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> _initializationCts;
    engine::Task<void> _build;
};

}  // namespace game
