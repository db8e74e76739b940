#include "game/Level/Director/GameScene.h"
#include "game/ChapterPackages/MediaFrameBuilder.h"
#include "game/ChapterPackages/ImageFrame.h"

#include "game/Level/Score/ComboScoreFeedback.h"
#include "game/Level/Score/GiftScoreViews.h"

#include "game/Core/Cache.h"
#include "game/Level/BlackHole/BlackHoleScene.h"
#include "game/Level/Score/BoxManager.h"
#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Director/CheckItems.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Dock/Clock.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/LuckyStar/AngelStarScene.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GameProcessHandleManager.h"
#include "game/Level/Score/GiftScorePresenter.h"
#include "game/Level/Director/GlobalVolumeManager.h"
#include "game/Level/Hud/FunctionPanel.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Panels/LevelPages.h"
#include "game/Level/Panels/LevelScreens.h"
#include "game/Level/Loading/LoadingScene.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Level/Director/ShakeManager.h"
#include "game/Level/Panels/StartPanel.h"
#include "game/Level/Hud/Tip.h"
#include "game/UI/Transitions/AutoSlideInAndOutWhenNeed.h"
#include "game/UI/Flights/PSEffectManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Flights/RewardFlightsSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Volume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace game {

namespace {

std::shared_ptr<engine::Material> Glossy(const char* name, engine::Color color, float smoothness) {
    auto m = engine::Material::Create("Lit/Glossy");
    m->SetName(name);
    m->SetColor("_BaseColor", color);
    m->SetFloat("_Smoothness", smoothness);
    m->SetColor("_RimColor", engine::Color(1, 0.92f, 0.98f, 0.25f));
    m->SetFloat("_RimPower", 3.0f);
    return m;
}

const std::shared_ptr<engine::Material>& WallMaterial() {
    static const auto m = Glossy("Box wall", engine::Color::FromBytes(0xF4, 0x8F, 0xB1), 0.7f);
    return m;
}
// The wall on the camera's side: the level camera looks down over it from the player's side, so an
// opaque pane would hide (and its collider would catch the taps for) every gift lying near it.
const std::shared_ptr<engine::Material>& FrontWallMaterial() {
    static const auto m = [] {
        auto clear = engine::Material::Create("Lit/GlossyClear");
        clear->SetName("Box front wall");
        clear->SetColor("_BaseColor", engine::Color::FromBytes(0xF4, 0x8F, 0xB1, 0x50));
        clear->SetFloat("_Smoothness", 0.85f);
        clear->SetColor("_RimColor", engine::Color(1, 0.92f, 0.98f, 0.35f));
        clear->SetFloat("_RimPower", 3.0f);
        return clear;
    }();
    return m;
}
const std::shared_ptr<engine::Material>& RimMaterial() {
    static const auto m = Glossy("Box rim", engine::Color::FromBytes(0xFF, 0xD5, 0x6A), 0.8f);
    return m;
}
const std::shared_ptr<engine::Material>& FloorMaterial() {
    static const auto m = Glossy("Box floor", engine::Color::FromBytes(0xD8, 0x8F, 0xAE), 0.3f);
    return m;
}
const std::shared_ptr<engine::Material>& TableMaterial() {
    static const auto m = Glossy("Table", engine::Color::FromBytes(0x6A, 0x3D, 0x8F), 0.35f);
    return m;
}

// A bevelled slab's look under `parent`, without a collider.
engine::GameObject* Slab(const char* name, engine::Transform* parent, glm::vec3 center, glm::vec3 size,
                         const std::shared_ptr<engine::Material>& material) {
    engine::MeshBuilder mb;
    mb.AddBeveledBox({0, 0, 0}, size, 0.05f);
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(center);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mb.Build(name));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// A wall: its look, a golden rim on top of the upper walls, and its collider. The collider is much
// thicker than the look, outwards, and on the upper walls reaches unseen above the rim: a shake drives
// the whole heap against one wall at once, and what is squeezed through a thin wall, pressed past its
// middle or thrown over an open rim is lost to the level. `lengthen` makes the collider longer along the
// wall, so that the -z and +z walls close the corners outside the side walls. The front wall (the
// camera's side) is see-through and on "Default", outside the picking layers: it holds the gifts in but
// lets a tap reach the gifts behind it.
engine::GameObject* Wall(const char* name, engine::Transform* half, glm::vec3 center, glm::vec3 size,
                         glm::vec3 outwards, bool rim, bool front = false, glm::vec3 lengthen = {0, 0, 0}) {
    engine::GameObject* wall = Slab(name, half, center, size, front ? FrontWallMaterial() : WallMaterial());
    const float thicker = GameScene::kWallColliderThickness - GameScene::kWallThickness;
    const float above = rim ? GameScene::kAirWallHeight : 0.0f;
    auto* collider = wall->AddComponent<engine::BoxCollider>();
    collider->SetSize(size + glm::abs(outwards) * thicker + glm::vec3(0, above, 0) + lengthen);
    collider->SetCenter(outwards * (thicker * 0.5f) + glm::vec3(0, above * 0.5f, 0));
    wall->SetLayer(engine::LayerMask::NameToLayer(front ? "Default" : "Stationary"));
    if (rim) {
        const glm::vec3 rimSize(size.x + 0.04f, 0.12f, size.z + 0.04f);
        engine::GameObject* top =
            Slab("Rim", wall->transform(), {0, size.y * 0.5f + 0.04f, 0}, rimSize, RimMaterial());
        top->SetLayer(wall->layer());
    }
    return wall;
}

// Four walls around the inner square, from y0 to y1 of the half's frame, in the order BoxsControl moves
// them: -z (moves +z; the front, towards the level camera), +z, -x (moves +x), +x.
void Walls(BoxsControl* half, float y0, float y1, bool rim) {
    const float w = GameScene::kInnerHalfWidth, t = GameScene::kWallThickness;
    const float h = y1 - y0, cy = (y0 + y1) * 0.5f, off = w + t * 0.5f, len = 2 * (w + t);
    const glm::vec3 corners(2 * (GameScene::kWallColliderThickness - t), 0, 0);
    engine::Transform* parent = half->transform();
    half->wall1 = Wall("wall1", parent, {0, cy, -off}, {len, h, t}, {0, 0, -1}, rim, /*front=*/true, corners);
    half->wall2 = Wall("wall2", parent, {0, cy, off}, {len, h, t}, {0, 0, 1}, rim, false, corners);
    half->wall3 = Wall("wall3", parent, {-off, cy, 0}, {t, h, 2 * w}, {-1, 0, 0}, rim);
    half->wall4 = Wall("wall4", parent, {off, cy, 0}, {t, h, 2 * w}, {1, 0, 0}, rim);
}

void Lights() {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({55, -25, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(engine::Color(1, 0.96f, 0.9f));
    light->SetIntensity(1.1f);
    engine::GameObject* fill = engine::GameObject::Create("Fill");
    fill->transform()->SetPosition({-4, 14, -8});
    auto* point = fill->AddComponent<engine::Light>();
    point->SetType(engine::LightType::Point);
    point->SetColor(engine::Color(0.8f, 0.85f, 1.0f));
    point->SetIntensity(0.6f);
    point->SetRange(30);
    engine::RenderSettings::SetAmbientGradient(engine::Color(0.66f, 0.62f, 0.76f),
                                               engine::Color(0.5f, 0.42f, 0.5f),
                                               engine::Color(0.3f, 0.24f, 0.3f));
}

// The tip bubble the HUD makes when a tool cannot act: a dark pill with a white caption.
engine::GameObject* BuildTipWindow() {
    engine::GameObject* root = engine::GameObject::Create("Tipwindow");
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({520, 76});
    engine::Image* bubble = engine::UIFactory::CreateImage("Bubble", root->transform(), "UI/Pill", {520, 76});
    bubble->SetColor(engine::Color(0.16f, 0.07f, 0.26f, 0.9f));
    bubble->SetRaycastTarget(false);
    engine::Text* label = engine::UIFactory::CreateLabel(bubble->transform(), "", 30, engine::Color::white());
    label->SetBold(true);
    auto* tip = root->AddComponent<Tip>();
    tip->image = bubble;
    tip->bubbleText = label;
    return root;
}

constexpr const char* kStarDoorTemplate = "Level/StarDoor";

// One star of the bar: a gift box that is closed, lit while pending, and open with its glow.
engine::GameObject* BuildStarDoor() {
    engine::GameObject* root = engine::GameObject::Create("Door");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({64, 64});
    auto* box = root->AddComponent<BoxManager>();
    engine::Image* closed =
        engine::UIFactory::CreateImage("Close", root->transform(), "Image/Box/close", {64, 64});
    engine::Image* pending =
        engine::UIFactory::CreateImage("Pending", root->transform(), "Image/Box/close", {70, 70});
    pending->SetColor(engine::Color::FromBytes(0xFF, 0xF0, 0xB8));
    engine::Image* open =
        engine::UIFactory::CreateImage("Open", root->transform(), "Image/Box/open", {72, 72});
    for (engine::Image* image : {closed, pending, open}) image->SetRaycastTarget(false);
    box->closeImage = closed;
    box->pendingImage = pending;
    box->openImage = open;
    return root;
}

// The star bar under the clock: a dark track whose golden fill runs left to right, one box per star
// along it, the marker at the fill's end, and the current combo level's star at its left with the
// flash behind it.
GameProcessHandleManager* BuildStarBar(engine::Transform* parent) {
    constexpr float kWidth = 470, kHeight = 34;
    engine::RectTransform* holder = engine::UIFactory::CreateRect(
        "StarProgress", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {30, -132}, {kWidth, kHeight});
    engine::Image* track =
        engine::UIFactory::CreateImage("Track", holder, "UI/Track", {kWidth + 12, kHeight + 10});
    track->SetRaycastTarget(false);
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->SetInteractable(false);
    auto* glow = track->gameObject()->AddComponent<engine::UIEffect>();
    glow->SetEffectColor(engine::Color::FromBytes(0xFF, 0xD2, 0x3F));
    glow->SetShadowEnabled(true);
    glow->SetShadowDistance({0, 0});
    glow->SetShadowColor(engine::Color::FromBytes(0xFF, 0xE6, 0x80));
    glow->SetShadowBlur(6);
    glow->SetShadowFade(0);

    engine::Image* fill =
        engine::UIFactory::CreateImage("Fill", holder, "UI/TrackFill", {kWidth, kHeight - 6});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);

    // Doors and the marker are placed from the bar's left end.
    engine::RectTransform* doors =
        engine::UIFactory::CreateRect("Doors", holder, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Image* marker = engine::UIFactory::CreateImage("StarHandle", doors, "UI/Glow", {56, 56});
    marker->SetRaycastTarget(false);

    auto* bar = holder->gameObject()->AddComponent<GameProcessHandleManager>();
    bar->door = kStarDoorTemplate;
    bar->fill = fill;
    bar->doorParent = doors;
    bar->scrollbar = slider;
    bar->starHandle = marker->gameObject();

    // The combo-level stars: bigger and warmer with each level.
    engine::RectTransform* stars = engine::UIFactory::CreateRect("ComboStars", holder, {0, 0.5f}, {0, 0.5f},
                                                                 {0.5f, 0.5f}, {-44, 0}, {72, 72});
    engine::Image* flash = engine::UIFactory::CreateImage("StarFlash", stars, "UI/Glow", {120, 120});
    flash->SetColor(engine::Color(1, 1, 1, 0));
    flash->SetRaycastTarget(false);
    bar->starHLEffectImage = flash;
    const engine::Color tints[4] = {
        engine::Color::FromBytes(0xE8, 0xE0, 0xF4), engine::Color::FromBytes(0xFF, 0xF2, 0xA0),
        engine::Color::FromBytes(0xFF, 0xC8, 0x70), engine::Color::FromBytes(0xFF, 0x8A, 0x6A)};
    for (int i = 0; i < 4; ++i) {
        const float size = 56 + 6.0f * static_cast<float>(i);
        engine::Image* star =
            engine::UIFactory::CreateImage(fmt::format("ComboStar{}", i), stars, "UI/Star", {size, size});
        star->SetColor(tints[i]);
        star->SetRaycastTarget(false);
        star->gameObject()->SetActive(i == 0);
        bar->comboLevelStars[static_cast<size_t>(i)] = star->gameObject();
    }
    bar->nowstar = bar->comboLevelStars[0];
    return bar;
}

// The combo badge at the right under the bar: a dark disc with the countdown ring, the count in the
// middle and the fever glow behind it from "MAX" on. Hidden until the first combo.
// The combo badge's pulse: the badge swells, a glow rides the ring, a mark per combo level above it.
void AddComboScoreFeedback(engine::RectTransform* badge, engine::Image* ring) {
    engine::Image* highlight = engine::UIFactory::CreateImage("RingHighlight", badge, "UI/Ring", {136, 136});
    highlight->SetType(engine::Image::Type::Filled);
    highlight->SetFillMethod(engine::Image::FillMethod::Radial360);
    highlight->SetFillOrigin(ring->fillOrigin());
    highlight->SetFillClockwise(false);
    highlight->SetColor(engine::Color::clear());
    highlight->SetRaycastTarget(false);
    auto* feedback = badge->gameObject()->AddComponent<ComboScoreFeedback>();
    feedback->Visual = badge;
    feedback->RingHighlight = highlight;
    for (int i = 0; i < ComboManager::COMBO_LEVEL_MAX; ++i) {
        engine::Image* mark =
            engine::UIFactory::CreateImage(fmt::format("LevelMark{}", i), badge, "UI/ScoreSparkle", {24, 24},
                                           {static_cast<float>(i - 1) * 28, -78});
        mark->SetRaycastTarget(false);
        mark->gameObject()->SetActive(false);
        feedback->LevelMarks.emplace_back(mark->gameObject());
    }
}

// The stars of a run fly from the gifts into the bar's combo star, over the screens; each arrival
// flashes and pulses the bar.
void BuildStarFlights(engine::Transform* canvasRoot, GameProcessHandleManager* bar) {
    if (!bar) return;
    RewardFlightTargets targets;
    targets.starBar = engine::RectTransform::Of(bar->transform()->Find("ComboStars"));
    PSEffectManager* effects = BuildRewardFlights(canvasRoot, targets);
    engine::ParticleAttractor* attractor = effects ? effects->StarAttractor.get() : nullptr;
    if (!attractor) return;
    engine::Ref<GameProcessHandleManager> owner(bar);
    attractor->onAttracted.Subscribe([owner](engine::ParticleSystem*) {
        if (GameProcessHandleManager* live = owner.get()) live->OnStarEffectAttracted();
    });
}

ComboManager* BuildComboBadge(engine::Transform* parent) {
    engine::RectTransform* badge = engine::UIFactory::CreateRect("ComboBadge", parent, {1, 1}, {1, 1},
                                                                 {0.5f, 0.5f}, {-96, -236}, {132, 132});
    engine::Image* fever = engine::UIFactory::CreateImage("FeverBG", badge, "UI/Glow", {210, 210});
    fever->SetColor(engine::Color::FromBytes(0xFF, 0x6A, 0x3D));
    fever->SetRaycastTarget(false);
    fever->gameObject()->SetActive(false);
    engine::Image* disc = engine::UIFactory::CreateImage("Disc", badge, "UI/Circle", {112, 112});
    disc->SetColor(engine::Color::FromBytes(0x3A, 0x22, 0x5C));
    disc->SetRaycastTarget(false);
    engine::Image* track = engine::UIFactory::CreateImage("RingTrack", badge, "UI/Ring", {128, 128});
    track->SetColor(engine::Color(1, 1, 1, 0.18f));
    track->SetRaycastTarget(false);
    engine::Image* ring = engine::UIFactory::CreateImage("Ring", badge, "UI/Ring", {128, 128});
    ring->SetColor(engine::Color::FromBytes(0xFF, 0xD2, 0x3F));
    ring->SetType(engine::Image::Type::Filled);
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring->SetFillOrigin(2);
    ring->SetFillClockwise(false);
    ring->SetRaycastTarget(false);
    auto* pulse = ring->gameObject()->AddComponent<engine::UIShiny>();
    pulse->SetShineWidth(0.35f);
    engine::Text* label = engine::UIFactory::CreateLabel(badge, " ", 46, engine::Color::white());
    label->SetBold(true);
    label->SetRichText(true);
    label->SetOutlineWidth(0.25f);
    label->SetOutlineColor(engine::Color::FromBytes(0xA8, 0x40, 0x0E));
    label->gameObject()->AddComponent<engine::TextEffect>();

    auto* combo = badge->gameObject()->AddComponent<ComboManager>();
    combo->feverBGObj = fever->gameObject();
    combo->circle = ring;
    combo->comboNumText = label;
    combo->circleEffectTweener = pulse;
    AddComboScoreFeedback(badge, ring);
    return combo;
}

// The dock row: a camera canvas of the level camera, so the dock gifts in front of it hide their slots'
// wells, and the 3D container the gifts in the dock sit in. The slots are projected onto the
// container's plane at start and whenever the screen or the row changes size.
Inventory* BuildDock(engine::Camera* camera) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("DockCanvas", 5);
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    // Between the dock gifts and the table below them.
    canvas->SetPlaneDistance(GameScene::kDockPlaneDistance);

    engine::RectTransform* row = engine::UIFactory::CreateRect(
        "DockRow", canvas->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, GameScene::kDockBottom},
        {GameScene::kSlotPitch * Inventory::kSlotCount + 36, GameScene::kSlotPitch + 34});
    engine::Image* tray = engine::UIFactory::CreateImage("Tray", row, "UI/DockTray");
    auto* trayRect = tray->gameObject()->GetComponent<engine::RectTransform>();
    trayRect->SetAnchors({0, 0}, {1, 1});
    trayRect->SetSizeDelta({0, 0});
    tray->SetRaycastTarget(false);

    engine::RectTransform* slots = engine::UIFactory::CreateStretched("slotContainer", row, {18, 17, 18, 17});
    for (int i = 0; i < Inventory::kSlotCount; ++i) {
        const float x = (static_cast<float>(i) - (Inventory::kSlotCount - 1) * 0.5f) * GameScene::kSlotPitch;
        engine::Image* slot =
            engine::UIFactory::CreateImage(fmt::format("Slot{}", i), slots, "UI/DockSlot",
                                           {GameScene::kSlotSize, GameScene::kSlotSize}, {x, 0});
        slot->SetRaycastTarget(false);
    }

    // The warning above the row: a pulsing mark and a shaking caption ("AlertText" grows to 0.015, so
    // its caption is drawn at the inverse scale).
    engine::RectTransform* warn =
        engine::UIFactory::CreateRect("warnGO", row, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 14}, {420, 64});
    engine::Image* mark =
        engine::UIFactory::CreateImage("AlertMark", warn, "UI/AlertMark", {30, 30}, {-150, 8});
    mark->SetRaycastTarget(false);
    engine::RectTransform* text = engine::UIFactory::CreateRect("AlertText", warn, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                                {0.5f, 0.5f}, {30, 8}, {4, 1});
    engine::RectTransform* caption = engine::UIFactory::CreateRect(
        "Caption", text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 52});
    caption->SetLocalScale(glm::vec3(1.0f / 0.015f));
    engine::Text* label = engine::UIFactory::CreateLabel(caption, "Dock almost full!", 34,
                                                         engine::Color::FromBytes(0xFF, 0xE6, 0x80));
    label->SetBold(true);
    label->SetOutlineWidth(0.25f);
    label->SetOutlineColor(engine::Color::FromBytes(0xA8, 0x20, 0x3F));

    engine::GameObject* container = engine::GameObject::Create("ItemsWorldContainer");
    container->transform()->SetPosition(GameScene::kDockContainerPosition);
    container->transform()->SetLocalScale(glm::vec3(GameScene::kDockContainerScale));

    auto* dock = engine::GameObject::Create("Inventory")->AddComponent<Inventory>();
    dock->ItemsWorldContainer = container->transform();
    dock->slotContainer = slots;
    dock->warnGO = warn->gameObject();
    // The slot images' points are their centres, where the gifts belong.
    dock->itemScreenOffsetY = GameScene::kDockItemScreenOffsetY;
    dock->positions.clear();
    for (int i = 0; i < Inventory::kSlotCount; ++i)
        dock->positions.push_back({(static_cast<float>(i) - (Inventory::kSlotCount - 1) * 0.5f) *
                                       GameScene::kDockFirstPositionPitch,
                                   dock->itemHeightOffset, 0});
    return dock;
}

// ---- the level's screens ------------------------------------------------------------------------------

// The start overlay's content: a "Get ready" pill over a soft veil; the level shows through.
void BuildStartPanel(Pages* pages) {
    engine::Transform* screen = pages->transform()->Find("StartPanel");
    engine::Transform* content = screen ? screen->Find("[PageObject]") : nullptr;
    if (!content) return;
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* veil = engine::UIFactory::CreateImage("Veil", screen, "UI/White");
    veil->rectTransform()->SetAnchors({0, 0}, {1, 1});
    veil->rectTransform()->SetSizeDelta({0, 0});
    veil->SetColor(engine::Color(0.1f, 0.04f, 0.18f, 0.45f));
    veil->transform()->SetSiblingIndex(0);
    engine::RectTransform* go = engine::UIFactory::CreateRect("go", content, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                              {0.5f, 0.5f}, {0, 80}, {460, 130});
    engine::Image* pill = engine::UIFactory::CreateImage("Pill", go, "UI/ButtonPrimary", {460, 130});
    pill->SetRaycastTarget(false);
    engine::Text* label = engine::UIFactory::CreateLabel(go, "Get ready!", 52, engine::Color::white());
    label->SetBold(true);
    label->SetOutlineWidth(0.3f);
    label->SetOutlineColor(pal.primaryDark);
    auto* overlay = screen->gameObject()->AddComponent<StartPanel>();
    overlay->showTransition = ShowTransition::FadeIn;
    overlay->go = go;
}

// The top bar's day pill at the left of the clock: "Date N".
void BuildDayPill(engine::Transform* functions) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* pill = engine::UIFactory::CreateImage("DayPill", functions, "UI/CounterPill", {170, 58});
    auto* rect = pill->gameObject()->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({24, -32});
    pill->SetRaycastTarget(false);
    engine::Text* label =
        engine::UIFactory::CreateLabel(pill->transform(), "Date 1", 30, engine::Color::white());
    label->SetBold(true);
    label->SetOutlineWidth(0.25f);
    label->SetOutlineColor(pal.outline);
    functions->gameObject()->AddComponent<FunctionPanel>()->label = label;
}

// One of the backdrop's media frames: a raw image filling the screen by the picture's proportions, the
// video player that plays into it, the effect that blurs and melts it.
ImageFrame* BuildBackdropFrame(const char* name, engine::Transform* parent) {
    engine::RectTransform* rect = engine::UIFactory::CreateStretched(name, parent);
    ImageFrame* frame = AddMediaFrame(
        rect->gameObject(), {.empty = MediaFrameParts::Empty::Drawn, .aspectFitter = true, .effect = true});
    frame->autoPlayVideo = true;
    return frame;
}

GameScene::SettingsPanelBuilder s_settingsPanelBuilder = nullptr;

}  // namespace

engine::GameObject* GameScene::BuildBox() {
    const float w = kInnerHalfWidth;
    engine::GameObject* box = engine::GameObject::Create("GameBox");

    engine::GameObject* upperGo = engine::GameObject::Create("Upper", box->transform());
    auto* upper = upperGo->AddComponent<BoxsControl>();
    upper->islower = false;
    upper->upperdistance = kCloseDistance;
    Walls(upper, kSeamHeight, kRimHeight, true);
    engine::GameObject* items = engine::GameObject::Create("upItems", upperGo->transform());
    items->transform()->SetLocalPosition({0, 0.02f, 0});
    upper->itemRoot = items->transform();

    engine::GameObject* lowerGo = engine::GameObject::Create("Lower", box->transform());
    auto* lower = lowerGo->AddComponent<BoxsControl>();
    lower->islower = true;
    lower->lowerdistance = kCloseDistance;
    // The floor is the lower half's own collider, so the half's body carries it when it lifts.
    auto* floor = lowerGo->AddComponent<engine::BoxCollider>();
    // As thick as the walls' colliders, downwards, for the gifts a shake brings down hard, and out under
    // the walls' colliders, so that no seam is left at their feet.
    const float floorThickness = kWallColliderThickness;
    const float floorWidth = 2 * (w + kWallColliderThickness);
    floor->SetCenter({0, -floorThickness * 0.5f, 0});
    floor->SetSize({floorWidth, floorThickness, floorWidth});
    lowerGo->SetLayer(engine::LayerMask::NameToLayer("Stationary"));
    Slab("Floor", lowerGo->transform(), {0, -kFloorThickness * 0.5f, 0},
         {2 * w - 0.02f, kFloorThickness, 2 * w - 0.02f}, FloorMaterial());
    Walls(lower, -kFloorThickness, kSeamHeight, false);

    // The check zone near the rim, inside the walls even when they are closed in.
    engine::GameObject* zone = engine::GameObject::Create("CheckItems", box->transform());
    zone->transform()->SetLocalPosition({0, kRimHeight - 0.35f, 0});
    auto* trigger = zone->AddComponent<engine::BoxCollider>();
    const float inside = 2 * (w - kCloseDistance - 0.1f);
    trigger->SetSize({inside, 0.5f, inside});
    trigger->SetIsTrigger(true);
    zone->AddComponent<CheckItems>()->box = lower;
    return box;
}

GameScene::SettingsPanelBuilder GameScene::SetSettingsPanelBuilder(SettingsPanelBuilder builder) {
    return std::exchange(s_settingsPanelBuilder, builder);
}

void GameScene::Register() {
    engine::Templates::Register(BoxTemplate, [] { return BuildBox(); });
    engine::Templates::Register(GamePanel::DefaultTipwindow, [] { return BuildTipWindow(); });
    engine::Templates::Register(kStarDoorTemplate, [] { return BuildStarDoor(); });
    RegisterLevelScreenTemplates();
    engine::SceneManager::RegisterScene(Name, [](engine::Scene&) { Build(); });
    // Every level start passes through the loading screen.
    LoadingScene::Register();
}

void GameScene::Build() {
    Lights();

    // The level camera looks down into the box from the player's side; the director keeps it off
    // until the loading screen has gone.
    engine::GameObject* cameraGo = engine::GameObject::Create("LevelCamera");
    // It looks a little below the box, so the box sits in the upper half and the dock has room beneath.
    cameraGo->transform()->SetPosition({0.68f, 25.0f, -11.0f});
    cameraGo->transform()->SetEulerAngles({65, 0, 0});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->SetIsMainCamera(true);
    camera->SetFieldOfView(40);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(200);
    camera->SetBackgroundColor(engine::Color::FromBytes(0x3B, 0x1F, 0x4F));
    camera->SetCullingMask(~(1 << engine::LayerMask::NameToLayer("PreviewItems")));
    cameraGo->AddComponent<engine::PostProcessing>();

    // The pack's picture far behind the box, and the glass that softens it during play: a canvas of the
    // level camera, so the box stands in front. Two frames, so the next picture can show under the
    // current one while it melts away.
    engine::Canvas* backdrop = engine::UIFactory::CreateCanvas("BackdropCanvas", -1);
    backdrop->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    backdrop->SetWorldCamera(camera);
    backdrop->SetPlaneDistance(150);
    engine::RectTransform* frames = engine::UIFactory::CreateStretched("imageFrames", backdrop->transform());
    ImageFrame* frameNextBG = BuildBackdropFrame("imageFrameNextBG", frames);
    ImageFrame* frameBG = BuildBackdropFrame("imageFrameBG", frames);  // drawn last, over the next
    engine::RectTransform* glassRect =
        engine::UIFactory::CreateStretched("imageGlassMask", backdrop->transform());
    auto* glass = glassRect->gameObject()->AddComponent<engine::RawImage>();
    glass->SetColor(engine::Color(0.12f, 0.05f, 0.18f, 0));
    glass->SetRaycastTarget(false);

    // The backdrop: a table the box stands on.
    engine::GameObject* table = Slab("Table", nullptr, {0.68f, 3.55f, 2.0f}, {40, 0.4f, 40}, TableMaterial());
    table->SetLayer(engine::LayerMask::NameToLayer("Stationary"));

    engine::GameObject* gameRoot = engine::GameObject::Create("GameRoot");

    engine::GameObject* volumeGo = engine::GameObject::Create("GlobalVolume");
    auto* volume = volumeGo->AddComponent<engine::Volume>();
    engine::Vignette* vignette = volume->profile()->Add<engine::Vignette>();
    vignette->SetSmoothness(0.45f);
    vignette->SetRounded(true);
    volumeGo->AddComponent<GlobalVolumeManager>();

    engine::GameObject::Create("ShakeManager")->AddComponent<ShakeManager>();

    // The HUD's parts the director switches at level start.
    engine::UIFactory::EnsureEventSystem();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("GameCanvas");
    engine::Transform* root = canvas->transform();
    auto* hud = canvas->gameObject()->AddComponent<GamePanel>();
    engine::RectTransform* back = engine::UIFactory::CreateStretched("BackImageCanvas", root);
    back->gameObject()->SetActive(false);
    engine::Image* band = engine::UIFactory::CreateImage("TopBand", back, "UI/White");
    auto* bandRect = band->gameObject()->GetComponent<engine::RectTransform>();
    bandRect->SetAnchors({0, 1}, {1, 1});
    bandRect->SetPivot({0.5f, 1});
    bandRect->SetSizeDelta({0, 120});
    bandRect->SetAnchoredPosition({0, 0});
    band->SetColor(engine::Color(0.12f, 0.05f, 0.18f, 0.35f));
    band->SetRaycastTarget(false);
    hud->BackImageCanvas = back->gameObject();
    hud->imageGlassMask = glass;
    hud->imageFrameBG = frameBG;
    hud->imageFrameNextBG = frameNextBG;
    engine::RectTransform* functions = engine::UIFactory::CreateStretched("FunctionPanel", root);
    functions->gameObject()->SetActive(false);
    hud->FunctionPanel = functions->gameObject();

    // The level clock in the top bar.
    engine::Image* clockPill =
        engine::UIFactory::CreateImage("ClockPill", functions, "UI/Pill", {190, 64}, {0, 0});
    auto* clockRect = clockPill->gameObject()->GetComponent<engine::RectTransform>();
    clockRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    clockRect->SetPivot({0.5f, 1});
    clockRect->SetAnchoredPosition({0, -28});
    clockPill->SetRaycastTarget(false);
    engine::Text* clockLabel =
        engine::UIFactory::CreateLabel(clockPill->transform(), "10:00", 38, engine::Color::white());
    clockLabel->SetBold(true);
    clockLabel->SetRichText(true);
    clockLabel->SetOutlineWidth(0.2f);
    clockLabel->SetOutlineColor(engine::Color::FromBytes(0x3A, 0x22, 0x5C));
    auto* clock = clockPill->gameObject()->AddComponent<Clock>();
    clock->timertmp = clockLabel;
    BuildDayPill(functions);
    // The badge first: the bar hears its combo changes from the start.
    ComboManager* comboBadge = BuildComboBadge(functions);
    hud->GameProcessHandleManager = BuildStarBar(functions);
    hud->ScoreFeedback =
        GiftScoreViews::BuildPresenter(root, comboBadge->gameObject()->GetComponent<engine::RectTransform>());
    // The lucky star over the box, under the level's screens and the toasts.
    hud->AngelStar = BuildAngelStar(root);
    // The tool bar and the pause control.
    BuildLevelHudPanels(hud, root);
    // The bars step aside while the level previews a newly unlocked photo or video.
    using Slide = AutoSlideInAndOutWhenNeed::SlideDirection;
    for (auto [name, direction] : {std::pair{"ClockPill", Slide::Up}, std::pair{"DayPill", Slide::Up},
                                   std::pair{"ComboBadge", Slide::Up}, std::pair{"StarProgress", Slide::Up},
                                   std::pair{"ToolBar", Slide::Down}})
        if (engine::Transform* bar = functions->Find(name))
            bar->gameObject()->AddComponent<AutoSlideInAndOutWhenNeed>()->slideDirection = direction;
    // The black-hole challenge: its field, its director and its panel in place of the star bar.
    if (Cache::Game_cache::mode == Gamemode::BlackHolemode)
        BlackHoleScene::BuildChallenge(hud, cameraGo, functions, clock);

    auto* picker = engine::GameObject::Create("ObjectHighlight")->AddComponent<ObjectHighlight>();
    picker->mainCamera = camera;
    Inventory* dock = BuildDock(camera);
    dock->clock = clock;

    engine::GameObject* directorGo = engine::GameObject::Create("GameManager");
    auto* director = directorGo->AddComponent<GameManager>();
    director->Camera = cameraGo;
    director->GameRoot = gameRoot;
    director->boxPrefab = BoxTemplate;
    // Refills drop from above the box's centre.
    director->part2 = {0.68f, 4.2f, 0.0f};

    // The coin flights of a won level; then the level's screens and the toasts, above the HUD. Each
    // screen is shown and hidden through the scene's Pages by its number; the end screens get their
    // layouts with the level's panels (the home's dialog cards here left full-screen targets that took
    // the taps meant for the box).
    BuildLevelCoins(root);
    Pages* pages = BuildLevelPages(root, hud);
    BuildLevelScreens(pages, hud);
    BuildStartPanel(pages);
    hud->BindScreens(*pages);
    if (s_settingsPanelBuilder) {
        s_settingsPanelBuilder(root, hud);
    } else {
        engine::Debug::LogWarning("[GameScene] no settings panel installed: the level opens without one");
    }
    BlackHoleScene::BuildNoMoreGrids(pages, hud);
    // Last: the settlement covers everything of the level when it shows.
    BlackHoleScene::BuildPointsSettlement(hud, root);
    BuildStarFlights(root, hud->GameProcessHandleManager.get());

    engine::Debug::Log("[GameScene] scene ready");
}

}  // namespace game
