/*
 * Builds the level's page screens under the canvas and hands the Pages component back to the
 * caller. BuildLevelPages first makes the Pages root, then looks up the not-enough screen by its
 * layer name and fills it with a backdrop, a card and two panels, and last switches off all the
 * root's direct children. The HUD receives the finished screen object, so it must outlive the
 * building call.
 */
#include "game/Level/LevelPages.h"

#include "game/Gifts/ElementLevelWarning.h"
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

namespace sl = screen_layout;

// Looks at direct children only and compares names, so a screen must carry exactly the LayerName
// of its id. The result is null when no child matches.
engine::Transform* Screen(engine::Transform* pagesRoot, LAYERS lay) {
    for (int c = 0; c < pagesRoot->childCount(); ++c)
        if (pagesRoot->GetChild(c)->gameObject()->name() == LayerName(lay)) return pagesRoot->GetChild(c);
    return nullptr;
}

// The page object's dimmed backdrop and centred card.
engine::Transform* Card(engine::Transform* screen, glm::vec2 size) {
    // The screen's first child is taken as the page object, and a screen without children serves
    // as its own page. The choice has to come before the images below are added, as they would
    // count as children too.
    engine::Transform* page = screen->childCount() > 0 ? screen->GetChild(0) : screen;
    engine::Image* dim = engine::UIFactory::CreateImage("Dim", page, "");
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetOffsetMin({0, 0});
    dim->rectTransform()->SetOffsetMax({0, 0});
    dim->SetColor(engine::Color(0.08f, 0.03f, 0.16f, 0.72f));
    engine::Image* card = engine::UIFactory::CreateImage("Card", page, "UI/Panel", size);
    return card->transform();
}

void BuildNotEnoughFail(engine::Transform* screen, GamePanel* hud) {
    auto* page = screen->gameObject()->AddComponent<ElementLevelNotEnoughFail>();
    page->showTransition = ShowTransition::WarningDialogIntro;
    engine::Transform* card = Card(screen, {600, 560});
    engine::Transform* warning = sl::Rect(card, "WarningPanel", {600, 560});
    sl::Picture(warning, "BrokenHeart", "UI/Heart", {150, 150}, {0, 110});
    engine::Text* title = sl::Label(warning, "Title", {0, -40}, {520, 70}, 44,
                                    engine::Color::FromBytes(0x3A, 0x22, 0x5C), "No more matches");
    title->SetBold(true);
    sl::Label(warning, "Hint", {0, -130}, {520, 110}, 28, engine::Color::FromBytes(0x8A, 0x76, 0xA6),
              "Your gifts are too weak for this level.\nLevel them up and try again!", false);
    engine::Transform* options = sl::Rect(card, "OptionsPanel", {600, 560});
    // Both panels have the card's full size and lie on the same spot, so only the warning starts
    // active.
    options->gameObject()->SetActive(false);
    page->warningPanel = warning->gameObject();
    page->optionsPanel = options->gameObject();
    hud->EelementLevelNotEnoughFail = screen->gameObject();
}

}  // namespace

Pages* BuildLevelPages(engine::Transform* canvasRoot, GamePanel* hud) {
    Pages* pages = BuildPagesRoot(canvasRoot);
    engine::Transform* root = pages->transform();
    // Without such a screen the page is skipped and the HUD's field keeps the value it had.
    if (engine::Transform* screen = Screen(root, LAYERS::ElementLevelNotEnoughFail))
        BuildNotEnoughFail(screen, hud);
    // Every screen starts hidden; the pages show them.
    for (int c = 0; c < root->childCount(); ++c) root->GetChild(c)->gameObject()->SetActive(false);
    return pages;
}

}  // namespace game
