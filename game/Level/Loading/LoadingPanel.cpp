/*
 * Runs the level loading screen by playing a cartoon and loading the level scene side by side.
 * Awake works out the day, the windows and the mode; Start then sets off the picture request, the
 * scene load and one of two cartoons without waiting for them. The paths meet in FinishLoading,
 * which waits on gameSceneLoad and loadFailed_, both written by LoadGameScene. In black-hole mode
 * blackHoleLoadingObjects tells when the cartoon is over: spawning fills it and arrivals empty it.
 * The window rules and the fall's distance and scale are static functions of their arguments.
 */
#include "game/Level/Loading/LoadingPanel.h"

#include "game/Audio/BgmManager.h"
#include "game/ChapterPackages/ImageFrame.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/Object.h"
#include "game/UI/Effects/AutoRotator.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Home, then the toast there: nothing of the loading scene is left by then.
engine::Task<void> ReturnHomeWithToast() {
    engine::Task<void> load =
        engine::SceneManager::LoadSceneAsync("MainScene", engine::LoadSceneMode::Single);
    co_await load;
    if (ToastsManager* toasts = ToastsManager::Instance())
        toasts->Show("Error on Loading data", ToastType::Normal, 2.5f);
}

}  // namespace

// ---- pure rules --------------------------------------------------------------------------------------

std::vector<bool> LoadingPanel::VisibleWindows(int day) {
    // Windows are hidden from the left because the lowest labels stand there. Day 1 gives the
    // numbers -1, 0, 1, 2, 3, so the first two windows go; from day 3 on the lowest number is at
    // least 1 and all five stay.
    std::vector<bool> shown(5, true);
    const int hidden = day == 0 ? 3 : day == 1 ? 2 : day == 2 ? 1 : 0;
    for (int i = 0; i < hidden; ++i) shown[static_cast<size_t>(i)] = false;
    return shown;
}

// Day 3 gives Date1 to Date5. DayOf lowers the chapter by one, so the chapter being entered is the
// fourth label, and the slide in LoadCartoon brings it to the centre.
std::vector<std::string> LoadingPanel::WindowLabels(int day) {
    std::vector<std::string> labels;
    for (int offset = -2; offset <= 2; ++offset)
        labels.push_back(SUB_LEVEL_PREFIX + std::to_string(day + offset));
    return labels;
}

// The fall speeds up with the square of the way already covered, from inwardSpeed at the start to
// four times that at the centre. With distance 5 of 10, speed 2 and dt 0.1, left is 0.5, the
// factor 1.75 and the new distance 4.65. A zero initial distance counts as fully covered, which
// avoids dividing by it.
float LoadingPanel::NextDistance(float distance, float initialDistance, float dt, float inwardSpeed) {
    const float left = initialDistance > 0 ? 1 - distance / initialDistance : 1;
    return distance - dt * inwardSpeed * (1 + 3 * left * left);
}

float LoadingPanel::ScaleFactor(float distance, float initialDistance) {
    const float edge = 0.3f * initialDistance;
    if (distance > edge) return 1;
    return 0.05f + 0.95f * std::clamp(edge > 0 ? distance / edge : 0.0f, 0.0f, 1.0f);
}

// Draws from the generator that the whole swarm shares. With a fixed seed, adding or moving a draw
// changes the values of those that follow.
float LoadingPanel::Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
}

// ---- life cycle --------------------------------------------------------------------------------------

void LoadingPanel::Awake() {
    // The order below matters. Initimage sets the day that InitWindows reads, and CheckGameMode
    // comes last because it hides windows and the cover that the two steps before it may have
    // switched on.
    if (seedForTests_) random.seed(*seedForTests_);
    Initimage();
    InitWindows();
    InitPos();
    CheckGameMode();
}

void LoadingPanel::OnEnable() {
    // LoadCartoon changes to the level's music at its end; the black-hole cartoon makes no such
    // change.
    if (BgmManager* music = BgmManager::Existing()) music->ChangeBgm(music->LoadingSceneBgmClip);
}

void LoadingPanel::Start() {
    engine::Debug::Log(fmt::format("[LoadingPanel] LoadingScene: {0}, day {1}",
                                   isBlackHoleMode ? "black hole" : "classic", currrentday));
    UpdateUI();
    // The initial load is announced before the scene load is set off, and only in classic mode.
    // OnDisable reads this state to decide on the start overlay.
    if (!isBlackHoleMode) EventManager::BeginInitialGameLoad();
    LoadGameScene().BindTo(this).Forget();
    if (isBlackHoleMode)
        BlackHoleLoadCartoon().BindTo(this).Forget();
    else
        LoadCartoon().BindTo(this).Forget();
}

void LoadingPanel::OnDisable() {
    // In classic mode the overlay opens only while the initial load is still running. Black-hole
    // mode never began one in Start, so the state is not asked and the overlay opens regardless.
    if (!isBlackHoleMode && EventManager::CurrentInitialGameLoadState() != InitialGameLoadState::Loading)
        return;
    // The level's own start overlay covers it until its initial load is over.
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::StartPanel);
}

void LoadingPanel::OnDestroy() {
    // Models still in flight are destroyed with the panel. A reference whose model has already
    // gone gives null and is skipped.
    objectRoutines.clear();
    for (engine::Ref<engine::GameObject>& model : blackHoleLoadingObjects)
        if (engine::GameObject* go = model.get()) engine::Object::Destroy(go);
    blackHoleLoadingObjects.clear();
}

// ---- day windows and mode ----------------------------------------------------------------------------

void LoadingPanel::Initimage() {
    std::string pack;
    // Without user data or a pack the id stays empty, and the chapter lookup is made with the
    // empty id.
    if (std::shared_ptr<PlayerGameData> data = UserGameDataController::GetUserGameData();
        data && data->imgPackData)
        pack = data->imgPackData->PackageId;
    currrentday = DayOf(ImagePackGameController::GetValidSubLevelAndResIndex(pack).chapter);
    const std::vector<std::string> labels = WindowLabels(currrentday);
    const std::array<engine::Ref<engine::Text>*, 5> texts{&oneText, &twoText, &threeText, &fourText,
                                                          &fiveText};
    for (size_t i = 0; i < texts.size(); ++i)
        if (engine::Text* text = texts[i]->get()) text->SetText(labels[i]);
}

void LoadingPanel::InitWindows() {
    const std::vector<bool> shown = VisibleWindows(currrentday);
    const auto windows = Windows();
    for (size_t i = 0; i < windows.size(); ++i)
        if (engine::RectTransform* window = windows[i]->get()) window->gameObject()->SetActive(shown[i]);
}

void LoadingPanel::InitPos() {
    const std::array<glm::vec3*, 5> remembered{&oneOriginalPos, &twoOriginalPos, &threeOriginalPos,
                                               &fourOriginalPos, &fiveOriginalPos};
    // The places are kept before anything moves, as they are the targets of the slide in
    // LoadCartoon.
    const auto windows = Windows();
    for (size_t i = 0; i < windows.size(); ++i)
        if (engine::RectTransform* window = windows[i]->get()) *remembered[i] = window->localPosition();
    if (engine::Image* cover = Fadein.get()) {
        cover->gameObject()->SetActive(true);
        cover->SetColor(cover->color().WithAlpha(1));
    }
}

void LoadingPanel::CheckGameMode() {
    // The mode is read once here and steers Start and OnDisable afterwards, so a later change of
    // the cache does not switch cartoons halfway.
    isBlackHoleMode = Cache::Game_cache::mode == Gamemode::BlackHolemode;
    if (engine::GameObject* canvas = blackHoleBackgroundCanvas.get()) canvas->SetActive(isBlackHoleMode);
    if (!isBlackHoleMode) return;
    for (engine::Ref<engine::RectTransform>* window : Windows())
        if (engine::RectTransform* w = window->get()) w->gameObject()->SetActive(false);
    if (engine::GameObject* classic = classicParts.get()) classic->SetActive(false);
    if (engine::Image* cover = Fadein.get()) cover->gameObject()->SetActive(false);
}

void LoadingPanel::UpdateUI() {
    // The callback may run after this panel is gone, so it holds a Ref and checks it in place of
    // using this directly.
    engine::Ref<LoadingPanel> self = this;
    const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
    ImagePackGameController::GetShouldShowRes(
        pack, [self](bool ok, const std::optional<ImgPackageItem>& item) {
            LoadingPanel* panel = self.get();
            ImageFrame* frame = panel ? panel->imageFrameBG.get() : nullptr;
            if (!frame) return;
            if (!ok || !item) {
                frame->SetDefaultBg();  // the painted backdrop stays
                return;
            }
            frame->SetImagePackItem(*item);
            panel->RevealPicture(frame).BindTo(panel).Forget();
        });
}

engine::Task<void> LoadingPanel::RevealPicture(engine::Ref<ImageFrame> frame) {
    // The frame stays clear over the painted backdrop until the picture or the video is in.
    for (int i = 0; i < 600; ++i) {
        ImageFrame* f = frame.get();
        engine::RawImage* raw = f ? f->rawImage() : nullptr;
        if (!raw) co_return;
        const engine::Texture* shown = raw->texture();
        if ((shown && shown != f->textureDefault.get()) || f->IsVideoPrepared()) {
            engine::Tween fade = engine::DOFade(raw, 1.0f, 0.3f).SetLink(raw);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// ---- the level scene ---------------------------------------------------------------------------------

engine::Task<void> LoadingPanel::LoadGameScene() {
    co_await engine::NextFrame();
    // An unknown scene is caught before any load starts. Setting loadFailed_ is what releases the
    // wait in FinishLoading, which would otherwise never end as gameSceneLoad stays empty.
    if (!engine::SceneManager::HasScene(kGameSceneName)) {
        engine::Debug::LogError("[LoadingPanel] Failed to load scene GameScene.");
        loadFailed_ = true;
        co_return;
    }
    engine::Task<void> load =
        engine::SceneManager::LoadSceneAsync(kGameSceneName, engine::LoadSceneMode::Additive);
    // Stored before the await so that FinishLoading can watch the load while it runs.
    gameSceneLoad = load;
    try {
        co_await load;
    } catch (...) {
        engine::Debug::LogError("[LoadingPanel] Failed to load scene GameScene.");
        loadFailed_ = true;
        co_return;
    }
    // New objects of the level (its gifts, its effects) belong to the level scene, not to this one.
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(kGameSceneName));
}

engine::Task<void> LoadingPanel::FinishLoading() {
    // Either outcome ends the wait: the failure flag, or a load that has completed in whatever
    // way. Success is told apart only afterwards.
    auto started = [this] { return loadFailed_ || (gameSceneLoad && gameSceneLoad->IsCompleted()); };
    co_await engine::WaitUntil(started);
    if (loadFailed_ || !gameSceneLoad || !gameSceneLoad->IsCompletedSuccessfully()) {
        engine::Debug::LogError("[LoadingPanel] Cannot finish loading: game scene load did not start.");
        // Without the level scene the player would be stuck here for good.
        ReturnHomeWithToast().Forget();
        co_return;
    }
    engine::Debug::Log("[LoadingPanel] GameScene loaded; announcing it and unloading LoadingScene");
    // The level is told while this scene still exists, and only then does the unload begin. The
    // unload is not awaited, since it takes down the very panel this task belongs to.
    EventManager::AfterSceneLoading();
    engine::SceneManager::UnloadSceneAsync(kSceneName).Forget();
}

engine::Task<void> LoadingPanel::LoadCartoon() {
    if (engine::Image* cover = Fadein.get()) {
        engine::Tween fade = engine::DOFade(cover, 0, kFadeSeconds).SetLink(gameObject());
        co_await fade;
        cover->gameObject()->SetActive(false);
    } else {
        // Without a cover the same time passes, so the cartoon lasts at least 2.4 + 0.5 + 1.5 =
        // 4.4 s either way.
        co_await engine::Delay(kFadeSeconds);
    }
    engine::Sequence slide = engine::Tweens::Sequence().SetLink(gameObject());
    // The interval gives the sequence its full length even when no window is set. The moves are
    // inserted at time 0 and so run together, not one after another.
    slide.AppendInterval(kSlideSeconds);
    const std::array<std::pair<engine::Ref<engine::RectTransform>*, glm::vec3>, 4> moves{
        {{&five, fourOriginalPos},
         {&four, threeOriginalPos},
         {&three, twoOriginalPos},
         {&two, oneOriginalPos}}};
    // Each window goes to the remembered place of its left neighbour. Window one has no move, and
    // two comes to rest on its place.
    for (const auto& [window, to] : moves)
        if (engine::RectTransform* w = window->get())
            slide.Insert(0, engine::DOLocalMove(w, to, kSlideSeconds));
    co_await slide;
    co_await engine::Delay(kHoldSeconds);
    engine::Task<void> finish = FinishLoading();
    co_await finish;
    if (BgmManager* music = BgmManager::Existing(); music && !music->GameSceneBgmClips.empty())
        music->ChangeBgm(music->GameSceneBgmClips.front());
}

// ---- black hole --------------------------------------------------------------------------------------

engine::Task<void> LoadingPanel::BlackHoleLoadCartoon() {
    engine::Task<void> spawn = SpawnBlackHoleObjects();
    co_await spawn;
    // Spawning must be over before this wait, because the list is also empty before the first
    // model appears. With no templates nothing is spawned and the wait ends at once.
    co_await engine::WaitUntil([this] { return blackHoleLoadingObjects.empty(); });
    engine::Task<void> finish = FinishLoading();
    co_await finish;
}

engine::Task<void> LoadingPanel::SpawnBlackHoleObjects() {
    if (blackHoleObjectTemplates.empty()) co_return;
    // Spawn times are kept on the clock, not summed from frame-rounded waits, so the last of 20 comes
    // 3.23 s after the first at any frame rate.
    const double first = engine::Time::time();
    for (int i = 0; i < totalNum; ++i) {
        SpawnSingleBlackHoleObject();
        // Model i + 1 is due at first + 0.17 * (i + 1), so a late frame does not push back the
        // ones after it. The tiny tolerance keeps rounding from costing an extra frame.
        const double next = first + kSpawnIntervalSeconds * (i + 1);
        co_await engine::WaitUntil([next] { return engine::Time::time() >= next - 1e-6; });
    }
}

// Picks a point on a ring around the centre in the container's local space, 8 to 12 units out with
// the default radius of 10. Both the container and the centre must be set;
// SpawnSingleBlackHoleObject checks them before calling.
glm::vec3 LoadingPanel::GetRandomLocalSpawnPosition() {
    engine::Transform* container = blackHoleObjectsContainer.get();
    const glm::vec3 center = container->InverseTransformPoint(blackHoleCenter->position());
    const float theta = Uniform(0, 2 * glm::pi<float>());
    const float r = Uniform(-2, 2);
    return center + glm::vec3(std::cos(theta), std::sin(theta), 0) * (spawnRadius + r);
}

void LoadingPanel::SpawnSingleBlackHoleObject() {
    engine::Transform* container = blackHoleObjectsContainer.get();
    if (blackHoleObjectTemplates.empty() || !blackHoleCenter.get() || !container) return;
    const int index =
        std::uniform_int_distribution<int>(0, static_cast<int>(blackHoleObjectTemplates.size()) - 1)(random);
    const glm::vec3 spawn = GetRandomLocalSpawnPosition();

    engine::GameObject* model =
        engine::Templates::Instantiate(blackHoleObjectTemplates[static_cast<size_t>(index)]);
    if (!model) return;
    // With false the parent keeps the local values, so the model sits at the container's origin
    // without rotation until its spawn place is set below.
    model->transform()->SetPosition({0, 0, 0});
    model->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    model->transform()->SetParent(container, false);
    if (auto* gift = model->GetComponent<ElementPrefab>()) {
        // The id here is the position in the template list, starting at 0.
        gift->id = index;
        gift->SetCanClick(false);
    }
    // Every tappable stage of the model, not only the shown one: the swarm is never picked.
    for (game::Object* picking : model->GetComponentsInChildren<game::Object>(true))
        picking->canClick = false;
    model->transform()->SetLocalScale(glm::vec3(spawnScale));
    if (auto* body = model->GetComponent<engine::Rigidbody>()) {
        // The orbit task sets the position itself every frame, so physics must not move the body
        // as well.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    auto* spinner = model->AddComponent<AutoRotator>();
    const int axis = std::uniform_int_distribution<int>(0, 2)(random);
    const float sign = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? -1.0f : 1.0f;
    // The model turns about one of its three axes, in either direction, at a speed between 10 and
    // 30.
    spinner->rotationAxis = glm::vec3(0);
    spinner->rotationAxis[axis] = sign;
    spinner->rotationSpeed = Uniform(10, 30);

    const glm::vec3 center = container->InverseTransformPoint(blackHoleCenter->position());
    model->transform()->SetLocalPosition(spawn);
    const float angle = std::atan2(center.y - spawn.y, center.x - spawn.x);
    const float distance = glm::distance(center, spawn);
    // The orbit waits a frame before its first move, so the model is already in both collections
    // when it can first arrive.
    engine::Task<void> orbit = OrbitObjectToBlackHole(model, angle, distance);
    orbit.BindTo(model);
    objectRoutines[model->GetInstanceID()] = orbit;
    blackHoleLoadingObjects.emplace_back(model);
    if (onSpawned) onSpawned(model);
}

engine::Task<void> LoadingPanel::OrbitObjectToBlackHole(engine::Ref<engine::GameObject> model, float angle,
                                                        float distance) {
    // The defaults give 60 to 120 degrees a second around the centre and a starting fall speed of
    // 1.5 to 2.5, so the models do not move in step.
    float orbitSpeed = baseOrbitSpeed + Uniform(-orbitSpeedVariation, orbitSpeedVariation);
    const float inwardSpeed = baseInwardSpeed + Uniform(-inwardSpeedVariation, inwardSpeedVariation);
    if (!clockwise) orbitSpeed = -orbitSpeed;
    const float initialDistance = distance;
    engine::Ref<LoadingPanel> self = this;
    while (engine::GameObject* go = model.get()) {
        co_await engine::NextFrame();
        // The model or the panel may have been destroyed during the wait, so both are fetched
        // again before use.
        go = model.get();
        LoadingPanel* panel = self.get();
        if (!go || !panel) co_return;
        const float dt = engine::Time::deltaTime();
        // The speed is in degrees and the angle in radians. At 90 degrees a second a frame of 0.02
        // s turns the model by 1.8 degrees, about 0.031 radians.
        angle += orbitSpeed * dt * glm::pi<float>() / 180.0f;
        distance = NextDistance(distance, initialDistance, dt, inwardSpeed);
        engine::Transform* container = panel->blackHoleObjectsContainer.get();
        engine::Transform* centre = panel->blackHoleCenter.get();
        if (!container || !centre) co_return;
        // The centre is converted anew each frame, so the swarm follows if the centre or the
        // container moves.
        const glm::vec3 c = container->InverseTransformPoint(centre->position());
        go->transform()->SetLocalPosition(
            {c.x + std::cos(angle) * distance, c.y + std::sin(angle) * distance, 0});
        go->transform()->SetLocalScale(glm::vec3(ScaleFactor(distance, initialDistance) * panel->spawnScale));
        // A long frame can jump past the centre to a negative distance, which also counts as
        // arrived.
        if (distance < kArrivalDistance) {
            panel->ObjectReachedBlackHole(go);
            co_return;
        }
    }
}

void LoadingPanel::ObjectReachedBlackHole(engine::GameObject* model) {
    // References to models that have died elsewhere are dropped too, since a single one left in
    // the list would keep BlackHoleLoadCartoon waiting.
    std::erase_if(blackHoleLoadingObjects,
                  [model](const engine::Ref<engine::GameObject>& m) { return !m.get() || m.get() == model; });
    // The orbit task removes its own entry here and must end right after this call, as it does.
    // The id is read before the model is destroyed.
    objectRoutines.erase(model->GetInstanceID());
    engine::Object::Destroy(model);
}

}  // namespace game
