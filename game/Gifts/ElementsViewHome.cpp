/*
 * Shows one of two pages and marks the matching tab. Enabling and both button clicks end in
 * ShowPage, which sets the pages and the tab looks from the same flag so that they cannot drift
 * apart.
 */
#include "game/Gifts/ElementsViewHome.h"

#include "game/UI/Widgets/ImageSpriteSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {
// A missing button, or one without a sprite switcher, is skipped.
void Look(engine::Button* button, int index) {
    if (!button) return;
    if (auto* switcher = button->gameObject()->GetComponent<ImageSpriteSwitcher>())
        switcher->ShowSprite(index);
}
}  // namespace

void ElementsViewHome::Start() {
    // Listeners are added here and not in OnEnable, so showing the panel again does not add them a
    // second time.
    if (engine::Button* all = allElementButton.get())
        all->onClick().AddListener(engine::Bind<&ElementsViewHome::OnAllElementButtonClick>(this));
    if (engine::Button* role = roleElementButton.get())
        role->onClick().AddListener(engine::Bind<&ElementsViewHome::OnRoleElementButtonClick>(this));
}

void ElementsViewHome::OnEnable() {
    if (engine::Button* all = allElementButton.get())
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject(all->gameObject());
    // The looks follow the page shown, so a return after the role page never highlights the wrong tab.
    ShowPage(true);
}

void ElementsViewHome::OnAllElementButtonClick() {
    ShowPage(true);
}

void ElementsViewHome::OnRoleElementButtonClick() {
    ShowPage(false);
}

void ElementsViewHome::ShowPage(bool all) {
    if (engine::GameObject* page = allElementView.get()) page->SetActive(all);
    if (engine::GameObject* page = roleElementView.get()) page->SetActive(!all);
    // Sprite 0 is the selected look and 1 the unselected one: for the role page the first tab gets
    // 1 and the second gets 0.
    Look(allElementButton.get(), all ? 0 : 1);
    Look(roleElementButton.get(), all ? 1 : 0);
}

}  // namespace game
