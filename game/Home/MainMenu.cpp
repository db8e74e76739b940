/*
 * Runs the main menu: it builds the canvas in code, opens panels from its buttons, and keeps the
 * match and store buttons blinking. Build creates the object tree inactive, fills in the
 * component's references and activates it last. From then on the lifecycle methods take over:
 * OnEnable starts the pulse and the delayed music, Start binds the buttons and launches two
 * endless coroutines, and OnDisable stops the pulse and pauses the music. The coroutines hold a
 * Ref to the menu and test it after their waits, since the menu can be destroyed meanwhile.
 */
#include "game/Home/MainMenu.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/Home/SettingsScreens.h"

#include "engine/async/Async.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace game {

namespace {
void ShowObject(const engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* go = object.get()) go->SetActive(show);
}
void ClickSound() {
    if (Audio* audio = Audio::Existing()) audio->Play(audio->normalClickAudio);
}
// Plays the first game scene clip; with no music manager or an empty clip list the current music
// state is left as it is.
void PlayLevelMusic() {
    if (BgmManager* bgm = BgmManager::Existing(); bgm && !bgm->GameSceneBgmClips.empty())
        bgm->ChangeBgm(bgm->GameSceneBgmClips.front());
}
// Changes the red channel alone, keeping green, blue and alpha. The button loops fade red to 0 and
// use this to set it back to 1. A null button or one without an image is ignored.
void SetRed(engine::Button* button, float red) {
    engine::Image* image = button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    engine::Color c = image->color();
    c.r = red;
    image->SetColor(c);
}
}  // namespace

void MainMenu::Awake() {
    ShowObject(FunctionPanel, false);
}

void MainMenu::OnEnable() {
    // Gives this enabled period its own number, which the delayed music task compares after its
    // wait.
    ++run_;
    if (engine::RectTransform* start = startrect.get())
        pulse_ = engine::DOScale(start, glm::vec3(1.1f, 1.1f, 1), 0.5f)
                     .SetEase(engine::Ease::InOutQuad)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetLink(gameObject());
    MusicAfterASecond().BindTo(this).Forget();
}

void MainMenu::OnDisable() {
    // Makes a music task that is still waiting out of date, so it cannot start music after the
    // pause below.
    ++run_;
    pulse_.Kill();
    if (BgmManager* bgm = BgmManager::Existing()) bgm->PauseBgm();
}

// Starts the music only if the menu has stayed enabled for the whole second. For example, if run_
// is 1 when the wait begins, disabling and enabling again makes it 3; the first task then does
// nothing and the second one plays.
engine::Task<void> MainMenu::MusicAfterASecond() {
    const int run = run_;
    engine::Ref<MainMenu> self = this;
    auto wait = engine::Delay(1.0);
    co_await wait;
    if (self && run == run_) PlayLevelMusic();
}

void MainMenu::Start() {
    ShowObject(FunctionPanel, true);
    numbers_ = std::make_shared<engine::SpriteAtlas>();
    // Sprites are stored under their plain number, "1" to "30"; numbers without a sprite in the
    // library are skipped.
    for (int n = 1; n <= 30; ++n) {
        const std::string path = "BlackNums/" + std::to_string(n);
        if (engine::SpriteLibrary::Has(path))
            numbers_->Add(std::to_string(n), engine::SpriteLibrary::GetShared(path));
    }
    engine::Ref<MainMenu> self = this;
    // Adds a click listener that looks the menu up at click time, so the answer is skipped once
    // the menu is gone. Buttons that were not assigned are passed over.
    auto bind = [self](engine::Ref<engine::Button>& button, auto answer) {
        if (engine::Button* b = button.get())
            b->onClick().AddListener([self, answer] {
                if (MainMenu* menu = self.get()) answer(*menu);
                ClickSound();
            });
    };
    bind(Setbtn, [](MainMenu& m) { ShowObject(m.SetPanel, true); });
    bind(Matchbtn, [](MainMenu& m) { ShowObject(m.MatchPanel, true); });
    bind(Heartbtn, [](MainMenu& m) { ShowObject(m.HeartPanel, true); });
    bind(Storeben, [](MainMenu& m) {
        ShowObject(m.FunctionPanel, false);
        ShowObject(m.StorePanel, true);
    });
    MatchButtonLoop().BindTo(this).Forget();
    StoreButtonLoop().BindTo(this).Forget();
}

// Shows the button panel again, which the store button hides when it opens the store.
void MainMenu::OpenFunctionPanel() {
    ShowObject(FunctionPanel, true);
}

void MainMenu::OpenLottery() {
    ShowObject(LotteryPanel, true);
}

// Blinks the match button and pops its star. After a 1.5 second lead, a round with a star lasts
// about 0.25 + 0.2 + 0.4 + 1.0 + 4.5 = 6.35 seconds.
engine::Task<void> MainMenu::MatchButtonLoop() {
    engine::Ref<MainMenu> self = this;
    auto first = engine::Delay(1.5);
    co_await first;
    while (self) {
        engine::Button* match = Matchbtn.get();
        engine::Image* image = match ? match->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (image) {
            engine::Color to = image->color();
            to.r = 0;
            // Not awaited: the half-second fade runs alongside the star animation and has ended
            // well before red is restored below.
            engine::DOColor(image, to, 0.5f).SetLink(image->gameObject());
        }
        auto a = engine::Delay(0.25);
        co_await a;
        if (!self) co_return;
        if (engine::GameObject* star = Staricon.get()) {
            star->SetActive(true);
            star->transform()->SetLocalScale(glm::vec3(0));
            engine::Tween grow = engine::DOScale(star->transform(), 1.0f, 0.2f).SetLink(star);
            co_await grow;
            // The star can be destroyed while the tween is awaited, so the raw pointer is used
            // again only after this check.
            if (!self || !Staricon) co_return;
            engine::Tween shrink = engine::DOScale(star->transform(), 0.0f, 0.4f).SetLink(star);
            co_await shrink;
            if (!self || !Staricon) co_return;
            star->SetActive(false);
        }
        auto b = engine::Delay(1.0);
        co_await b;
        if (!self) co_return;
        SetRed(Matchbtn.get(), 1);
        auto c = engine::Delay(4.5);
        co_await c;
    }
}

// Blinks the store button. A round takes about 0.5 + 1.35 + 4.5 = 6.35 seconds, the same as the
// match loop with its star, so the match button keeps blinking roughly 1.5 seconds after this one.
engine::Task<void> MainMenu::StoreButtonLoop() {
    engine::Ref<MainMenu> self = this;
    while (self) {
        engine::Button* store = Storeben.get();
        engine::Image* image = store ? store->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (image) {
            engine::Color to = image->color();
            to.r = 0;
            engine::Tween fade = engine::DOColor(image, to, 0.5f).SetLink(image->gameObject());
            co_await fade;
            if (!self) co_return;
        }
        auto a = engine::Delay(1.35);
        co_await a;
        if (!self) co_return;
        SetRed(Storeben.get(), 1);
        auto b = engine::Delay(4.5);
        co_await b;
    }
}

void MainMenu::Register() {
    engine::SceneManager::RegisterScene(SceneName, [](engine::Scene&) { Build(); });
}

void MainMenu::Build() {
    using namespace screen_layout;
    const engine::Palette& pal = engine::Theme::palette();
    engine::UIFactory::EnsureEventSystem();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainMenuCanvas");
    engine::Transform* root = canvas->transform();
    engine::Image* bg = engine::UIFactory::CreateImage("Background", root, "UI/Background");
    bg->rectTransform()->SetAnchors({0, 0}, {1, 1});
    bg->rectTransform()->SetSizeDelta({0, 0});
    engine::RectTransform* menuRect = engine::UIFactory::CreateStretched("MainMenu", root);
    // Kept inactive while the references are filled in, because Awake, OnEnable and Start read
    // them.
    menuRect->gameObject()->SetActive(false);
    auto* menu = menuRect->gameObject()->AddComponent<MainMenu>();
    // Makes a hidden full-size holder with a titled card in it. The OK button hides the holder,
    // card included, and the returned object is what the menu's buttons show.
    auto panel = [&](const char* name, const char* title) {
        engine::RectTransform* holder = engine::UIFactory::CreateStretched(name, menuRect);
        engine::Image* card = engine::UIFactory::CreateImage("Card", holder, "UI/Panel", {560, 420});
        card->SetRaycastTarget(true);
        Label(card->transform(), "Title", {0, 120}, {480, 70}, 40, pal.text, title);
        engine::Button* close = Button(card->transform(), "Close", "UI/ButtonGreen", "OK", {220, 84},
                                       {0, -120}, engine::Color::FromBytes(0x1D, 0x6E, 0x55));
        engine::Ref<engine::GameObject> self = holder->gameObject();
        close->onClick().AddListener([self] {
            if (engine::GameObject* go = self.get()) go->SetActive(false);
        });
        holder->gameObject()->SetActive(false);
        return holder->gameObject();
    };
    engine::RectTransform* functions = engine::UIFactory::CreateStretched("FunctionPanel", menuRect);
    menu->FunctionPanel = functions->gameObject();
    engine::Button* start = Button(functions, "Matchbtn", "UI/ButtonPrimary", "Start", {320, 120}, {0, -200},
                                   engine::Color::FromBytes(0xA8, 0x40, 0x0E));
    menu->Matchbtn = start;
    menu->startrect = engine::RectTransform::Of(start->transform());
    engine::Image* star = Picture(start->transform(), "Staricon", "UI/Star", {80, 80}, {130, 50});
    // Hidden until the match loop pops it for the first time.
    star->gameObject()->SetActive(false);
    menu->Staricon = star->gameObject();
    menu->Setbtn =
        Button(functions, "Setbtn", "Icon/Settings", "", {96, 96}, {280, 560}, engine::Color::clear());
    menu->Storeben =
        Button(functions, "Storeben", "Icon/Shop", "", {110, 110}, {-200, -420}, engine::Color::clear());
    menu->Heartbtn =
        Button(functions, "Heartbtn", "UI/Heart", "", {110, 110}, {200, -420}, engine::Color::clear());
    menu->MatchPanel = panel("MatchPanel", "Match");
    menu->StorePanel = panel("StorePanel", "Store");
    menu->HeartPanel = panel("HeartPanel", "Energy");
    menu->LotteryPanel = panel("LotteryPanel", "Lottery");
    // Settings get their own dimmed background and content instead of the plain card, but start
    // hidden in the same way.
    engine::RectTransform* settings = engine::UIFactory::CreateStretched("SetPanel", menuRect);
    settings->gameObject()->SetActive(false);
    screen_layout::DimBackground(settings, 0.62f, false);
    BuildSettingsPanel(settings, true);
    menu->SetPanel = settings->gameObject();
    // Has to stay last, since activation lets the menu start working with the references set
    // above.
    menuRect->gameObject()->SetActive(true);
}

}  // namespace game
