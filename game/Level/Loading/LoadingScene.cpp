#include "game/Level/Loading/LoadingScene.h"
#include "game/ChapterPackages/MediaFrameBuilder.h"
#include "game/ImagePacks/DayUpdate.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ImagePacks/CharacterPageScreens.h"
#include "game/Level/Gifts/GiftTemplates.h"
#include "game/Level/Loading/LoadingPanel.h"
#include "game/UI/Effects/HomeDecorations.h"
#include "game/UI/Effects/LoadEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <array>

namespace game {

namespace {

using engine::UIFactory;

// One day window: a framed card with a heart and its "DateN" label; the day being entered is lit.
engine::RectTransform* BuildWindow(engine::Transform* row, const char* name, float x, engine::Text** label) {
    engine::RectTransform* window =
        UIFactory::CreateRect(name, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {210, 280});
    engine::Image* frame = UIFactory::CreateImage("Frame", window, "Image/Loading/DayWindow", {210, 280});
    frame->SetRaycastTarget(false);
    engine::Image* heart =
        UIFactory::CreateImage("Heart", window, "Image/Loading/DayHeart", {96, 96}, {0, 34});
    heart->SetRaycastTarget(false);
    engine::Text* text = UIFactory::CreateLabel(window, "", 40, engine::Color::white());
    text->SetBold(true);
    text->SetOutlineWidth(0.3f);
    text->SetOutlineColor(engine::Color::FromBytes(0x7A, 0x2E, 0x86));
    text->rectTransform()->SetAnchoredPosition({0, -82});
    text->rectTransform()->SetSizeDelta({200, 60});
    *label = text;
    return window;
}

}  // namespace

void LoadingScene::Register() {
    engine::SceneManager::RegisterScene(Name, [](engine::Scene&) { Build(); });
}

void LoadingScene::Build() {
    const engine::Palette& pal = engine::Theme::palette();
    // No event system of its own: nothing here takes a tap, and the level scene loaded on top must make
    // its own, or it would lose the one of this scene when this scene unloads.

    // The swarm's camera and space: far from the level scene's box, seen only in black-hole mode.
    engine::GameObject* cameraGo = engine::GameObject::Create("LoadingCamera");
    cameraGo->transform()->SetPosition({0, -500, -22});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->SetFieldOfView(50);
    camera->SetBackgroundColor(engine::Color::FromBytes(0x1A, 0x0B, 0x30));
    engine::GameObject* container = engine::GameObject::Create("BlackHoleObjects");
    container->transform()->SetPosition({0, -500, 0});
    engine::GameObject* centre = engine::GameObject::Create("BlackHoleCenter", container->transform());

    // The swarm is drawn into a picture that the loading canvas shows over everything, the level's HUD
    // (loaded on top meanwhile) included; its background is a canvas of its camera behind the gifts.
    auto swarmPicture = std::make_shared<engine::RenderTexture>(540, 960);
    camera->SetTargetTexture(swarmPicture);
    engine::Canvas* spaceCanvas = UIFactory::CreateCanvas("BlackHoleSpace", -10);
    spaceCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    engine::Canvas* blackHoleCanvas = spaceCanvas;
    blackHoleCanvas->SetWorldCamera(camera);
    blackHoleCanvas->SetPlaneDistance(80);
    engine::Image* space = UIFactory::CreateImage("Space", blackHoleCanvas->transform(), "UI/Background");
    space->rectTransform()->SetAnchors({0, 0}, {1, 1});
    space->rectTransform()->SetSizeDelta({0, 0});
    space->SetRaycastTarget(false);
    engine::Image* swirl =
        UIFactory::CreateImage("Swirl", blackHoleCanvas->transform(), "UI/Glow", {640, 640});
    swirl->SetColor(engine::Color::FromBytes(0xC9, 0x7C, 0xFF, 0x70));
    swirl->SetRaycastTarget(false);
    engine::Image* hole =
        UIFactory::CreateImage("Hole", blackHoleCanvas->transform(), "UI/Circle", {220, 220});
    hole->SetColor(engine::Color::FromBytes(0x12, 0x06, 0x22));
    hole->SetRaycastTarget(false);

    engine::Canvas* canvas = UIFactory::CreateCanvas("LoadingCanvas", kCanvasOrder);
    engine::Transform* canvasRoot = canvas->transform();
    engine::RectTransform* swarmView = UIFactory::CreateStretched("BlackHoleBackground", canvasRoot);
    auto* swarmImage = swarmView->gameObject()->AddComponent<engine::RawImage>();
    swarmImage->SetTexture(swarmPicture);
    swarmImage->SetRaycastTarget(true);  // nothing of the level below takes a tap while loading
    // The classic cartoon's parts, hidden together in black-hole mode.
    engine::RectTransform* classic = UIFactory::CreateStretched("Classic", canvasRoot);
    engine::Transform* root = classic;
    engine::Image* backdrop = UIFactory::CreateImage("Backdrop", root, "UI/Background");
    backdrop->rectTransform()->SetAnchors({0, 0}, {1, 1});
    backdrop->rectTransform()->SetSizeDelta({0, 0});
    backdrop->SetRaycastTarget(true);  // nothing of the level below takes a tap while loading

    // The pack's picture, softened by a veil so the windows read over it.
    engine::RectTransform* frameRect = UIFactory::CreateStretched("imageFrameBG", root);
    // Clear until the panel reveals the picture (LoadingPanel::RevealPicture).
    ImageFrame* frame = AddMediaFrame(frameRect->gameObject(), {.aspectFitter = true});
    // The wait lights run until the picture arrives.
    frame->loader = BuildLoadLights(root, {0, -580})->gameObject();

    engine::Text* title = UIFactory::CreateLabel(root, "Your next date", 52, engine::Color::white());
    title->SetBold(true);
    title->SetOutlineWidth(0.3f);
    title->SetOutlineColor(pal.outline);
    title->rectTransform()->SetAnchoredPosition({0, 300});
    title->rectTransform()->SetSizeDelta({640, 80});

    // Which day of the pack comes next, as a number picture on a pill under the title.
    engine::Image* dayPill = UIFactory::CreateImage("DayBadge", root, "UI/Card", {190, 72}, {0, 232});
    dayPill->SetRaycastTarget(false);
    engine::Text* day = UIFactory::CreateLabel(dayPill->transform(), "Day", 34, pal.text);
    day->SetBold(true);
    engine::RectTransform* dayRect = day->rectTransform();
    dayRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    dayRect->SetAnchoredPosition({-30, 0});
    dayRect->SetSizeDelta({100, 56});
    engine::Image* dayNumber =
        UIFactory::CreateImage("DayNumber", dayPill->transform(), "", {42, 56}, {46, 0});
    dayNumber->SetRaycastTarget(false);
    dayNumber->gameObject()->AddComponent<DayUpdate>()->numImage = dayNumber;

    engine::RectTransform* row = UIFactory::CreateRect("DayWindows", root, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                       {0.5f, 0.5f}, {0, 40}, {720, 300});
    engine::Image* ribbon = UIFactory::CreateImage("Ribbon", row, "UI/Track", {760, 40}, {0, 0});
    ribbon->SetColor(engine::Color::white().WithAlpha(0.35f));
    ribbon->SetRaycastTarget(false);
    std::array<engine::Text*, 5> labels{};
    std::array<engine::RectTransform*, 5> windows{};
    const std::array<const char*, 5> names{"one", "two", "three", "four", "five"};
    for (int i = 0; i < 5; ++i)
        windows[static_cast<size_t>(i)] =
            BuildWindow(row, names[static_cast<size_t>(i)], (static_cast<float>(i) - 2) * kWindowPitch,
                        &labels[static_cast<size_t>(i)]);
    // The day being entered ("four" before the slide, the centre after it) is the lit one.
    windows[3]->SetLocalScale(glm::vec3(1.12f));
    windows[3]->Find("Frame")->gameObject()->GetComponent<engine::Image>()->SetColor(
        engine::Color::FromBytes(0xFF, 0xE2, 0x9A));

    engine::Text* hint = UIFactory::CreateLabel(root, "Match three gifts of a kind to fill the stars", 28,
                                                engine::Color::white().WithAlpha(0.9f));
    hint->rectTransform()->SetAnchoredPosition({0, -260});
    hint->rectTransform()->SetSizeDelta({620, 50});

    // The favourite gifts of the pack's role: the gifts worth bringing to this level.
    BuildLoadingSceneFavourites(root, {0, -410});

    engine::Image* cover = UIFactory::CreateImage("Fadein", canvasRoot, "UI/White");
    cover->rectTransform()->SetAnchors({0, 0}, {1, 1});
    cover->rectTransform()->SetSizeDelta({0, 0});
    cover->SetColor(engine::Color::FromBytes(0x2B, 0x1B, 0x4E));
    cover->SetRaycastTarget(false);

    // The panel last: everything it reads when it wakes is in place.
    engine::GameObject* panelGo = engine::GameObject::Create("LoadingPanel", canvasRoot);
    panelGo->AddComponent<engine::RectTransform>();
    auto* panel = panelGo->AddComponent<LoadingPanel>();
    panel->Fadein = cover;
    panel->mainCamera = camera;
    panel->one = windows[0];
    panel->two = windows[1];
    panel->three = windows[2];
    panel->four = windows[3];
    panel->five = windows[4];
    panel->oneText = labels[0];
    panel->twoText = labels[1];
    panel->threeText = labels[2];
    panel->fourText = labels[3];
    panel->fiveText = labels[4];
    panel->imageFrameBG = frame;
    for (int id = 1001; id <= 1008; ++id)
        panel->blackHoleObjectTemplates.push_back(GiftTemplates::PathOf(id));
    panel->blackHoleCenter = centre->transform();
    panel->blackHoleObjectsContainer = container->transform();
    panel->blackHoleBackgroundCanvas = swarmView->gameObject();
    panel->classicParts = classic->gameObject();
}

}  // namespace game
