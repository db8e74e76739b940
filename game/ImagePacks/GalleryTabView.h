// The Gallery tab of the home screen: every image pack as a card in a grid of four a row, built anew
// each time the tab shows, a card every 0.1 s.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/UI/Layers/TabView.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class GalleryTabView : public engine::ComponentBase<GalleryTabView, TabView> {
  public:
    static constexpr int kCardsPerRow = 4;
    static constexpr float kCardSeconds = 0.1f;

    engine::Ref<engine::GameObject> imagePackGameViewTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    // Not used.
    engine::Ref<ImageFrame> imageFrame;

    HomeTabName Name() const override { return HomeTabName::Gallery; }
    // A build runs while the tab is enabled; a newer build or disabling stops an older one.
    [[nodiscard]] bool IsBuilding() const { return building_; }
    [[nodiscard]] int BuildVersion() const { return version_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> BuildCards(int version);

    int version_ = 0;
    bool building_ = false;
};

}  // namespace game
