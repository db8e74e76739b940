// The Gallery tab of the home screen: every image pack as a card in a grid.
#pragma once

#include "game/UI/TabView.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class GalleryTabView : public engine::ComponentBase<GalleryTabView, TabView> {
  public:
    engine::Ref<engine::GameObject> imagePackGameViewTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;

    HomeTabName Name() const override { return HomeTabName::Gallery; }
};

}  // namespace game
