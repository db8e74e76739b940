// One chapter row of the pack detail screen: "Date n", its progress, its lock and a horizontal strip
// of the chapter cover and its resources, built one cell after another.
#pragma once

#include "game/LiveFeatures/RedDot.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class ImagePackChapterInGallaryView : public engine::ComponentBase<ImagePackChapterInGallaryView, RedDot> {
  public:
    static constexpr float kCellSeconds = 0.1f;

    engine::Ref<engine::GameObject> imagePackChapterResViewTemplate;
    engine::Ref<engine::Text> chapterTitle;
    engine::Ref<engine::Text> chapterProgress;
    engine::Ref<engine::Text> unlockDesc;
    engine::Ref<engine::GameObject> unlockObj;
    engine::Ref<engine::GameObject> redDotPoint;
    engine::Ref<engine::ScrollRect> scrollRect;

    std::string imgPackId;
    int subLevel = 0;

    // True when the row's cells were built.
    [[nodiscard]] engine::Task<bool> SetData(std::string id, int subLevel, bool isUnlock, bool isStaytuned);

    [[nodiscard]] std::string Key() const override;
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

  protected:
    void OnDestroy() override;

  private:
    engine::Task<bool> BuildStrip(int total, int resIndex, bool isUnlock, int version);
    void DestroyCells();
    [[nodiscard]] bool Stale(int version) const;

    int version_ = 0;
};

}  // namespace game
