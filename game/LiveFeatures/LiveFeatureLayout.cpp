/*
 * Builds the common parts of event screens and popups in code: frames, titles, countdowns, close
 * buttons, cards and meters. Callers first make a frame or page, then pass its content transform
 * to the other builders as the parent. Most builders return the part the caller goes on to fill or
 * adjust, and colours set here come from the current theme palette.
 */
#include "game/LiveFeatures/LiveFeatureLayout.h"

#include "game/Economy/RewardScreens.h"
#include "game/Economy/RewardUnit.h"
#include "game/LiveFeatures/BizEventView.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game::live_feature_layout {

namespace sl = screen_layout;
using engine::Color;
using engine::UIFactory;

std::string Text(const char* key) {
    return LocaleManager::Text(key);
}

// The close button is a child of the content, not of the window, so closeAt does not follow the
// window when only the window's position changes. Both transforms are returned so that callers can
// place parts inside the window or beside it.
PopupFrame BuildPopupFrame(engine::Transform* screen, const char* titleKey, glm::vec2 size, glm::vec2 at,
                           glm::vec2 closeAt) {
    sl::DimBackground(screen, 0.7f, true);
    engine::Transform* content = sl::Content(screen);
    engine::RectTransform* window = sl::Window(content, Text(titleKey), size, at);
    sl::CloseButton(content, closeAt);
    return {content, window};
}

engine::Transform* BuildEventPage(engine::Transform* screen, BaseLayer& page) {
    page.showTransition = ShowTransition::FadeIn;
    engine::Transform* content = sl::Content(screen);
    // Adds a CanvasGroup only if the content has none, so an existing one is reused.
    if (!content->gameObject()->GetComponent<engine::CanvasGroup>())
        content->gameObject()->AddComponent<engine::CanvasGroup>();
    // The backdrop takes raycasts, so taps on empty parts of the page do not reach whatever lies
    // behind it.
    sl::Stretched(content, "Backdrop", engine::Theme::palette().background)->SetRaycastTarget(true);
    return content;
}

engine::Text* EventTitle(engine::Transform* content, float y, float fontSize) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* ribbon = sl::Picture(content, "TitleRibbon", "UI/Ribbon", {500, 110}, {0, y});
    // The label is a child of the ribbon, so its offset is relative to the ribbon and the title
    // moves with it.
    engine::Text* title =
        sl::Label(ribbon->transform(), "Title", {0, 8}, {420, 74}, fontSize, pal.textOnDark);
    sl::Outline(title, pal.outline, 0.3f);
    return title;
}

// Wires the label to the CountdownView, which sits on the pill itself. No end time is set here;
// the caller does that through the returned view.
CountdownView* EventCountdown(engine::Transform* content, float y) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* clock = sl::Picture(content, "CountdownPill", "UI/Pill", {360, 46}, {0, y});
    clock->SetColor(pal.outline.WithAlpha(0.85f));
    engine::Text* text = sl::Label(clock->transform(), "Countdown", {0, 0}, {340, 40}, 24, pal.textOnDark);
    auto* countdown = clock->gameObject()->AddComponent<CountdownView>();
    countdown->TextCountdown = text;
    return countdown;
}

engine::Button* EventCloseButton(engine::Transform* content) {
    engine::Button* close = UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {80, 80});
    auto* rect = close->GetComponent<engine::RectTransform>();
    // Both anchors are the parent's top right corner, so the button keeps its size and stays by
    // that corner on any screen shape. The negative offsets move it inwards, 70 to the left and
    // 150 down.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetAnchoredPosition({-70, -150});
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    return close;
}

engine::Image* RowCard(engine::Transform* parent, const std::string& name, float height) {
    engine::Image* card = UIFactory::CreateImage(name, parent, "UI/Card", {600, height});
    card->SetColor(engine::Theme::palette().surface);
    auto* layout = card->gameObject()->AddComponent<engine::LayoutElement>();
    layout->SetPreferredHeight(height);
    // With the minimum equal to the preferred height, a layout group short of space cannot squeeze
    // the card.
    layout->SetMinHeight(height);
    return card;
}

RewardUnit* PlacedRewardUnit(engine::Transform* parent, float side, glm::vec2 at) {
    RewardUnit* unit = BuildRewardUnit(parent, side);
    unit->transform()->SetLocalPosition({at.x, at.y, 0});
    return unit;
}

// The amount is a fraction of the width: 0.25 fills a quarter of the track. The fill is as large
// as the track and its child, so a full meter covers it exactly. Both images are returned, which
// lets the caller change the fill amount later without rebuilding the meter.
Meter ProgressMeter(engine::Transform* parent, glm::vec2 size, glm::vec2 at, float amount) {
    engine::Image* track = sl::Picture(parent, "Track", "UI/Track", size, at);
    engine::Image* fill = sl::Picture(track->transform(), "Fill", "UI/TrackFill", size);
    // The fill method and amount take effect only on an image of the Filled type.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(amount);
    return {track, fill};
}

}  // namespace game::live_feature_layout
