/*
 * Builds the challenge's objects and screens in code and hands them to the components that drive
 * them. BuildChallenge makes the field first, then the director, which gets its camera, field and
 * configuration while its object is still inactive. The other two builders lay out the settlement
 * and the no-more-grids screens and give the HUD the settlement and the banner. The field and the
 * settlement are left inactive here; the director switches the field on in mode 1.
 */
#include "game/Level/BlackHole/BlackHoleScene.h"

#include "game/Level/BlackHole/BlackHoleConfigurationLoader.h"
#include "game/Level/BlackHole/BlackHolePanel.h"
#include "game/Level/BlackHole/GameBlackHoleCreate.h"
#include "game/Level/BlackHole/NoMoreGridsPanel.h"
#include "game/Level/BlackHole/PointsSettlementPanel.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Effects/AutoRotator.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <memory>

namespace game {

namespace {

namespace sl = screen_layout;
using engine::Color;

// The field's container is smaller than the box's units: its ring of gifts fits the band above the dock.
constexpr float kFieldScale = 0.45f;
// Passed to the challenge as spawnScale and from there to each gift's SetupInGameScene. The gifts
// are parented to the field, so kFieldScale bears on them too, and the two constants need tuning
// together.
constexpr float kFieldGiftScale = 1.3f;

// Each call creates its own material, so changing one part's colour later does not recolour
// another. Only the base colour, smoothness and rim colour vary; the rim power is fixed here for
// every part.
std::shared_ptr<engine::Material> Lit(const char* name, Color color, float smoothness, Color rim) {
    auto m = engine::Material::Create("Lit/Glossy");
    m->SetName(name);
    m->SetColor("_BaseColor", color);
    m->SetFloat("_Smoothness", smoothness);
    m->SetColor("_RimColor", rim);
    m->SetFloat("_RimPower", 2.0f);
    return m;
}

// Builds the mesh at the moment of the call, so geometry added to `mb` afterwards does not belong
// to this object. The name serves both the object and its mesh.
engine::GameObject* MeshObject(const char* name, engine::Transform* parent, const engine::MeshBuilder& mb,
                               const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mb.Build(name));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// The black hole: a dark disc in the field's plane with a glowing rim and a slowly turning ring of
// matter, and two small planets near it.
engine::GameObject* BuildField() {
    // Created without a parent, so the position and the rotation below are world values.
    engine::GameObject* field = engine::GameObject::Create("Planets");
    engine::Transform* t = field->transform();
    t->SetPosition(BlackHoleScene::kFieldPosition);
    // With the tilt of 52 this is a turn of 142 degrees about x. Everything under the field,
    // spawned gifts included, is placed in this tilted space.
    t->SetEulerAngles({90 + BlackHoleScene::kFieldTiltDegrees, 0, 0});
    t->SetLocalScale(glm::vec3(kFieldScale));

    // Its local z points away from the plane's front; the disc's axis (the mesh's y) is turned onto it.
    engine::GameObject* hole = engine::GameObject::Create("BlackHole", t);
    hole->transform()->SetLocalEulerAngles({90, 0, 0});
    engine::MeshBuilder disc;
    disc.AddCylinder({0, -0.05f, 0}, 1.3f, 0.1f, 40);
    MeshObject("Disc", hole->transform(), disc,
               Lit("Black hole", Color::FromBytes(0x12, 0x06, 0x22), 0.9f, Color(0.8f, 0.4f, 1.0f, 0.9f)));
    engine::MeshBuilder rim;
    // A ring radius of 1.45 with a tube of 0.14 puts the inner edge at 1.31, just outside the
    // disc's radius of 1.3, so the rim frames the disc without covering it.
    rim.AddTorus({0, 0, 0}, 1.45f, 0.14f, 48, 8);
    MeshObject("Rim", hole->transform(), rim,
               Lit("Black hole rim", Color::FromBytes(0xFF, 0xB8, 0x5C), 0.8f, Color(1, 0.9f, 0.6f, 1)));
    // The matter has its own object so that the rotator turns it alone, while the disc and the rim
    // stay still.
    engine::GameObject* swirl = engine::GameObject::Create("Swirl", hole->transform());
    engine::MeshBuilder matter;
    // Both rings go into one builder and so share one mesh and one material. The outer ring is
    // lifted by 0.02 so that the two do not lie in quite the same plane.
    matter.AddTorus({0, 0, 0}, 2.1f, 0.07f, 48, 6);
    matter.AddTorus({0, 0.02f, 0}, 2.6f, 0.05f, 48, 6);
    MeshObject("Matter", swirl->transform(), matter,
               Lit("Accretion", Color::FromBytes(0xC9, 0x7C, 0xFF), 0.6f, Color(1, 0.8f, 1, 0.8f)));
    auto* turn = swirl->AddComponent<AutoRotator>();
    // The mesh's y is the disc's axis, so the rings spin within the disc's plane whatever the tilt
    // of the field.
    turn->rotationAxis = {0, 1, 0};
    turn->rotationSpeed = 40;

    // Positions and radii are in the field's own units: an x of -6.2 is about 2.8 world units from
    // the centre once the container's 0.45 is applied.
    const struct {
        const char* name;
        glm::vec3 at;
        float radius;
        Color color;
    } planets[] = {{"PlanetA", {-6.2f, 1.6f, 0.3f}, 0.45f, Color::FromBytes(0x5C, 0xC8, 0xFF)},
                   {"PlanetB", {6.0f, -1.2f, 0.3f}, 0.35f, Color::FromBytes(0xFF, 0x8A, 0xB8)}};
    for (const auto& p : planets) {
        // A fresh builder for each planet; a shared one would carry the first sphere into the
        // second planet's mesh.
        engine::MeshBuilder sphere;
        sphere.AddSphere({0, 0, 0}, p.radius, 20, 12);
        engine::GameObject* planet =
            MeshObject(p.name, t, sphere, Lit(p.name, p.color, 0.5f, Color(1, 1, 1, 0.5f)));
        planet->transform()->SetLocalPosition(p.at);
    }
    // InitBlackHole switches it on, so the field does not show unless the director runs in mode 1.
    field->SetActive(false);
    return field;
}

// The challenge's HUD: a dark pill under the clock with the title and the clock's time, the score in
// the middle and the collected and combo counts at its sides.
BlackHolePanel* BuildPanel(engine::Transform* functions, Clock* clock) {
    const engine::Palette& pal = engine::Theme::palette();
    // Anchored and pivoted at the top centre, so the pill hangs 100 units below the parent's upper
    // edge and stays centred when the width changes.
    engine::RectTransform* holder = engine::UIFactory::CreateRect(
        "BlackHolePanel", functions, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {640, 104});
    engine::Image* back = sl::Picture(holder, "Back", "UI/CounterPill", {640, 104});
    back->SetColor(Color(1, 1, 1, 0.9f));
    auto* panel = holder->gameObject()->AddComponent<BlackHolePanel>();
    const Color gold = Color::FromBytes(0xFF, 0xE0, 0x7A);
    // The labels start empty because BlackHolePanel writes them at run time.
    panel->titleText = sl::Label(holder, "Title", {-200, 26}, {200, 36}, 24, gold, "");
    panel->timerText = sl::Label(holder, "Timer", {200, 26}, {200, 36}, 24, Color::white(), "");
    panel->scoreText = sl::Label(holder, "Score", {0, -6}, {280, 60}, 42, Color::white(), "");
    panel->objectsCollectedText =
        sl::Label(holder, "Collected", {-215, -16}, {190, 40}, 24, Color::white(), "");
    panel->combosText = sl::Label(holder, "Combos", {215, -16}, {190, 40}, 24, Color::white(), "");
    for (engine::Text* text : {panel->titleText.get(), panel->timerText.get(), panel->scoreText.get(),
                               panel->objectsCollectedText.get(), panel->combosText.get()})
        sl::Outline(text, pal.outline, 0.25f);
    panel->clock = clock;
    return panel;
}

// Stretches over the whole parent and takes taps, so they do not reach what lies behind. As a new
// child it is drawn above its earlier siblings: call this before adding content, or move the
// result to the back afterwards.
engine::Image* Dim(engine::Transform* parent, float alpha) {
    engine::Image* dim = engine::UIFactory::CreateImage("Dim", parent, "UI/White");
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    dim->SetColor(Color(0.06f, 0.02f, 0.14f, alpha));
    dim->SetRaycastTarget(true);
    return dim;
}

}  // namespace

// Needs the game cache's mode set beforehand, because the director reads it as it wakes.
// `functions` must not be null: its children are searched by name, and a child that is absent is
// skipped.
void BlackHoleScene::BuildChallenge(GamePanel* hud, engine::GameObject* levelCamera,
                                    engine::Transform* functions, Clock* clock) {
    engine::GameObject* field = BuildField();

    // Inactive while it is set up, so its creation step sees the scene's values.
    engine::GameObject* go = engine::GameObject::Create("GameBlackHoleCreate");
    go->SetActive(false);
    // On an active object Awake would run right here and call InitBlackHole without a camera, a
    // field or the loaded configuration.
    auto* challenge = go->AddComponent<GameBlackHoleCreate>();
    challenge->Camera = levelCamera;
    challenge->config = BlackHoleConfigurationLoader::LoadChecked();
    // The template list is left empty, and this flag lets the director fill it from the level's
    // gift models once they have loaded.
    challenge->objectPrefabsFromLevel = true;
    // One object in two roles: `planets` is what the director shows, `planetsContainer` is the
    // parent of the gifts it spawns.
    challenge->planets = field;
    challenge->planetsContainer = field->transform();
    challenge->spawnScale = kFieldGiftScale;
    // Awake runs now and switches the level camera off until the level reports that it has loaded.
    // Any value the director needs must be set above this line.
    go->SetActive(true);

    // The classic star bar and combo badge mean nothing here: the challenge's panel takes their place.
    for (const char* name : {"StarProgress", "ComboBadge"})
        if (engine::Transform* part = functions->Find(name)) part->gameObject()->SetActive(false);
    BuildPanel(functions, clock);
    (void)hud;
}

// `hud` must not be null, as the finished screen is stored in it.
void BlackHoleScene::BuildPointsSettlement(GamePanel* hud, engine::Transform* canvasRoot) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* screen = engine::UIFactory::CreateStretched("PointsSettlementPanel", canvasRoot);
    // Switched off before the component is added, so the panel's start-up waits for the first
    // showing, when its labels and button are already bound.
    screen->gameObject()->SetActive(false);
    Dim(screen, 0.75f);
    engine::RectTransform* window =
        sl::Window(screen, LocaleManager::Text("Challenge.SettlementTitle"), {600, 560});
    auto* panel = screen->gameObject()->AddComponent<PointsSettlementPanel>();
    sl::Picture(window, "Glow", "UI/Glow", {360, 360}, {0, 60})->SetColor(pal.accent.WithAlpha(0.35f));

    const Color ink = pal.text;
    // The two columns are 240 wide and centred at -130 and 130, so they span -250 to -10 and 10 to
    // 250, with a gap of 20 between them inside the 600-wide window.
    engine::RectTransform* points = sl::Rect(window, "Points", {240, 220}, {-130, 50});
    sl::Picture(points, "Icon", "UI/Star", {96, 96}, {0, 50});
    sl::Label(points, "Caption", {0, -24}, {220, 40}, 26, pal.textMuted,
              LocaleManager::Text("Challenge.Points"));
    panel->score = sl::Label(points, "score", {0, -76}, {220, 70}, 52, ink, "0");
    engine::RectTransform* coins = sl::Rect(window, "Coins", {240, 220}, {130, 50});
    sl::Picture(coins, "Icon", "UI/Coin", {96, 96}, {0, 50});
    sl::Label(coins, "Caption", {0, -24}, {220, 40}, 26, pal.textMuted,
              LocaleManager::Text("Challenge.Coins"));
    panel->cointext =
        sl::Label(coins, "cointext", {0, -76}, {220, 70}, 52, Color::FromBytes(0xC9, 0x7A, 0x00), "0");
    panel->claimButton =
        sl::Button(window, "claimButton", "UI/ButtonGreen", LocaleManager::Text("Challenge.Claim"),
                   {340, 104}, {0, -190}, Color::FromBytes(0x1D, 0x6E, 0x55));
    // The HUD gets the whole screen rather than the component, so activating it brings up the dim
    // and the window together.
    hud->PointsSettlementPanel = screen->gameObject();
}

// Both screens must already be children of the pages under these exact names. A missing one is
// skipped and the other is still built. Without `pages` nothing happens; without `hud` only the
// banner's binding is left out.
void BlackHoleScene::BuildNoMoreGrids(Pages* pages, GamePanel* hud) {
    if (!pages) return;
    const engine::Palette& pal = engine::Theme::palette();
    engine::Transform* root = pages->transform();
    if (engine::Transform* screen = root->Find("NoMoreGridsPanel")) {
        auto* banner = screen->gameObject()->AddComponent<NoMoreGridsPanel>();
        banner->showTransition = ShowTransition::None;
        engine::Transform* content = sl::Content(screen);
        engine::Image* ribbon =
            engine::UIFactory::CreateImage("slideImage", content, "UI/PanelHeader", {620, 140}, {0, 180});
        engine::Text* text = sl::Label(ribbon->transform(), "Text", {0, 4}, {560, 100}, 52, pal.textOnDark,
                                       LocaleManager::Text("NoMoreGrids.Banner"));
        sl::Outline(text, pal.outline, 0.3f);
        banner->slideImage = ribbon;
        if (hud) hud->noMoreGridsPanel = screen->gameObject();
    }
    if (engine::Transform* screen = root->Find("NoMoreGridsGameOverPanel")) {
        auto* lose = screen->gameObject()->AddComponent<NoMoreGridsGameOverPanel>();
        lose->showTransition = ShowTransition::None;
        // The screen may already hold its content object, so the dim is moved to the first place;
        // otherwise it would be drawn over the window.
        Dim(screen, 0.72f)->transform()->SetSiblingIndex(0);
        engine::RectTransform* window =
            sl::Window(sl::Content(screen), LocaleManager::Text("NoMoreGrids.Title"), {580, 480});
        // The ordinary heart picture is tinted to a dull grey-violet, so the loss needs no picture
        // of its own.
        sl::Picture(window, "BrokenHeart", "UI/Heart", {140, 140}, {0, 90})
            ->SetColor(Color(0.75f, 0.7f, 0.8f, 1));
        engine::Text* text = sl::Label(window, "Text", {0, -30}, {480, 90}, 30, pal.text,
                                       LocaleManager::Text("NoMoreGrids.Text"), false);
        // Wrapping keeps a longer translation within the label's 480 units of width.
        text->SetEnableWordWrapping(true);
        lose->Returnbtn =
            sl::Button(window, "Returnbtn", "UI/ButtonSecondary", LocaleManager::Text("NoMoreGrids.Home"),
                       {360, 96}, {0, -160}, Color::FromBytes(0x1B, 0x5F, 0xA8));
        // The component gets the window and not the screen, so whatever it does to `losewindow`
        // leaves the dim alone.
        lose->losewindow = window;
    }
}

}  // namespace game
