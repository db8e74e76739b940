/*
 * Builds the two gift-level warning pages in code, one for the home and one for a lost level, from
 * a single layout that a flag varies. An entry function puts its own page component on the screen
 * object, then hands it to the shared builder. The builder creates the backdrop, the opening
 * warning, the options block and the guide hand, and stores in the page and the heart animation
 * the objects they work on. The page is handed back with the warning active and the options block
 * inactive, so something else has to switch the block on.
 */
#include "game/Gifts/ElementLevelPages.h"

#include "game/Core/EventManager.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/GiftScreens.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/Level/Panels/AnimBrokenHeart.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Level/Hud/GuideArea.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace game {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// A key without a translation comes back as itself, so a missing entry shows up on screen as the
// raw key instead of an empty label.
std::string Localized(const std::string& key) {
    return LocaleManager::GetLocalizedString(key).value_or(key);
}

// One option: a card with a picture, a caption and a line of hint, the whole card a button.
engine::Text* Option(engine::Transform* block, const char* name, const std::string& icon,
                     const std::string& caption, glm::vec2 at, void (ElementLevelPanelOptions::*onClick)(),
                     ElementLevelPanelOptions* options) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Button* card = Button(block, name, "UI/Card", "", {270, 300}, at, Color::clear());
    Picture(card->transform(), "Glow", "UI/Glow", {220, 220}, {0, 50})->SetColor(pal.accent.WithAlpha(0.5f));
    Picture(card->transform(), "Icon", icon, {140, 140}, {0, 50});
    Label(card->transform(), "Caption", {0, -50}, {250, 44}, 30, pal.text, caption);
    // Starts empty and is returned to the caller, which sets the hint text itself; wrapping lets a
    // long translation break over lines within the 240 width.
    engine::Text* hint = Label(card->transform(), "Hint", {0, -105}, {240, 70}, 20, pal.textMuted, "", false);
    hint->SetEnableWordWrapping(true);
    // The listener keeps a Ref and tests it at each tap, so when it yields null the tap does
    // nothing. The member pointer lets both cards share this one listener.
    engine::Ref<ElementLevelPanelOptions> self = options;
    card->onClick().AddListener([self, onClick] {
        if (ElementLevelPanelOptions* live = self.get()) (live->*onClick)();
    });
    return hint;
}

// With inLevel false the headline is the "Hard" one, a backdrop tap closes the page and a close
// button is added. With inLevel true the headline is the "Fail" one, the backdrop does not close
// the page, and giving up takes the close button's place.
ElementLevelWarning* BuildPage(engine::Transform* screen, ElementLevelWarning* page, bool inLevel) {
    const engine::Palette& pal = engine::Theme::palette();
    page->showTransition = ShowTransition::WarningDialogIntro;
    engine::Transform* content = Content(screen);

    // The dim backdrop; on the home a tap on it closes the warning.
    DimBackground(screen, 0.72f, !inLevel);

    // The warning: a big broken heart and what went wrong.
    engine::RectTransform* warning = Rect(content, "WarningPanel", {640, 700});
    engine::Image* bigHeart = Picture(warning, "Heart", "UI/HeartBroken", {260, 260}, {0, 90});
    bigHeart->SetPreserveAspect(true);
    engine::Text* headline =
        Label(warning, "Title", {0, -110}, {620, 80}, 48, pal.textOnDark,
              Localized(inLevel ? "ElementLevelWarning.Fail" : "ElementLevelWarning.Hard"));
    Outline(headline, pal.outline, 0.3f);
    page->warningPanel = warning->gameObject();

    // The options block: its direct children are the intro's elements.
    // The block's own picture is clear: a tap anywhere on it skips the intro.
    engine::Image* blockArea = UIFactory::CreateImage("OptionsPanel", content, "UI/White", {660, 1000});
    blockArea->SetColor(Color::clear());
    blockArea->SetRaycastTarget(true);
    engine::RectTransform* block = blockArea->rectTransform();
    // Added before the cards because each card's listener needs this component as its target.
    auto* options = block->gameObject()->AddComponent<ElementLevelPanelOptions>();

    // The block's children take their names from the constants of ElementLevelPanelOptions, so a
    // rename belongs there and not in a literal here.
    engine::RectTransform* title = Rect(block, ElementLevelPanelOptions::kTitle, {640, 300}, {0, 330});
    engine::Image* panel = Picture(title, "Panel", "UI/Panel", {620, 280}, {0, 0});
    // The animated heart: a soft halo (faded by the animation) carrying the heart itself.
    engine::Image* heart = Picture(panel->transform(), "HeartHalo", "UI/Glow", {190, 190}, {0, 90});
    heart->SetColor(pal.danger);
    Picture(heart->transform(), "Heart", "UI/HeartBroken", {130, 130})->SetPreserveAspect(true);
    engine::Text* titleText = Label(panel->transform(), "Text", {0, 0}, {580, 60}, 36, pal.text,
                                    Localized("ElementLevelWarning.Title"));
    engine::Text* giftHint = Label(panel->transform(), "GiftHint", {0, -60}, {560, 40}, 22, pal.textMuted,
                                   Localized("ElementLevelWarning.GiftHint"), false);
    giftHint->SetEnableWordWrapping(true);
    engine::Text* upgradeHint = Label(panel->transform(), "UpgradeHint", {0, -100}, {560, 40}, 22,
                                      pal.primaryDark, Localized("ElementLevelWarning.UpgradeHint"), true);
    (void)titleText;

    // The two cards stand at x -150 and 150, so their centres are 300 apart; at 270 wide each,
    // that leaves a gap of 30. A wider card needs both positions moved.
    Option(block, ElementLevelPanelOptions::kOptionA, "Icon/Gift", Localized("ElementLevelWarning.OptionA"),
           {-150, 10}, &ElementLevelPanelOptions::OnClickOptionViewGift, options)
        ->SetText(Localized("ElementLevelWarning.OptionAHint"));
    Option(block, ElementLevelPanelOptions::kOptionB, "Icon/MysteryGift",
           Localized("ElementLevelWarning.OptionB"), {150, 10},
           &ElementLevelPanelOptions::OnClickOptionViewBoxInStore, options)
        ->SetText(Localized("ElementLevelWarning.OptionBHint"));

    // The buttons: the start control and, after a lost level, giving up.
    engine::RectTransform* buttons = Rect(block, ElementLevelPanelOptions::kButtons, {640, 260}, {0, -330});
    // The CanvasGroup is on the outer rect while the controls hang under the inner Row, so the
    // group's alpha covers them all and the row can be moved or scaled separately.
    buttons->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::RectTransform* row = Rect(buttons, "Row", {640, 260});
    page->startGameBtn = BuildStartControl(row, {0, 40});
    if (inLevel) {
        engine::Button* giveUp =
            Button(row, "GiveUp", "UI/ButtonSecondary", Localized("ElementLevelWarning.GiveUp"), {220, 76},
                   {0, -75}, pal.secondaryDark);
        // Hides the page first, then ends the game; without a Pages instance the game still ends.
        // The layer is fixed to ElementLevelNotEnoughFail, which holds because only that page is
        // built with inLevel true.
        giveUp->onClick().AddListener([] {
            if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::ElementLevelNotEnoughFail);
            EventManager::GameOver(true);
        });
    }

    // The guide character beside the upgrade option.
    engine::RectTransform* guide = Rect(block, ElementLevelPanelOptions::kGuideChar, {110, 110}, {-40, 150});
    Picture(guide, "Glow", "UI/Glow", {150, 150})->SetColor(pal.accent.WithAlpha(0.6f));
    Picture(guide, "Star", "UI/Star", {90, 90});

    // The hand over the upgrade option, brought back every few seconds; taps go through it.
    engine::Image* area = UIFactory::CreateImage("GuideArea", content, "UI/White");
    // Anchors at opposite corners with a zero size delta stretch the area over the whole content,
    // whatever its size.
    area->rectTransform()->SetAnchors({0, 0}, {1, 1});
    area->rectTransform()->SetSizeDelta({0, 0});
    area->SetColor(Color::clear());
    area->SetRaycastTarget(true);
    auto* guideArea = area->gameObject()->AddComponent<GuideArea>();
    engine::Image* hand = Picture(area->transform(), "Hand", "UI/GuideHand", {100, 100}, {-90, 60});
    guideArea->handIcon = hand;

    // Sits on the halo, so whatever it does to that transform carries the heart child along. It
    // gets the row, not the outer buttons rect, and the guide area, whose hand is already set by
    // now.
    auto* animation = heart->gameObject()->AddComponent<AnimBrokenHeart>();
    animation->levelGiftHint = giftHint->transform();
    animation->upgradeHint = upgradeHint->transform();
    animation->upgradeHeader = titleText->transform();
    animation->buttons = row;
    animation->guideArea = guideArea;

    // A lost level gets no close button: its own ways on are the start control, the two options or
    // giving up. This button is created after the full-size guide area, which takes raycasts, so
    // it comes later among the siblings.
    if (!inLevel) {
        engine::Button* close =
            UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {72, 72}, {300, 470});
        close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    }
    page->optionsPanel = block->gameObject();
    // Only the options block is switched off; the warning and the guide area are its siblings and
    // stay active.
    block->gameObject()->SetActive(false);
    return page;
}

// Reuses a page component already on the screen object, so building on the same screen again does
// not add a second one.
template <class Page>
Page* PageOn(engine::Transform* screen) {
    auto* page = screen->gameObject()->GetComponent<Page>();
    return page ? page : screen->gameObject()->AddComponent<Page>();
}

}  // namespace

// The home variant: it can be closed without choosing anything.
ElementLevelWarning* BuildElementLevelLowWarning(engine::Transform* screen) {
    return BuildPage(screen, PageOn<ElementLevelLowWarning>(screen), false);
}

// The lost-level variant. Its page type and the true flag belong together, since the give-up
// button hides this page's layer by name.
ElementLevelWarning* BuildElementLevelNotEnoughFail(engine::Transform* screen) {
    return BuildPage(screen, PageOn<ElementLevelNotEnoughFail>(screen), true);
}

}  // namespace game
