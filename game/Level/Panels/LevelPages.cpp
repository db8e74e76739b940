#include "game/Level/Panels/LevelPages.h"

#include "game/Store/LoadingView.h"
#include "game/Store/StoreScreens.h"

#include "game/Core/EventManager.h"
#include "game/Economy/BoxScreens.h"
#include "game/Economy/RewardScreens.h"
#include "game/Gifts/ElementLevelPages.h"
#include "game/Gifts/GiftScreens.h"
#include "game/Level/Panels/CoinPool.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Panels/GiftTurnRewardPanel.h"
#include "game/UI/Layers/ScreenCard.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Flights/RewardFlightsSetup.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace game {

namespace {

namespace sl = screen_layout;

constexpr LAYERS kReachableStores[] = {
    LAYERS::StorePanel,         LAYERS::VIP,     LAYERS::HEART, LAYERS::BUY_PACKAGE,
    LAYERS::BuyPropWindowPanel, LAYERS::IMGPACKS};

// A store over the level stops the level clock while it shows, as the level's own panels do.
class StoreHoldsClock : public engine::ComponentBase<StoreHoldsClock> {
  protected:
    void OnEnable() override { EventManager::PauseClock(this); }
    void OnDisable() override { EventManager::ResumeClock(this); }
};

engine::Transform* Screen(engine::Transform* pagesRoot, LAYERS lay) {
    for (int c = 0; c < pagesRoot->childCount(); ++c)
        if (pagesRoot->GetChild(c)->gameObject()->name() == LayerName(lay)) return pagesRoot->GetChild(c);
    return nullptr;
}

// The page object's dimmed backdrop and centred card.
engine::Transform* Card(engine::Transform* screen, glm::vec2 size) {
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
    BuildElementLevelNotEnoughFail(screen);
    hud->EelementLevelNotEnoughFail = screen->gameObject();
}

engine::Color Ink() {
    return engine::Color::FromBytes(0x3A, 0x22, 0x5C);
}

void BuildGiftTurnReward(engine::Transform* screen, GamePanel* hud) {
    auto* panel = screen->gameObject()->AddComponent<GiftTurnRewardPanel>();
    engine::Transform* card = Card(screen, {620, 760});
    engine::Image* header =
        engine::UIFactory::CreateImage("Header", card, "UI/PanelHeader", {460, 84}, {0, 360});
    engine::Text* title = sl::Label(header->transform(), "Title", {0, 2}, {420, 70}, 38,
                                    engine::Color::white(), "Leftover gifts");
    sl::Outline(title, engine::Color::FromBytes(0x5A, 0x2E, 0x86));
    // The collector icon grows in as the panel opens.
    engine::Image* collector = sl::Picture(card, "Collector", "UI/Coin", {80, 80}, {0, 210});
    sl::Label(card, "Hint", {0, 110}, {540, 50}, 26, engine::Color::FromBytes(0x8A, 0x76, 0xA6),
              "Your leftover gifts turned into coins!", false);
    // The bar with its label under it.
    sl::Picture(card, "Track", "UI/Track", {500, 46}, {0, 40});
    engine::Image* fill = engine::UIFactory::CreateImage("Fill", card, "UI/TrackFill", {488, 34}, {0, 40});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    engine::Text* fillLabel = sl::Label(card, "FillText", {0, -10}, {300, 40}, 28, Ink(), "0/0");
    // The gem at the bar's end: grey unless the coins overflowed.
    engine::Image* light = sl::Picture(card, "Light", "UI/Glow", {130, 130}, {270, 40});
    light->gameObject()->SetActive(false);
    engine::Image* gem = sl::Picture(card, "Gem", "UI/Gem", {70, 70}, {270, 40});
    // The gem's shine plays once the coins overflowed the bar.
    gem->gameObject()->AddComponent<engine::UIShiny>()->Stop();
    gem->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
    // The two reward groups.
    engine::Transform* coins = sl::Rect(card, "CoinReward", {220, 120}, {-110, -120});
    sl::Picture(coins, "Icon", "UI/Coin", {86, 86}, {-50, 0});
    engine::Text* coinCount = sl::Label(coins, "Count", {50, 0}, {130, 70}, 40, Ink(), "0");
    engine::Transform* gems = sl::Rect(card, "GemReward", {220, 120}, {110, -120});
    sl::Picture(gems, "Icon", "UI/Gem", {80, 80}, {-50, 0});
    engine::Text* gemCount = sl::Label(gems, "Count", {50, 0}, {130, 70}, 40, Ink(), "0");
    engine::Button* confirm =
        engine::UIFactory::CreateButton("Confirm", card, "UI/ButtonGreen", "Claim", {300, 100}, {0, -280},
                                        engine::Color::FromBytes(0x1E, 0x6E, 0x55));
    panel->fillText = fillLabel;
    panel->coinNumberText = coinCount;
    panel->gemsNumberText = gemCount;
    panel->fillImage = fill;
    panel->lightImage = light;
    panel->gem1Image = gem;
    panel->confirmButton = confirm;
    panel->coinRewardRoot = coins;
    panel->gemsRewardRoot = gems;
    panel->collector = collector->transform();
    hud->GiftTurnRewardPanel = screen->gameObject();
}

std::shared_ptr<engine::Material> Gold(const char* name, engine::Color color, float smoothness) {
    auto material = engine::Material::Create("Lit/Glossy");
    material->SetName(name);
    material->SetColor("_BaseColor", color);
    material->SetFloat("_Smoothness", smoothness);
    material->SetColor("_RimColor", engine::Color(1, 0.96f, 0.7f, 0.6f));
    material->SetFloat("_RimPower", 2.5f);
    return material;
}

// The face, the darker rim and the pale star: three parts that keep the coin readable when small.
const std::vector<std::shared_ptr<engine::Material>>& CoinMaterials() {
    static const std::vector<std::shared_ptr<engine::Material>> m = {
        Gold("Coin face", engine::Color::FromBytes(0xFF, 0xC2, 0x2E), 0.85f),
        Gold("Coin rim", engine::Color::FromBytes(0xC9, 0x7A, 0x00), 0.7f),
        Gold("Coin star", engine::Color::FromBytes(0xFF, 0xF4, 0xB8), 0.9f)};
    return m;
}

// A thick gold disc with a raised rim and a star on both faces; its axis is y, so the spins about x flip it.
engine::GameObject* BuildCoinTemplate(engine::Transform* parent) {
    engine::GameObject* coin = engine::GameObject::Create("Coin", parent);
    engine::MeshBuilder mb;
    mb.SetSubMesh(0);
    mb.AddCylinder({0, -0.06f, 0}, 0.5f, 0.12f, 28);
    mb.SetSubMesh(1);
    mb.AddTorus({0, 0.06f, 0}, 0.44f, 0.05f, 28, 6);
    mb.AddTorus({0, -0.06f, 0}, 0.44f, 0.05f, 28, 6);
    mb.SetSubMesh(2);
    std::vector<glm::vec2> star;
    for (int k = 0; k < 10; ++k) {
        const float a = glm::radians(90.0f + 36.0f * static_cast<float>(k));
        const float r = k % 2 == 0 ? 0.3f : 0.13f;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    mb.PushMatrix(glm::rotate(glm::mat4(1), glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    mb.AddExtrusion(star, 0.17f);
    mb.PopMatrix();
    coin->AddComponent<engine::MeshFilter>()->SetSharedMesh(mb.Build("Coin"));
    coin->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(CoinMaterials());
    return coin;
}

}  // namespace

void BuildLevelCoins(engine::Transform* canvasRoot) {
    // The pool first holds its template under a switched-off holder, so the template itself never shows.
    engine::GameObject* poolGo = engine::GameObject::Create("CoinPool");
    engine::GameObject* holder = engine::GameObject::Create("[CoinTemplate]", poolGo->transform());
    holder->SetActive(false);
    engine::GameObject* coin = BuildCoinTemplate(holder->transform());
    poolGo->SetActive(false);
    auto* pool = poolGo->AddComponent<CoinPool>();
    pool->coinPrefab = coin;
    // Large enough to read at the box's distance and at the collector's.
    pool->startScale = 0.6f;
    pool->targetScale = 0.45f;
    poolGo->SetActive(true);

    // The collector: a pill with the coin and the running total, under the star bar. It moves about its
    // anchor (its rest is the anchor's origin) and shows at one and a half times its size.
    engine::RectTransform* anchor = engine::UIFactory::CreateRect(
        "CoinCollectorAnchor", canvasRoot, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -260}, {0, 0});
    engine::Image* pill =
        engine::UIFactory::CreateImage("CoinCollector", anchor, "UI/CounterPill", {210, 66});
    pill->SetRaycastTarget(false);
    engine::Transform* jolt = sl::Rect(pill->transform(), "Jolt", {210, 66});
    sl::Picture(jolt, "CoinIcon", "UI/Coin", {62, 62}, {-72, 0});
    engine::Text* total = sl::Label(jolt, "Total", {22, 0}, {140, 50}, 30, engine::Color::white(), "0");
    total->SetRichText(true);
    sl::Outline(total, engine::Color::FromBytes(0x8A, 0x4B, 0x00));
    auto* manager = engine::GameObject::Create("FinalCoinCollectManager", canvasRoot)
                        ->AddComponent<FinalCoinCollectManager>();
    manager->collector = pill->transform();
    manager->hitAnimationTarget = jolt;
    manager->coinCountText = total;
    manager->collectorTarget = engine::GameObject::Create("CollectorTarget")->transform();
    manager->floatingTextPrefab = BuildValuePopupTemplate(anchor, "FloatingCoinText", 44);
    pill->gameObject()->SetActive(false);
}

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
    // The rewarded advert's wait screen (a revive, a prop, a box opening in the level).
    if (engine::Transform* screen = Screen(root, LAYERS::LoadingView)) LoadingView::Install(screen);
    if (engine::Transform* screen = Screen(root, LAYERS::GiftTurnRewardPanel))
        BuildGiftTurnReward(screen, hud);
    // What a prop bought or earned by an advert in the level shows: the same rewards popup as the home's.
    if (engine::Transform* screen = Screen(root, LAYERS::ShowRewardsView)) BuildShowRewardsView(screen);
    // The stores the level leads to (the lucky star's gems, the alerts' "to store", the revive's
    // privilege, energy for a retry, the countdown's no-ads package, the image packs of the settlement):
    // each closes back to the screen below and stops the level clock while it shows.
    for (LAYERS store : kReachableStores)
        if (engine::Transform* screen = Screen(root, store)) {
            if (!BuildStoreScreen(screen, std::string(LayerName(store)))) BuildScreenCard(screen);
            screen->gameObject()->AddComponent<StoreHoldsClock>();
        }
    // Every screen starts hidden; the pages show them.
    for (int c = 0; c < root->childCount(); ++c) root->GetChild(c)->gameObject()->SetActive(false);
    return pages;
}

}  // namespace game
