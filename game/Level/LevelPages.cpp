#include "game/Level/LevelPages.h"

#include "game/Economy/BoxScreens.h"
#include "game/Gifts/ElementLevelPages.h"
#include "game/Gifts/GiftScreens.h"
#include "game/Level/GamePanel.h"
#include "game/UI/LAYERS.h"
#include "game/UI/Pages.h"
#include "game/UI/PagesRoot.h"
#include "game/UI/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {

engine::Transform* Screen(engine::Transform* pagesRoot, LAYERS lay) {
    for (int c = 0; c < pagesRoot->childCount(); ++c)
        if (pagesRoot->GetChild(c)->gameObject()->name() == LayerName(lay)) return pagesRoot->GetChild(c);
    return nullptr;
}

void BuildNotEnoughFail(engine::Transform* screen, GamePanel* hud) {
    BuildElementLevelNotEnoughFail(screen);
    hud->EelementLevelNotEnoughFail = screen->gameObject();
}

}  // namespace

Pages* BuildLevelPages(engine::Transform* canvasRoot, GamePanel* hud) {
    Pages* pages = BuildPagesRoot(canvasRoot);
    engine::Transform* root = pages->transform();
    if (engine::Transform* screen = Screen(root, LAYERS::ElementLevelNotEnoughFail))
        BuildNotEnoughFail(screen, hud);
    // The gift screens the fail page leads to: the pre-level panel (with giving up), the gift collection
    // and its upgrade screen, the box list.
    if (engine::Transform* screen = Screen(root, LAYERS::GameElementOptionsView))
        BuildGameElementOptionsView(screen, true);
    if (engine::Transform* screen = Screen(root, LAYERS::ElementPanel)) BuildElementPanel(screen);
    if (engine::Transform* screen = Screen(root, LAYERS::ElementUpgradePanel))
        BuildElementsUpgradeView(screen);
    if (engine::Transform* screen = Screen(root, LAYERS::BoxesShowPage)) BuildBoxesShowPage(screen);
    if (engine::Transform* screen = Screen(root, LAYERS::BoxShowPage)) BuildBoxShowPage(screen);
    if (engine::Transform* screen = Screen(root, LAYERS::OpenBoxView)) BuildOpenBoxView(screen);
    if (engine::Transform* screen = Screen(root, LAYERS::ToStoreAlertPanel)) BuildToStoreAlertPanel(screen);
    // Every screen starts hidden; the pages show them.
    for (int c = 0; c < root->childCount(); ++c) root->GetChild(c)->gameObject()->SetActive(false);
    return pages;
}

}  // namespace game
