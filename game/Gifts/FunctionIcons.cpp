/*
 * Builds the home icons in code and registers them as templates. RegisterFunctionIconTemplates
 * walks the enum, asks FunctionIconSprite for each picture and stores a factory that later calls
 * BuildFunctionIcon. The registration has to come before a FunctionListView builds its icons,
 * since FunctionIconViewController::GenerateFunction rejects a path without a registered template.
 */
#include "game/Gifts/FunctionIcons.h"

#include "game/Gifts/FunctionIconView.h"
#include "game/LiveFeatures/BizEventView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/meta/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game {

using namespace screen_layout;

// The picture, caption, lock and badge all sit under the button, and the view is on the button's
// own object, so hiding that one object hides the whole icon. The parent may be null, as it is
// when a template builds the icon.
FunctionIconView* BuildFunctionIcon(engine::Transform* parent, const std::string& name,
                                    const std::string& icon, glm::vec2 position, FunctionEnum function) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::Button* button =
        engine::UIFactory::CreateButton(name, parent, "UI/SideButton", "", {112, 112}, position);
    button->SetTransition(engine::Selectable::Transition::Scale);
    engine::Image* picture = Picture(button->transform(), "Icon", icon, {76, 76}, {0, 6});
    engine::Text* caption =
        Label(button->transform(), "Caption", {0, -70}, {150, 34}, type.caption, pal.textOnDark, name);
    Outline(caption, pal.outline, 0.3f);
    // The business event's caption counts down to the end of its entry period.
    if (function == FunctionEnum::BizEventIcon)
        caption->gameObject()->AddComponent<CountdownView>()->TextCountdown = caption;

    // The lock: a padlock at the picture's corner and the rule's short text across its foot.
    engine::RectTransform* lockRoot = Rect(button->transform(), "UnlockView", {112, 112});
    auto* lock = lockRoot->gameObject()->AddComponent<UnlockView>();
    lock->unlockSpriteId = 1;
    lock->unlockImage = Picture(lockRoot, "LockIcon", "Image/lockIcon/small", {44, 44}, {34, 30});
    engine::Text* rule = Label(lockRoot, "Desc", {0, -32}, {104, 30}, type.caption, engine::Color::white());
    Outline(rule, pal.outline, 0.3f);
    lock->unlockSimpleText = rule;
    // Hidden at first. The widget has a root of its own, so it can be switched without touching
    // the feature's picture.
    lockRoot->gameObject()->SetActive(false);

    engine::Image* badge = Picture(button->transform(), "RedDot", "UI/Badge", {34, 34}, {46, 46});
    // Starts hidden as well; the view receives this object as redDotPoint and returns it from
    // RedDotObj().
    badge->gameObject()->SetActive(false);

    // Added last, so that its first enabling finds every part in place.
    auto* view = button->gameObject()->AddComponent<FunctionIconView>();
    view->functionEnum = function;
    view->button = button;
    view->icon = picture;
    view->nameDesc = caption;
    view->unlockView = lock;
    view->redDotPoint = badge->gameObject();
    return view;
}

// Several features share a picture, so the result does not identify a feature. The values without
// an icon are listed together at the end; a value left out of the switch also ends in the empty
// string and then gets no template.
std::string FunctionIconSprite(FunctionEnum function) {
    switch (function) {
        case FunctionEnum::SignInIcon:
            return "Icon/Calendar";
        case FunctionEnum::WelcomePackIcon:
        case FunctionEnum::MiniPackIcon:
        case FunctionEnum::BoostIcon:
            return "Icon/Gift";
        case FunctionEnum::AdFreeIcon:
            return "Icon/NoAds";
        case FunctionEnum::ChallengeIcon:
            return "Icon/Challenge";
        case FunctionEnum::ImagePackIcon:
        case FunctionEnum::GALLERY:
        case FunctionEnum::PhotoIcon:
            return "Icon/Gallery";
        case FunctionEnum::VipIcon:
        case FunctionEnum::VipPackIcon:
            return "Icon/VIP";
        case FunctionEnum::PiggyBankIcon:
            return "UI/Coin";
        case FunctionEnum::DailyBoxIcon:
            return "Image/Box/close";
        case FunctionEnum::TaskIcon:
            return "Icon/Tasks";
        case FunctionEnum::MysteryGiftIcon:
        case FunctionEnum::BizEventIcon:
            return "Icon/MysteryGift";
        case FunctionEnum::AchievementIcon:
            return "Icon/Trophy";
        case FunctionEnum::None:
        case FunctionEnum::AdCountDown:
        case FunctionEnum::GiftUpgrade:
            break;
    }
    return {};
}

void RegisterFunctionIconTemplates() {
    for (const auto& named : engine::EnumNames<FunctionEnum>()) {
        const FunctionEnum function = named.first;
        const std::string sprite = FunctionIconSprite(function);
        if (sprite.empty()) continue;
        // The enum name serves both as the end of the path and as the object's name: VipIcon is
        // registered as "FunctionPrefabs/VipIcon". FunctionListView::OnFunctionListUpdate searches
        // object names for the feature's name, so the icon has to carry it.
        const std::string name(named.second);
        const std::string path = "FunctionPrefabs/" + name;
        // A path already taken is left alone, so calling this again replaces nothing.
        if (engine::Templates::Has(path)) continue;
        // The factory outlives this pass of the loop, so it holds copies of the name, sprite and
        // feature.
        engine::Templates::Register(path, [name, sprite, function] {
            return BuildFunctionIcon(nullptr, name, sprite, {0, 0}, function)->gameObject();
        });
    }
}

}  // namespace game
