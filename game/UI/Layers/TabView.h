// A view of one home tab. Every tab view shows the top bar when it becomes enabled.
#pragma once

#include "game/UI/Layers/HomeTabName.h"

#include "engine/core/Component.h"

namespace game {

// TabViewGroup collects views through this base type and activates those whose Name equals the
// requested tab, so two views in one group must not share a name or both would appear.
class TabView : public engine::Component {
  public:
    [[nodiscard]] virtual HomeTabName Name() const = 0;

  protected:
    // A subclass with its own OnEnable has to call this one, or its tab no longer brings the bar
    // back.
    void OnEnable() override;
};

class HomeTabView : public engine::ComponentBase<HomeTabView, TabView> {
  public:
    HomeTabName Name() const override { return HomeTabName::MainPanel; }
};

class GiftTabView : public engine::ComponentBase<GiftTabView, TabView> {
  public:
    HomeTabName Name() const override { return HomeTabName::GiftPanel; }
};

// Answers to ShopPanel; ShowTab compares this enumerator, not the class name.
class StoreTabView : public engine::ComponentBase<StoreTabView, TabView> {
  public:
    HomeTabName Name() const override { return HomeTabName::ShopPanel; }
};

class VipTabView : public engine::ComponentBase<VipTabView, TabView> {
  public:
    HomeTabName Name() const override { return HomeTabName::VIPPanel; }
};

class RoleTabView : public engine::ComponentBase<RoleTabView, TabView> {
  public:
    HomeTabName Name() const override { return HomeTabName::Roles; }
};

}  // namespace game
