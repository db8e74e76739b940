// The mini result layer (MINIRESULT): the received package's items as a grid of cards, the first one
// or three framed in gold by the package's video count; it scrolls to the top when shown.
#pragma once

#include "game/ChapterPackages/ImgPackageData.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class MiniResult : public engine::ComponentBase<MiniResult, BaseLayer> {
  public:
    engine::Ref<engine::RectTransform> coverContainer_unlock;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> itemTemplate;  // with a child named "GoldFrame"
    static inline std::optional<ImgPackageData> imgPackageData;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::MINIRESULT; }

    void Init();
    void HandleData();

    // (template height + 60) x (n div 3) + 800.
    [[nodiscard]] static float ContainerHeight(float templateHeight, int items);
    // Cards framed in gold: the first for a video count of 1, the first three for 3, none otherwise.
    [[nodiscard]] static int GoldFrames(int videoCount);

  protected:
    void OnEnable() override { Init(); }
    void OnDisable() override;
};

}  // namespace game
