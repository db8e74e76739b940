/*
 * Fills a container with one unit per configured item when the panel is enabled, and opens the buy
 * window for the unit that is clicked. The panel clears the container, asks the template for a
 * unit per item and hands the item over through SetData. The unit keeps its own copy, which its
 * click handler passes to the window once the layer is there.
 */
#include "game/Store/GameProductsPanel.h"

#include "game/Audio/Audio.h"
#include "game/Economy/RewardUnit.h"
#include "game/Gifts/CurrencyItemsController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Store/BuyPropWindowPanel.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

std::optional<std::string> CurrencySmallIconKey(CURRENCY currency) {
    if (currency == CURRENCY::GEM) return std::string("GEMSMALL_1");
    if (currency == CURRENCY::COIN) return std::string("COINSMALL_1");
    return std::nullopt;
}

void GameProductUnit::SetData(const CurrencyItemsModel& item) {
    currencyItemsModel = item;
    // A unit built in code gets its button after it was enabled: wire it (once) now.
    if (isActiveAndEnabled()) {
        // Taking the listener off before adding it leaves a single one whether or not OnEnable had
        // already found the button, so one click opens one window.
        OnDisable();
        OnEnable();
    }
    if (engine::Text* text = priceText.get()) text->SetText(std::to_string(item.Price));
    if (auto key = CurrencySmallIconKey(item.CurrencyType))
        if (engine::Image* image = currencyImage.get())
            if (auto sprite = LocalResController::GetResource(LocalResType::PrizeSprite, *key))
                image->SetSprite(sprite);
    if (RewardUnit* unit = rewardUnit.get(); unit && item.Reward) unit->SetData(*item.Reward, false, true);
}

void GameProductUnit::OnEnable() {
    if (engine::Button* b = buyButton.get())
        b->onClick().AddListener(engine::Bind<&GameProductUnit::OnBuyButtonClick>(this));
}

void GameProductUnit::OnDisable() {
    if (engine::Button* b = buyButton.get())
        b->onClick().RemoveListener(engine::Bind<&GameProductUnit::OnBuyButtonClick>(this));
}

void GameProductUnit::OnBuyButtonClick() {
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
    Pages* pages = Pages::Instance();
    if (!pages || !currencyItemsModel) return;
    // The callback carries its own copy, so it does not depend on this unit, which the panel
    // destroys when it rebuilds the list.
    const CurrencyItemsModel item = *currencyItemsModel;
    pages->Open(LAYERS::BuyPropWindowPanel, true, false, {}, [item](engine::Transform* layer) {
        if (auto* window = layer->gameObject()->GetComponent<BuyPropWindowPanel>()) window->SetData(item);
    });
}

void GameProductsPanel::OnEnable() {
    engine::Transform* box = container.get();
    if (!box || !itemTemplate) return;
    // Children are gathered before any is destroyed, so the index walk is not disturbed by changes
    // to the child list.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < box->childCount(); ++i) old.push_back(box->GetChild(i)->gameObject());
    for (engine::GameObject* child : old) {
        child->SetActive(false);
        engine::Object::Destroy(child);
    }
    // Without a configuration the list stays empty, as the old units are already gone.
    auto items = CurrencyItemsController::GetAllCurrencyItemsConfig();
    if (!items) return;
    for (const CurrencyItemsModel& item : *items)
        if (GameProductUnit* unit = itemTemplate(box)) unit->SetData(item);
}

}  // namespace game
