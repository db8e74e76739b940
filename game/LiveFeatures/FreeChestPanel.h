// The free-chest screen (layer FreeChestPanel): one row per configured chest with the state of today's
// chain; a state from an earlier UTC day is replaced by a fresh chain when the screen opens.
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <functional>
#include <vector>

namespace game {

class ChestItem;

class FreeChestPanel : public engine::ComponentBase<FreeChestPanel, BaseLayer> {
  public:
    // Rebuilds the open screen after a claim.
    static inline std::vector<std::function<void()>> ReceiveButtonRefreshView;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Transform> content;
    engine::Ref<ChestItem> chestItemTemplate;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::FreeChestPanel; }

    void RefreshView();
    void DestroyItem();
    static void RunReceiveButtonRefreshView();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
