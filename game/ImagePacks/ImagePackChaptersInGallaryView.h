// The pack detail screen's chapter list (layer IMAGEPACKDETIAL): a row per chapter of the current
// pack and a last "Stay Tuned!" row, built one after another each time the screen shows. Every build
// has a version: a newer build or disabling the screen stops an older one at its next wait, so rows
// of two builds never mix.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace game {

class ImagePackChaptersInGallaryView : public engine::ComponentBase<ImagePackChaptersInGallaryView> {
  public:
    static constexpr float kScrollSeconds = 0.55f;

    engine::Ref<engine::GameObject> imagePackChapterViewTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::optional<ImagePackGameModel> currentImagePackGameData;

    [[nodiscard]] bool IsBuilding() const { return building_; }
    [[nodiscard]] int BuildVersion() const { return version_; }
    // Starts a new build (the screen's enable step runs it).
    void Rebuild();

  protected:
    void OnEnable() override { Rebuild(); }
    void OnDisable() override;

  private:
    engine::Task<void> Build(int version);

    int version_ = 0;
    bool building_ = false;
};

}  // namespace game
