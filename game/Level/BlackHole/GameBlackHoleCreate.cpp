/*
 * Runs the gifts of a level in one of two modes, read once as the component wakes. In mode 1 a
 * timed loop spawns gifts around the black hole, taps the dock accepts and eliminations score, and
 * game over stops the loop and empties the field. In mode 0 a shuffled pool of gift kinds is
 * prepared in Awake and stacked into a heap from Start. The mode also decides which events are
 * subscribed. `activeObjects` links spawning, taps and clearing: it holds the gifts still on the
 * field.
 */
#include "game/Level/BlackHole/GameBlackHoleCreate.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Director/ShakeManager.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/ItemController.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/UI/Effects/AutoRotator.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

// A reference answers null once its object has been destroyed, so entries of a list can go dead
// without being removed.
bool IsLive(const engine::Ref<engine::GameObject>& go) {
    return go.get() != nullptr;
}

}  // namespace

void GameBlackHoleCreate::Awake() {
    MonoSingleton::Awake();
    // A second instance must stop here, or it would switch the camera and the HUD's background
    // again and build its own pool.
    if (IsDuplicate()) return;
    // Filled only when empty, so whoever creates the component can supply a fixed sequence before
    // activating it.
    if (!randomRange) randomRange = [](float lo, float hi) { return engine::Random::Range(lo, hi); };
    // Kept as a copy, so a later change of the cached mode cannot mix the handlers of one mode
    // with the state of the other.
    mode_ = static_cast<int>(Cache::Game_cache::mode);
    if (mode_ == static_cast<int>(Gamemode::BlackHolemode))
        InitBlackHole();
    else if (mode_ == static_cast<int>(Gamemode::Classicmode))
        InitClassic();
}

void GameBlackHoleCreate::Start() {
    if (IsDuplicate()) return;
    // From here on OnEnable subscribes by itself, which restores the handlers after the component
    // was disabled for a while.
    started_ = true;
    Subscribe();
    if (mode_ == static_cast<int>(Gamemode::BlackHolemode)) {
        // A level announced before this component started (its scene was already in place).
        if (GamePanel* hud = GamePanel::Instance(); hud && hud->isload) BlackHoleAfterLoading();
    } else if (mode_ == static_cast<int>(Gamemode::Classicmode)) {
        GenerateHeap().BindTo(this).Forget();
    }
}

void GameBlackHoleCreate::OnEnable() {
    // The first subscriptions wait for Start, after the dock's own.
    if (started_) Subscribe();
}

// Only the event handlers go; the spawn loop's token is cancelled at game over and in OnDestroy.
void GameBlackHoleCreate::OnDisable() {
    Unsubscribe();
}

void GameBlackHoleCreate::OnDestroy() {
    StopRoutines();
}

void GameBlackHoleCreate::SetPercent(float value) {
    _percent = value;
    // In mode 1 the value is stored without being announced.
    if (mode_ == static_cast<int>(Gamemode::Classicmode)) EventManager::PercentChanged(value);
}

// ---- subscriptions ---------------------------------------------------------------------------------------

void GameBlackHoleCreate::Subscribe() {
    // Start and OnEnable both come here. Without this test a second pass would attach the handlers
    // again, and one tap would score twice.
    if (subscribed_) return;
    if (mode_ == static_cast<int>(Gamemode::BlackHolemode)) {
        // After the dock's own subscription (made when the scene woke): the dock has decided on the tap.
        EventManager::OnAfterSceneLoading.Subscribe(
            engine::Bind<&GameBlackHoleCreate::BlackHoleAfterLoading>(this));
        EventManager::OnObjectClicked.Subscribe(engine::Bind<&GameBlackHoleCreate::HandleObjectClick>(this));
        EventManager::OnGameOver.Subscribe(engine::Bind<&GameBlackHoleCreate::HandleGameOver>(this));
        EventManager::OnEliminate.Subscribe(engine::Bind<&GameBlackHoleCreate::HandleEliminate>(this));
    } else if (mode_ == static_cast<int>(Gamemode::Classicmode)) {
        EventManager::OnAfterSceneLoading.Subscribe(
            engine::Bind<&GameBlackHoleCreate::ClaAfterLoading>(this));
        EventManager::OnObjectClicked.Subscribe(
            engine::Bind<&GameBlackHoleCreate::ClassicObjectClicked>(this));
        EventManager::OnFunction1Clicked.Subscribe(
            engine::Bind<&GameBlackHoleCreate::AfterFunction1Clicked>(this));
        EventManager::OnUnlimitedEliminate.Subscribe(
            engine::Bind<&GameBlackHoleCreate::EliminateEvent>(this));
    } else {
        // Any other mode has no handlers, so the flag stays false and Unsubscribe has nothing to
        // do.
        return;
    }
    subscribed_ = true;
}

void GameBlackHoleCreate::Unsubscribe() {
    if (!subscribed_) return;
    // The handlers of both modes are removed without asking which mode is on, so this list must
    // cover every subscription made in Subscribe.
    subscribed_ = false;
    EventManager::OnAfterSceneLoading.Unsubscribe(
        engine::Bind<&GameBlackHoleCreate::BlackHoleAfterLoading>(this));
    EventManager::OnObjectClicked.Unsubscribe(engine::Bind<&GameBlackHoleCreate::HandleObjectClick>(this));
    EventManager::OnGameOver.Unsubscribe(engine::Bind<&GameBlackHoleCreate::HandleGameOver>(this));
    EventManager::OnEliminate.Unsubscribe(engine::Bind<&GameBlackHoleCreate::HandleEliminate>(this));
    EventManager::OnAfterSceneLoading.Unsubscribe(engine::Bind<&GameBlackHoleCreate::ClaAfterLoading>(this));
    EventManager::OnObjectClicked.Unsubscribe(engine::Bind<&GameBlackHoleCreate::ClassicObjectClicked>(this));
    EventManager::OnFunction1Clicked.Unsubscribe(
        engine::Bind<&GameBlackHoleCreate::AfterFunction1Clicked>(this));
    EventManager::OnUnlimitedEliminate.Unsubscribe(engine::Bind<&GameBlackHoleCreate::EliminateEvent>(this));
}

// ---- mode 1: the challenge ---------------------------------------------------------------------------

void GameBlackHoleCreate::InitBlackHole() {
    if (engine::GameObject* camera = Camera.get()) {
        // The view stays dark until BlackHoleAfterLoading switches the camera back on.
        camera->SetActive(false);
        mainCamera = camera->GetComponent<engine::Camera>();
    }
    if (GamePanel* hud = GamePanel::Instance())
        if (engine::GameObject* back = hud->BackImageCanvas.get()) back->SetActive(false);
    if (engine::GameObject* field = planets.get()) {
        field->SetActive(true);
        if (!planetsContainer) planetsContainer = field->transform();
    }
    spawnInterval = config.spawnInterval;
    // The game counts as active from now on, but no gift appears yet: the loop waits for the
    // loaded level.
    isGameActive = true;
    gameData = BlackHoleData{};
}

void GameBlackHoleCreate::BlackHoleAfterLoading() {
    if (engine::GameObject* camera = Camera.get()) camera->SetActive(true);
    // This can be reached both from the event and from Start, when the HUD had already loaded. An
    // existing `routines_` means that a loop is running, so a second one is not started.
    if (isGameActive && !routines_) StartSpawnLoop();
}

void GameBlackHoleCreate::StartSpawnLoop() {
    // Cancels any earlier loop, so that two loops do not fill the field at the same time.
    StopRoutines();
    routines_ = std::make_shared<engine::CancellationTokenSource>();
    SpawnLoop(routines_->Token()).BindTo(this).Forget();
}

void GameBlackHoleCreate::StopRoutines() {
    if (!routines_) return;
    // The running loop holds its own token and sees the cancellation there. Dropping the source
    // afterwards is what tells BlackHoleAfterLoading that no loop is left.
    routines_->Cancel();
    routines_.reset();
}

bool GameBlackHoleCreate::LevelGiftsLoaded() {
    // The director of this level finished its start-up: the load state alone may still read "Ready"
    // from the level before, as the challenge's loading screen announces no load of its own.
    if (const GameManager* director = GameManager::Existing()) return director->StartupFinished();
    return EventManager::CurrentInitialGameLoadState() == InitialGameLoadState::Ready;
}

void GameBlackHoleCreate::TakeLevelTemplates() {
    // Called before each spawn but effective once: as soon as the list has entries it is left
    // alone. Templates set beforehand therefore win over the level's.
    if (!objectPrefabsFromLevel || !objectPrefabs.empty()) return;
    if (!LevelGiftsLoaded()) return;
    for (const GameModels::Template& asset : GameModels::Instance().elementPrefabAssets)
        if (asset) objectPrefabs.push_back(asset->path);
}

engine::Task<void> GameBlackHoleCreate::SpawnLoop(engine::CancellationToken token) {
    while (isGameActive && !token.IsCancellationRequested()) {
        // Destroyed gifts are dropped first; otherwise they would count towards maxObjectsOnScreen
        // and keep new ones from appearing.
        std::erase_if(activeObjects, [](const engine::Ref<engine::GameObject>& go) { return !IsLive(go); });
        if (static_cast<int>(activeObjects.size()) < config.maxObjectsOnScreen) SpawnObject();
        // The wait follows the spawn, so the first gift comes at once. A full field does not end
        // the loop, which looks again after each interval.
        co_await engine::Delay(config.spawnInterval, engine::Clock::Game, token);
    }
}

glm::vec3 GameBlackHoleCreate::GetRandomSpawnPosition() {
    // Picks a point on the circle midway between the two radii and shifts it by up to half the
    // band on x and on y. With radii 2 and 4, `mid` is 3 and `half` is 1: at angle 0, x lies
    // between 2 and 4 and y between -1 and 1. As the shift is a square, the radii are approximate
    // bounds: at 45 degrees a corner lies about 4.41 out.
    const float a = randomRange(0.0f, 360.0f) * kPi / 180.0f;
    const float mid = (config.minspawnRadius + config.maxspawnRadius) * 0.5f;
    const float half = mid - config.minspawnRadius;
    const float u = randomRange(-1.0f, 1.0f);
    const float v = randomRange(-1.0f, 1.0f);
    return {blackHolePosition.x + std::cos(a) * mid + u * half,
            blackHolePosition.y + std::sin(a) * mid + v * half, 0.0f};
}

void GameBlackHoleCreate::SpawnObject() {
    TakeLevelTemplates();
    engine::Transform* container = planetsContainer.get();
    // The level's templates are still loading: the field waits for them.
    if (objectPrefabs.empty() && objectPrefabsFromLevel && !LevelGiftsLoaded() &&
        EventManager::CurrentInitialGameLoadState() != InitialGameLoadState::Failed)
        return;
    // Reached when there is no container, when loading failed, or when it ended without a usable
    // template.
    if (objectPrefabs.empty() || !container) {
        // The loop comes back here at every interval, so the warning is logged once only.
        if (!warnedNoTemplates_)
            engine::Debug::LogWarning(
                "[GameBlackHoleCreate] No object templates for the field; nothing spawns");
        warnedNoTemplates_ = true;
        return;
    }
    const int count = static_cast<int>(objectPrefabs.size());
    // The draw may return its upper bound. With five templates 3.7 gives index 3, while 5.0 would
    // give 5 and is clamped to 4.
    const int index =
        std::clamp(static_cast<int>(randomRange(0.0f, static_cast<float>(count))), 0, count - 1);

    std::optional<glm::vec3> found;
    // The number of tries is limited, so a crowded field cannot hold up the frame in an endless
    // search.
    for (int attempt = 0; attempt < kSpawnTries && !found; ++attempt) {
        const glm::vec3 candidate = GetRandomSpawnPosition();
        const bool crowded = std::any_of(activeObjects.begin(), activeObjects.end(), [&](const auto& ref) {
            engine::GameObject* go = ref.get();
            // Both positions are local to the container, so kMinSpacing is in the field's units
            // and not in world units.
            return go && glm::distance(go->transform()->localPosition(), candidate) < kMinSpacing;
        });
        if (!crowded) found = candidate;
    }
    // Giving up costs this turn only; the loop tries again after the next interval.
    if (!found) {
        engine::Debug::LogWarning("无法找到有效的生成位置，跳过本次生成");
        return;
    }
    engine::GameObject* gift =
        engine::Templates::Instantiate(objectPrefabs[static_cast<size_t>(index)], container);
    if (!gift) return;
    gift->transform()->SetLocalPosition(*found);
    // glm takes w first, so this is the identity: the gift starts aligned with the tilted field.
    gift->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* prefab = gift->GetComponent<ElementPrefab>()) {
        // Set before the setup call, so the setup already runs with the flag in place.
        prefab->floating = true;
        engine::Task<void> setup = prefab->SetupInGameScene(spawnScale, true);
        (void)setup;
    }
    GameManager::SetLayerRecursively(gift, engine::LayerMask::NameToLayer("Dynamic"));
    auto* spin = gift->AddComponent<AutoRotator>();
    // A slow tumble; the axis differs from one object to the next.
    static const glm::vec3 axes[3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    // Both values come from the number of gifts already on the field, so they must be read before
    // this one is added. With five there, 5 % 3 picks the z axis and 5 % 4 gives a speed of 25 + 5
    // = 30.
    spin->rotationAxis = axes[activeObjects.size() % 3];
    spin->rotationSpeed = 25.0f + 5.0f * static_cast<float>(activeObjects.size() % 4);
    // Added last, so none of the early returns above leaves an entry behind.
    activeObjects.emplace_back(gift);
}

void GameBlackHoleCreate::HandleObjectClick(game::Object* obj) {
    if (!isGameActive || !obj || !obj->canClick) return;
    ElementPrefab* gift = obj->ElementParent();
    Inventory* dock = Inventory::Existing();
    // Only a gift the dock took scores (a full dock or the tutorial refuses taps); the dock has
    // already started its one flight.
    if (!gift || !dock || !gift->isMovingToDock ||
        gift->transform()->parent() != dock->ItemsWorldContainer.get())
        return;
    engine::GameObject* root = gift->gameObject();
    // The gift now belongs to the dock. Leaving the list frees its place for a new spawn and keeps
    // ClearNextFrame from destroying it inside the dock.
    std::erase_if(activeObjects,
                  [root](const engine::Ref<engine::GameObject>& go) { return go.get() == root; });
    gameData.currentScore += config.baseScorePerObject;
    gameData.objectsCollected += 1;
    engine::Debug::LogAt(
        engine::LogLevel::Debug,
        fmt::format("[GameBlackHoleCreate] gift {0} taken: score {1}", gift->id, gameData.currentScore));
    EventManager::ScoreChanged(gameData.currentScore);
    // Both the gift's root and the tapped object may carry a rotator; either one would go on
    // turning the gift during its flight and in the dock.
    if (auto* spin = root->GetComponent<AutoRotator>()) spin->SetEnabled(false);
    if (auto* spin = obj->gameObject()->GetComponent<AutoRotator>()) spin->SetEnabled(false);
}

void GameBlackHoleCreate::HandleEliminate(int id) {
    if (!isGameActive) return;
    // The bonus comes on top of what the gifts brought when they were taken. With 10 for a gift
    // and a bonus of 50, a triple brings 3 * 10 + 50 = 80 in all.
    gameData.currentScore += config.comboBonus;
    gameData.combosMade += 1;
    // Both counters are updated before the events go out, so a listener that reads them sees the
    // new values.
    EventManager::ScoreChanged(gameData.currentScore);
    EventManager::ComboMade(id);
}

void GameBlackHoleCreate::HandleGameOver(bool) {
    // Cleared first, so taps and eliminations that still arrive no longer score and the loop's
    // condition fails.
    isGameActive = false;
    StopRoutines();
    // The field empties a frame later, on its own routine (a revive's new loop does not stop it).
    auto clear = std::make_shared<engine::CancellationTokenSource>();
    ClearNextFrame(clear->Token()).BindTo(this).Forget();
}

engine::Task<void> GameBlackHoleCreate::ClearNextFrame(engine::CancellationToken token) {
    co_await engine::NextFrame(token);
    // Some gifts may have been destroyed during the wait, so each reference is checked before its
    // object is destroyed.
    for (engine::Ref<engine::GameObject>& ref : activeObjects)
        if (engine::GameObject* go = ref.get()) engine::Object::Destroy(go);
    activeObjects.clear();
    objectCoroutines.clear();
}

void GameBlackHoleCreate::HandleGameRestart() {
    // Does nothing while the game is running, so a repeated call does not restart the loop.
    // `gameData` is not reset: after a revive the score and the counts go on from where they
    // stood.
    if (isGameActive) return;
    // Must be set before the loop starts, because the loop tests it before its first spawn.
    isGameActive = true;
    StartSpawnLoop();
    EventManager::timeout = false;
    engine::Debug::Log("黑洞模式复活成功");
}

void GameBlackHoleCreate::SaveGameData() {
    // The score is copied to EventManager's shared value. The multiplier is only recorded beside
    // it; the score is not multiplied here.
    EventManager::currentScore = gameData.currentScore;
    gameData.currentMultiplier = config.rewardMultiplier;
}

// ---- mode 0: the older classic generator ---------------------------------------------------------------

std::vector<int> GameBlackHoleCreate::Distribution(int total, int kinds) {
    if (kinds <= 0 || total <= 0) return {};
    // Rounds each kind's share down to a multiple of three, so that it can be cleared in triples.
    // For 50 gifts of 6 kinds, 50 / 6 is 8, which becomes 6. The remaining 14 hold four more
    // triples, so the first four kinds get 9 and the last two 6, which is 48. One or two gifts
    // that make no triple are left out.
    const int each = (total / kinds) / 3 * 3;
    std::vector<int> counts(static_cast<size_t>(kinds), each);
    const int remainder = total - each * kinds;
    if (remainder >= 3)
        for (int k = 0; k < std::min(remainder / 3, kinds); ++k) counts[static_cast<size_t>(k)] += 3;
    return counts;
}

void GameBlackHoleCreate::BuildModelPool() {
    modelTypes = static_cast<int>(modelPrefabs.size());
    if (modelTypes <= 0) {
        engine::Debug::LogError("[GameBlackHoleCreate] modelTypes is 0: no gift templates, no heap");
        // With the pool empty, GenerateHeap ends at its first step.
        modelCounts.clear();
        modelPool.clear();
        return;
    }
    modelCounts = Distribution(totalModels, modelTypes);
    modelPool.clear();
    for (int k = 0; k < modelTypes; ++k)
        for (int c = 0; c < modelCounts[static_cast<size_t>(k)]; ++c) modelPool.push_back(k);
    // Ordered by a random key each.
    std::vector<std::pair<std::uint32_t, int>> keyed;
    keyed.reserve(modelPool.size());
    for (int k : modelPool) keyed.emplace_back(rng(), k);
    // A shuffle by sorting on random keys. Only the keys are compared, and equal ones keep their
    // order, so the same state of `rng` gives the same pool.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) modelPool[i] = keyed[i].second;
}

void GameBlackHoleCreate::InitClassic() {
    if (GamePanel* hud = GamePanel::Instance())
        if (engine::GameObject* back = hud->BackImageCanvas.get()) back->SetActive(true);
    if (!boxPrefab.empty()) {
        if (engine::GameObject* box = engine::Templates::Instantiate(boxPrefab)) {
            box->transform()->SetPosition({0.15f, 4.2f, 0});
            engine::Transform* t = box->transform();
            // The box template is expected to have the upper box as its first child and the lower
            // one as its second. With fewer children both stay unset, and the gifts are placed
            // without a parent.
            if (t->childCount() > 1) {
                Upperbox = t->GetChild(0)->GetComponent<BoxsControl>();
                Lowerbox = t->GetChild(1)->GetComponent<BoxsControl>();
            }
        }
    }
    engine::Debug::Log(fmt::format("当前章节：{0}，子关卡：{1}，总数量：{2}", Cache::Game_cache::main_level,
                                   Cache::Game_cache::sub_level, totalModels));
    Cache::Game_cache::total_card_number = totalModels;
    nowmodel = totalModels;
    if (modelPrefabs.empty())
        for (const GameModels::Template& asset : GameModels::Instance().elementPrefabAssets)
            if (asset) modelPrefabs.push_back(asset->path);
    // The templates in an order by a random key.
    std::vector<std::pair<std::uint32_t, std::string>> keyed;
    // Must come before the pool is built: Distribution gives the extra triples to the first kinds,
    // so this order decides which gifts are more frequent.
    for (const std::string& path : modelPrefabs) keyed.emplace_back(rng(), path);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) modelPrefabs[i] = keyed[i].second;
    modeldict.clear();
    // The id is the position in the shuffled list, the same number that BuildModelPool puts into
    // the pool. Reordering modelPrefabs after this would break the match.
    for (size_t i = 0; i < modelPrefabs.size(); ++i) modeldict[static_cast<int>(i)] = modelPrefabs[i];
    BuildModelPool();
}

engine::Transform* GameBlackHoleCreate::UpItems() const {
    // Answers null without an upper box, or when that box has no child of this name; PlaceGift
    // then leaves the gift at the root.
    BoxsControl* upper = Upperbox.get();
    return upper ? upper->transform()->Find("upItems") : nullptr;
}

engine::GameObject* GameBlackHoleCreate::PlaceGift(const std::string& path, engine::Transform* parent,
                                                   glm::vec3 position, bool) {
    engine::GameObject* gift = engine::Templates::Instantiate(path);
    if (!gift) return nullptr;
    gift->transform()->SetPosition(position);
    gift->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    if (auto* prefab = gift->GetComponent<ElementPrefab>()) {
        engine::Task<void> setup = prefab->SetupInGameScene(spawnScale, true);
        (void)setup;
    }
    // The position was set in world space before this, and `true` keeps it there under the new
    // parent.
    if (parent) gift->transform()->SetParent(parent, true);
    GameManager::SetLayerRecursively(gift, engine::LayerMask::NameToLayer("Dynamic"));
    if (ShakeManager* shake = ShakeManager::Existing()) shake->Additem(gift);
    ItemController::CreateElementWithItem(gift);
    return gift;
}

engine::Task<void> GameBlackHoleCreate::GenerateHeap() {
    engine::Transform* items = UpItems();
    size_t next = 0;
    int made = 0;
    for (int layer = 1; layer <= layers; ++layer)
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                // Ends when the requested total is reached or the pool runs out; otherwise the
                // grid's size, layers * rows * cols, is the limit.
                if (made >= totalModels || next >= modelPool.size()) co_return;
                const int id = modelPool[next++];
                auto found = modeldict.find(id);
                if (found == modeldict.end()) continue;
                // Layers count from 1, so the lowest lies 0.35 above `part1`. Layer 2, row 1,
                // column 3 is offset by (1.05, 0.70, 0.35).
                const glm::vec3 at = part1 + glm::vec3(col * 0.35f, layer * 0.35f, row * 0.35f);
                if (engine::GameObject* gift = PlaceGift(found->second, items, at, true))
                    gift->SetName("Model_" + std::to_string(id));
                ++made;
                // Three a frame.
                if (made % 3 == 0) co_await engine::NextFrame();
            }
}

void GameBlackHoleCreate::CreateModelUnlimited(bool isSame, int offset) {
    // Without this test, size() - 1 below would wrap round to a huge upper bound.
    if (modelPrefabs.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, modelPrefabs.size() - 1);
    const size_t same = pick(rng);
    for (int i = 0; i < 3; ++i) {
        // With `isSame` the three gifts share the one kind drawn above; otherwise each is drawn
        // anew and may still repeat.
        const std::string& path = modelPrefabs[isSame ? same : pick(rng)];
        // The gifts are stacked one unit apart: an offset of 1 puts them 1, 2 and 3 above `part2`.
        const glm::vec3 at{part2.x, part2.y + static_cast<float>(i + offset), part2.z};
        engine::GameObject* gift = PlaceGift(path, UpItems(), at, true);
        if (!gift) continue;
        if (auto* prefab = gift->GetComponent<ElementPrefab>()) prefab->HighlightOutline(false, 0);
    }
}

void GameBlackHoleCreate::ClaAfterLoading() {
    if (engine::GameObject* camera = Camera.get()) camera->SetActive(true);
}

void GameBlackHoleCreate::ClassicObjectClicked(game::Object* obj) {
    if (obj) obj->HandleObjectClickedGameScene();
}

void GameBlackHoleCreate::EliminateEvent(int, int count, std::shared_ptr<GiftScoreCue>) {
    // A limited level only counts its remaining gifts down and gets no new ones.
    if (islimit) {
        nowmodel -= count;
        return;
    }
    // Every third elimination adds three groups of three, nine gifts in all, and the count starts
    // again from zero.
    if (++eliminateQuantity >= 3) {
        for (int offset = 0; offset < 3; ++offset) CreateModelUnlimited(false, offset);
        eliminateQuantity = 0;
    }
}

}  // namespace game
