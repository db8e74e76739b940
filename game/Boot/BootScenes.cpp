/*
 * Builds the two boot scenes in code. Register ties each scene name to its builder; BuildLoading
 * lays out the progress screen and hands its changing parts to a StartLoading component, which
 * drives them from then on. BuildMainScene lays down the canvas and background and then calls
 * whatever content function SetMainSceneContent last stored. That stored pointer is the only state
 * kept here, so it has to be set before the main scene is built.
 */
#include "game/Boot/BootScenes.h"

#include "game/Boot/StartLoading.h"
#include "game/Config/ConfigurationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <utility>

namespace game {

namespace {

// Null until a home is installed; read each time the main scene is built.
BootScenes::MainSceneContent s_mainSceneContent = nullptr;

// A box hung from the parent's centre.
engine::RectTransform* Box(const char* name, engine::Transform* parent, glm::vec2 position, glm::vec2 size) {
    // Both anchors and the pivot are the middle, so position is the offset between the two
    // centres, with positive y upwards.
    return engine::UIFactory::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position,
                                         size);
}

engine::Text* Label(const char* name, engine::Transform* parent, glm::vec2 position, glm::vec2 size,
                    const std::string& text, float fontSize, const engine::Color& color,
                    engine::TextAlignment alignment = engine::TextAlignment::Center) {
    // The text component sits on a box of its own, so position and size belong to the label and
    // not to its parent.
    engine::Text* label =
        engine::UIFactory::CreateLabel(Box(name, parent, position, size), text, fontSize, color, alignment);
    label->SetRichText(true);
    return label;
}

}  // namespace

StartLoading* BootScenes::BuildLoading() {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::UIFactory::EnsureEventSystem();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("LoadingCanvas");
    engine::Transform* root = canvas->transform();

    engine::Image* bg = engine::UIFactory::CreateImage("LoadingBg", root, "UI/Background");
    auto* bgRect = bg->gameObject()->GetComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the image follow its parent's size,
    // whatever the screen's shape.
    bgRect->SetAnchors({0, 0}, {1, 1});
    bgRect->SetSizeDelta({0, 0});
    bgRect->SetAnchoredPosition({0, 0});
    // Decorative images are taken out of pointer hits, so they cannot catch a press meant for the
    // Retry button.
    bg->SetRaycastTarget(false);

    // Logo: a star in a glow above the title.
    engine::Image* glow = engine::UIFactory::CreateImage("LogoGlow", root, "UI/Circle", {300, 300}, {0, 330});
    glow->SetColor(pal.accent.WithAlpha(0.22f));
    glow->SetRaycastTarget(false);
    engine::Image* star = engine::UIFactory::CreateImage("Logo", root, "UI/Star", {180, 180}, {0, 330});
    star->SetColor(pal.accent);
    star->SetRaycastTarget(false);
    engine::Text* title =
        Label("Title", root, {0, 150}, {680, 90}, "Zephrin", type.display * 1.4f, pal.textOnDark);
    title->SetBold(true);
    title->SetOutlineWidth(0.3f);
    title->SetOutlineColor(pal.outline);
    Label("Subtitle", root, {0, 80}, {680, 50}, "Quorvel Brindles", type.heading, pal.accent);

    // Progress: a track with a horizontal fill, the percentage above its right end.
    engine::Image* track =
        engine::UIFactory::CreateImage("ProgressTrack", root, "UI/Track", {560, 40}, {0, -330});
    track->SetRaycastTarget(false);
    engine::Image* fill = engine::UIFactory::CreateImage("ProgressFill", track->transform(), "UI/White");
    auto* fillRect = fill->gameObject()->GetComponent<engine::RectTransform>();
    // Stretched over the track, so the size delta is a difference from the parent: -14 on each
    // axis turns the 560 by 40 track into a 546 by 26 fill and leaves a rim of the track visible.
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetSizeDelta({-14, -14});
    fillRect->SetAnchoredPosition({0, 0});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    // Starts empty to agree with the "0%" label below; StartLoading receives both and has to keep
    // them in step.
    fill->SetFillAmount(0);
    fill->SetColor(
        pal.accent);  // a plain fill: a rounded sprite squeezes into a wedge while the bar is short
    fill->SetRaycastTarget(false);
    // Uses the track's own position and size with centred text, and hangs from the root and not
    // from the track.
    engine::Text* percent =
        Label("ProgressPercent", root, {0, -330}, {560, 40}, "0%", type.body, pal.textOnDark);
    percent->SetBold(true);
    percent->SetOutlineWidth(0.3f);
    percent->SetOutlineColor(pal.outline);

    // The stage message sits on a light card so that the dark red failure text reads well.
    engine::Image* card =
        engine::UIFactory::CreateImage("MessageCard", root, "UI/Panel", {640, 170}, {0, -440});
    card->SetColor(pal.surface.WithAlpha(0.92f));
    card->SetRaycastTarget(false);
    // Same centre position as the card but 40 units narrower and 20 lower in height, which keeps
    // wrapped text off the card's edges. It starts empty until StartLoading writes a stage
    // message.
    engine::Text* message = Label("LoadingText", root, {0, -440}, {600, 150}, "", type.body, pal.text);
    message->SetEnableWordWrapping(true);

    engine::Button* retry = engine::UIFactory::CreateButton("RetryButton", root, "UI/ButtonPrimary", "Retry",
                                                            {260, 86}, {0, -580}, pal.primaryDark);

    // Anchors and pivot are all the bottom right corner, so the box stays 24 units in from the
    // right and 12 up from the bottom at any canvas size.
    engine::RectTransform* versionBox =
        engine::UIFactory::CreateRect("AppVersion", root, {1, 0}, {1, 0}, {1, 0}, {-24, 12}, {300, 36});
    engine::Text* version = engine::UIFactory::CreateLabel(
        versionBox, "", type.caption, pal.textOnDark.WithAlpha(0.8f), engine::TextAlignment::BottomRight);

    // The fields below are filled only after AddComponent returns, so code that StartLoading runs
    // while being added must not rely on them.
    StartLoading* loading = engine::GameObject::Create("StartLoading", root)->AddComponent<StartLoading>();
    loading->progressBar = fill;
    loading->loadingProcessText = percent;
    loading->loadingText = message;
    loading->appVersionText = version;
    // StartLoading gets the whole button object and not just the Button component, so it can show
    // or hide the button with its label.
    loading->retryButton = retry->gameObject();
    loading->LoadingBg = bg;
    // The listener keeps a Ref and looks it up at each click, so a press after the driver has gone
    // does nothing instead of using a dead pointer.
    engine::Ref<StartLoading> owner = loading;
    retry->onClick().AddListener([owner] {
        if (StartLoading* live = owner.get()) live->OnRetryButtonClicked();
    });
    return loading;
}

void BootScenes::BuildMainScene() {
    engine::UIFactory::EnsureEventSystem();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
    engine::Transform* root = canvas->transform();
    engine::Image* bg = engine::UIFactory::CreateImage("Background", root, "UI/Background");
    auto* bgRect = bg->gameObject()->GetComponent<engine::RectTransform>();
    bgRect->SetAnchors({0, 0}, {1, 1});
    bgRect->SetSizeDelta({0, 0});
    bg->SetRaycastTarget(false);
    // Called after the background exists, so the home's objects are added to the canvas behind it
    // in order. Without a home the scene still opens, with an error in the log.
    if (s_mainSceneContent) {
        s_mainSceneContent(root);
    } else {
        engine::Debug::LogError("[BootScenes] no home installed: MainScene shows its background only");
    }
    engine::Debug::Log("[MainScene] scene ready");
}

BootScenes::MainSceneContent BootScenes::SetMainSceneContent(MainSceneContent content) {
    // Handing back the old pointer lets a caller restore it later. Null is accepted and returns
    // the scene to its bare background; a scene already built is not changed.
    return std::exchange(s_mainSceneContent, content);
}

void BootScenes::Register() {
    // The returned driver is not needed here, since the component lives on an object under the
    // scene's canvas.
    engine::SceneManager::RegisterScene("Loading", [](engine::Scene&) { BuildLoading(); });
    engine::SceneManager::RegisterScene("MainScene", [](engine::Scene&) { BuildMainScene(); });
}

}  // namespace game
