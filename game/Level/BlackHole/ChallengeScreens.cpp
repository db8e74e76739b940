/*
 * Fills the home's two challenge popups. Each builder adds the screen's component, draws the
 * shared card through Card, and stores the finished buttons and labels in the component's
 * references. The components attach their click handlers in their own Start, so a builder must
 * have finished before Start runs. The one click wired here leads from the start screen to the
 * ticket screen.
 */
#include "game/Level/BlackHole/ChallengeScreens.h"

#include "game/Level/BlackHole/ChallengeStart.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {

namespace sl = screen_layout;
using engine::Color;

// Each outline belongs to one button picture: green to ButtonGreen, orange to ButtonPrimary, blue
// to ButtonSecondary. The blue one also outlines the price, which is a label of its own.
const Color kGreenOutline = Color::FromBytes(0x1D, 0x6E, 0x55);
const Color kOrangeOutline = Color::FromBytes(0xA8, 0x40, 0x0E);
const Color kBlueOutline = Color::FromBytes(0x1B, 0x5F, 0xA8);

// The card of a home popup with its header, title and close button; answers the card.
engine::Transform* Card(engine::Transform* screen, const std::string& title, glm::vec2 size) {
    const engine::Palette& pal = engine::Theme::palette();
    // The order of creation is the order of drawing: the dim first, then the card, then the close
    // button on top.
    sl::DimBackground(screen, 0.62f);
    engine::Transform* content = sl::Content(screen);
    engine::Image* card = engine::UIFactory::CreateImage("Card", content, "UI/Panel", size);
    // The card takes taps, so a tap on an empty part of it does not fall through to the dimmed
    // background.
    card->SetRaycastTarget(true);
    // Sized from the card and centred on its upper edge: a 600 by 700 card gets a header 480 wide
    // at y 350, half of it above the card.
    engine::Image* header =
        sl::Picture(card->transform(), "Header", "UI/PanelHeader", {size.x * 0.8f, 88}, {0, size.y * 0.5f});
    engine::Text* caption =
        sl::Label(header->transform(), "Title", {0, 2}, {size.x * 0.74f, 72}, 38, pal.textOnDark, title);
    sl::Outline(caption, pal.outline, 0.3f);
    // The close button's grandparent is the screen: it closes that screen.
    engine::Button* close = engine::UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {72, 72},
                                                            {size.x * 0.5f - 28, size.y * 0.5f + 20});
    // The button hangs from the content and not from the card, which is what makes the screen its
    // grandparent. On a 600 by 700 card it sits at (272, 370), over the upper right corner.
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    return card->transform();
}

}  // namespace

void BuildChallengeStartScreen(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* start = screen->gameObject()->AddComponent<ChallengeStart>();
    engine::Transform* card = Card(screen, LocaleManager::Text("Challenge.StartTitle"), {600, 700});
    // The black hole with the gifts around it.
    engine::Image* glow = sl::Picture(card, "Glow", "UI/Glow", {300, 300}, {0, 150});
    // The last byte is the opacity: 0xC0 is 192 of 255, about three quarters.
    glow->SetColor(Color::FromBytes(0xC9, 0x7C, 0xFF, 0xC0));
    sl::Picture(card, "Hole", "Icon/Challenge", {180, 180}, {0, 150});
    engine::Text* rules = sl::Label(card, "Rules", {0, -40}, {520, 170}, 27, pal.text,
                                    LocaleManager::Text("Challenge.Rules"), false);
    rules->SetEnableWordWrapping(true);
    start->freeChallengeBtn =
        sl::Button(card, "freeChallengeBtn", "UI/ButtonGreen", LocaleManager::Text("Challenge.FreeButton"),
                   {400, 100}, {0, -190}, kGreenOutline);
    engine::Button* ticket =
        sl::Button(card, "challengeBtn", "UI/ButtonPrimary", LocaleManager::Text("Challenge.TicketButton"),
                   {400, 90}, {0, -295}, kOrangeOutline);
    sl::Picture(ticket->transform(), "Ticket", "Icon/Ticket", {60, 60}, {-150, 4});
    start->challengeBtn = ticket;
    // The layout's own wiring: the challenge button leads to the ticket screen.
    ticket->onClick().AddListener([] {
        // The pages are looked up at the moment of the click and nothing is captured, so the
        // listener cannot hold a stale pointer. Without pages the click does nothing.
        if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::TICKETGET);
    });
}

void BuildChallengeTicketScreen(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    // ChallengeTicket writes its numbers whenever it is enabled and skips labels that are not
    // bound yet. The screen should therefore be inactive while it is built, or the numbers wait
    // for the next enabling.
    auto* tickets = screen->gameObject()->AddComponent<ChallengeTicket>();
    engine::Transform* card = Card(screen, LocaleManager::Text("Challenge.TicketTitle"), {580, 560});
    // The advert's row and the gems' row: the ticket count at the left, the way to get them at the right.
    const struct {
        // The names are looked up again with Find to place the buttons, so a renamed row needs the
        // same change there.
        const char* name;
        float y;
    } rows[] = {{"AdRow", 90}, {"GemRow", -90}};
    engine::Text* counts[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::Image* row =
            engine::UIFactory::CreateImage(rows[i].name, card, "UI/Card", {500, 140}, {0, rows[i].y});
        // Only the button in the row reacts to taps; the rest of the row leaves them to the card.
        row->SetRaycastTarget(false);
        sl::Picture(row->transform(), "Ticket", "Icon/Ticket", {86, 86}, {-190, 0});
        counts[i] = sl::Label(row->transform(), "Count", {-110, 0}, {90, 60}, 40, pal.text, "");
    }
    // The indices follow the order of `rows`: 0 is the advert's row, 1 the gems' row.
    tickets->ticketAdNumText = counts[0];
    tickets->ticketDiamondNumText = counts[1];
    tickets->adBtn =
        sl::Button(card->Find("AdRow"), "adBtn", "UI/ButtonGreen", LocaleManager::Text("Challenge.TicketAd"),
                   {250, 90}, {110, 0}, kGreenOutline);
    // The caption is empty because the gem and the price are placed side by side on the button
    // instead.
    engine::Button* buy =
        sl::Button(card->Find("GemRow"), "buy", "UI/ButtonSecondary", "", {250, 90}, {110, 0}, kBlueOutline);
    sl::Picture(buy->transform(), "Gem", "UI/Gem", {54, 54}, {-60, 4});
    engine::Text* price = sl::Label(buy->transform(), "Price", {30, 4}, {130, 60}, 36, Color::white(), "");
    sl::Outline(price, kBlueOutline, 0.3f);
    tickets->DiamondNumText = price;
    tickets->buy = buy;
}

}  // namespace game
