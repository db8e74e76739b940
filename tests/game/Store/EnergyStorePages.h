// A layer manager under `parent` whose only built screen is the energy store (HEART), every screen
// hidden: the least a scene needs to open the energy store for real.
#pragma once

#include "game/Store/StoreScreens.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game::testing_store {

inline Pages* BuildPagesWithEnergyStore(engine::Transform* parent) {
    Pages* pages = BuildPagesRoot(parent);
    engine::Transform* root = pages->transform();
    for (int c = 0; c < root->childCount(); ++c) {
        engine::Transform* screen = root->GetChild(c);
        if (screen->gameObject()->name() == "HEART") BuildStoreScreen(screen, "HEART");
    }
    for (int c = 0; c < root->childCount(); ++c) root->GetChild(c)->gameObject()->SetActive(false);
    return pages;
}

}  // namespace game::testing_store
