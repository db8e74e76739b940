/*
 * Turns an empty screen shell into a simple dialog, with the screen's object name deciding
 * everything that differs between screens. That one string picks the title and the text from a
 * fixed table and is converted back to the LAYERS value the card reports. BuildScreenCard first
 * marks the screen through AddScreenCard, then lays the dim background beside the content holder
 * and the card inside it. The background, the cross and the OK button each close the screen.
 */
#include "game/UI/Layers/ScreenCard.h"

#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <array>
#include <string>

namespace game {

namespace {

using engine::UIFactory;

struct ScreenText {
    std::string_view layer;
    std::string_view title;
    std::string_view text;
};

// The size must match the number of rows: extra rows do not compile, while missing ones would
// leave blank entries that match an empty name. Layer names are compared exactly, including case.
constexpr std::array<ScreenText, 15> kScreenTexts{{
    {"SETTING", "Settings", "Music, sound and vibration switches come here."},
    {"DAO", "Daily Sign-in", "Come back every day: seven days of gifts in a row."},
    {"TaskPanel", "Tasks", "Daily and weekly tasks with their rewards."},
    {"FreeChestPanel", "Free Chest", "A free chest opens every few hours."},
    {"AchievementPanel", "Trophies", "Your trophies and records."},
    {"UserProfilePanel", "Profile", "Your name, avatar and play statistics."},
    {"StorePanel", "Store", "Coins, gems and props."},
    {"VIP", "VIP", "VIP days: more energy and no waiting."},
    {"HEART", "Energy", "Energy refills over time."},
    {"BUY_PACKAGE", "No Ads", "The no-ads package: play on without adverts."},
    {"PIGGYBANK", "Piggy Bank", "Coins saved while you play."},
    {"IMGPACKS", "Image Packs", "Photo and video packs of the chapters."},
    {"RolesMainPagePanel", "Roles", "The characters you have met."},
    {"ElementPanel", "Gift Cards", "Every gift you have collected."},
    {"LoadingView", "Loading", "One moment..."},
}};

const ScreenText* FindScreenText(std::string_view layerName) {
    for (const auto& s : kScreenTexts)
        if (s.layer == layerName) return &s;
    return nullptr;
}

// A rich text on its own centred rectangle.
engine::Text* CardLabel(engine::Transform* parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size, const std::string& text, float fontSize, const engine::Color& color,
                        bool bold) {
    engine::RectTransform* box =
        UIFactory::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    engine::Text* label = UIFactory::CreateLabel(box, text, fontSize, color, engine::TextAlignment::Center);
    label->SetRichText(true);
    label->SetBold(bold);
    return label;
}

}  // namespace

void AddScreenCard(engine::Transform* screen) {
    // A screen that already has a layer component keeps it, so a second call adds nothing. A name
    // that is no LAYERS value gives a card of LAYERS::None.
    if (!screen->gameObject()->GetComponent<BaseLayer>())
        screen->gameObject()->AddComponent<ScreenCard>()->lay =
            LayerFromName(screen->gameObject()->name()).value_or(LAYERS::None);
}

// Without a table row the result is the caller's own view, valid only as long as the string behind
// it; titles from the table live as long as the program.
std::string_view ScreenTitle(std::string_view layerName) {
    const ScreenText* entry = FindScreenText(layerName);
    return entry ? entry->title : layerName;
}

void BuildScreenCard(engine::Transform* screen) {
    engine::Transform* content = screen ? screen->Find("[PageObject]") : nullptr;
    // Leaving before AddScreenCard means that a null screen, or one without a content holder, is
    // not changed at all.
    if (!content) return;
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    const std::string name = screen->gameObject()->name();
    AddScreenCard(screen);

    // The dim background closes the screen; it sits beside the moving content.
    screen_layout::DimBackground(screen, 0.62f);

    engine::Image* card = UIFactory::CreateImage("Card", content, "UI/Panel", {580, 420}, {0, 0});
    // The header's centre lies on the card's top edge: half of 420 is 210, so the 84 high banner
    // reaches from 168 to 252.
    engine::Image* header =
        UIFactory::CreateImage("Header", card->transform(), "UI/PanelHeader", {470, 84}, {0, 210});
    header->SetRaycastTarget(false);
    engine::Text* title = CardLabel(header->transform(), "Title", {0, 2}, {440, 70},
                                    std::string(ScreenTitle(name)), type.heading, pal.textOnDark, true);
    title->SetOutlineWidth(0.3f);
    title->SetOutlineColor(pal.outline);
    // TaskPanel has a row and shows "Tasks" with its text; a screen without one shows its object
    // name and "Coming soon."
    const ScreenText* entry = FindScreenText(name);
    const std::string text = entry ? std::string(entry->text) : std::string("Coming soon.");
    engine::Text* body =
        CardLabel(card->transform(), "Text", {0, 10}, {480, 200}, text, type.body, pal.text, false);
    body->SetEnableWordWrapping(true);
    // The button covers -182 to -98 vertically, which clears the body text ending at -90 and stays
    // above the card's lower edge at -210.
    engine::Button* ok =
        UIFactory::CreateButton("OkButton", card->transform(), "UI/ButtonGreen", "OK", {220, 84}, {0, -140},
                                engine::Color::FromBytes(0x1D, 0x6E, 0x55));
    // The close button's grandparent is the screen, so it needs no settings to know what it closes.
    engine::Button* close =
        UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {72, 72}, {262, 230});
    auto* closer = close->gameObject()->AddComponent<CloseBtn>();
    closer->closeBtn = close;
    auto* okCloser = ok->gameObject()->AddComponent<CloseBtn>();
    okCloser->closeBtn = ok;
    // This button sits one level deeper, inside the card, so its grandparent is the content holder
    // and the layer to close has to be named.
    okCloser->layer = LayerFromName(name).value_or(LAYERS::None);
}

}  // namespace game
