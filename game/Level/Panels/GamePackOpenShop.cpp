/*
 * On start it ties the image-pack store to the clicks of a Button on the same object; without such
 * a button OpenShop must be called directly.
 */
#include "game/Level/Panels/GamePackOpenShop.h"

#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void GamePackOpenShop::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick().AddListener(engine::Bind<&GamePackOpenShop::OpenShop>(this));
}

void GamePackOpenShop::OpenShop() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::IMGPACKS);
}

}  // namespace game
