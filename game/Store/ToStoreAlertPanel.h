// The "not enough" alert (layer 60): which currency is short, and a button that leads to the store tab
// that sells it (or, for gems, to the temporary gem store), closing the screens it was opened over.
#pragma once

#include "game/Core/Cache.h"
#include "game/Economy/AssetTypes.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class ToStoreAlertPanel : public engine::ComponentBase<ToStoreAlertPanel, BaseLayer> {
  public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Button> storeButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Image> currencyImage;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> descBg;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ToStoreAlertPanel; }

    // COIN, GEM or AdSkipTicket set the texts, the pictures and the tab; any other currency changes
    // nothing (the tab stays what it was).
    void SetData(CURRENCY currency, std::vector<LAYERS> layers, bool openTemporaryStore);
    void OnStoreButtonClick();
    void OnCloseButtonClick();

    [[nodiscard]] CURRENCY currency() const { return currency_; }
    [[nodiscard]] StoreTabName storeTab() const { return storeTab_; }
    [[nodiscard]] const std::vector<LAYERS>& layers() const { return layers_; }
    [[nodiscard]] bool openTemporaryStore() const { return openTemporaryStore_; }

  protected:
    void Start() override;

  private:
    CURRENCY currency_ = CURRENCY::None;
    StoreTabName storeTab_ = StoreTabName::HOME;
    std::vector<LAYERS> layers_;
    bool openTemporaryStore_ = false;
    bool wired_ = false;
};

}  // namespace game
