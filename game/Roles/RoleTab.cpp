/*
 * Assembles the tab's object tree in code: a card with a header, the shard counter, the store
 * button and the roles list below them. Build creates the parts from the outside in, because each
 * needs its parent's transform, and hands back the view component on the root. The objects belong
 * to the hierarchy, so nothing here keeps a pointer to them once Build returns.
 */
#include "game/Roles/RoleTab.h"

#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterScreens.h"
#include "game/Roles/RoleShardPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/UI/Layers/TabView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {

using screen_layout::Label;
using screen_layout::Outline;
using screen_layout::Picture;

// The counter: a dark pill with the shard picture over its left end, the number and a "+".
RoleShardPanel* BuildShardCounter(engine::Transform* parent, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* pill = Picture(parent, "RoleShardPanel", "UI/CounterPill", {190, 62}, at);
    engine::GameObject* root = pill->gameObject();
    root->SetActive(false);  // wakes with its parts set
    // Offsets count from the pill's centre: at 190 wide its left edge is at -95, so an icon 70
    // wide centred on -88 sticks out by 28.
    engine::Image* icon = Picture(pill->transform(), "Icon", "", {70, 70}, {-88, 2});
    // The picture comes from the reward sprites, so the counter shows the same art as a shard
    // reward.
    icon->SetSprite(LocalResController::GetRewardSprite(PrizeType::ROLESHARDS, "", 0));
    // The starting text has the "x" and count form that InitData writes later.
    engine::Text* number = Label(pill->transform(), "Number", {-4, 0}, {110, 54},
                                 engine::Theme::type().heading, pal.textOnDark, "x0");
    Outline(number, pal.outline, 0.25f);
    engine::Button* plus =
        engine::UIFactory::CreateButton("Plus", pill->transform(), "UI/Plus", "", {46, 46}, {84, 0});
    plus->SetTransition(engine::Selectable::Transition::Scale);
    auto* panel = root->AddComponent<RoleShardPanel>();
    panel->label = number;
    panel->imageIcon = icon;
    panel->btnRoleShard = plus;
    root->SetActive(true);
    return panel;
}

}  // namespace

RoleTabView* RoleTab::Build(engine::Transform* views) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::RectTransform* tab = engine::UIFactory::CreateStretched("RoleTabView", views);
    auto* view = tab->gameObject()->AddComponent<RoleTabView>();
    engine::Image* card = Picture(tab, "Card", "UI/Panel", {680, 960}, {0, -40});
    engine::Image* header = Picture(card->transform(), "Header", "UI/PanelHeader", {460, 84}, {0, 470});
    engine::Text* heading =
        Label(header->transform(), "Title", {0, 2}, {440, 70}, type.heading, pal.textOnDark, "Roles");
    Outline(heading, pal.outline, 0.3f);
    // The row must stay clear of the roles list: the list's top is at -70 + 400 = 330, the
    // counter's bottom at 385 - 31 = 354 and the store button's at 385 - 38 = 347. The returned
    // panel is dropped, as the hierarchy holds it.
    BuildShardCounter(card->transform(), {-150, 385});
    // The photo store; closing it comes back to this tab.
    engine::Button* store = screen_layout::Button(card->transform(), "PhotoStoreBtn", "UI/ButtonPrimary",
                                                  LocaleManager::Text("PhotoStore"), {240, 76}, {170, 385},
                                                  engine::Color::FromBytes(0xA8, 0x40, 0x0E));
    // Pages is looked up at the click, not captured, so the button does nothing when there is no
    // instance then.
    store->onClick().AddListener([] {
        if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::RoleResStorePanel);
    });
    // One card per role; a card opens the role's character page.
    BuildRolesView(card->transform(), {660, 800}, {0, -70});
    // Hidden last, once the children are in place; whoever shows the tab activates it.
    tab->gameObject()->SetActive(false);
    return view;
}

}  // namespace game
