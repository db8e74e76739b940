/*
 * Directs one level from scene load to its end. Start runs a staged coroutine that loads the
 * kinds, reads the level data, sizes the box, then creates and hands over the first gifts within a
 * time budget per frame. Afterwards it works on events: eliminations lead to refills from the
 * shuffled id pool, a filled star opens a preview transition with several possible endings of
 * which one takes effect, and a won level turns left-over gifts into coins. Start-up, refills and
 * the failure check share modelIdPool and its read position, and progress that could not be saved
 * is kept for another try.
 */
#include "game/Level/Director/GameManager.h"

#include "game/Level/BlackHole/GameBlackHoleCreate.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/GameLevelController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/ChapterPackages/PackageDataProxyUtil.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/Level/Panels/GiftTurnRewardPanel.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GameProcessHandleManager.h"
#include "game/Level/Score/GiftScorePresenter.h"
#include "game/Level/Director/ShakeManager.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Store/GamePlayActionBIManager.h"
#include "game/Store/QvbBaseGameEventData.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"
#include "engine/log/ProfilerMarker.h"
#include "engine/object/Exceptions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/TransformTweens.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <set>
#include <tuple>

namespace game {

namespace {

// A function-local static exists from the first call on, so sources set before any manager is
// created are there when its Awake reads them.
GameManager::StartupSources& Sources() {
    static GameManager::StartupSources sources;
    return sources;
}

// A stopwatch over the director's clock: restarted after each frame given back.
class FrameStopwatch {
  public:
    // Restart() calls now_ at once, so it has to run in the body, after the member is initialised;
    // an empty function would throw here.
    explicit FrameStopwatch(std::function<double()> now) : now_(std::move(now)) { Restart(); }
    void Restart() { start_ = now_(); }
    [[nodiscard]] double ElapsedMilliseconds() const { return now_() - start_; }

  private:
    std::function<double()> now_;
    double start_ = 0;
};

// The marker is built on the first call and reused, so the scope around each gift does not
// construct a new one.
const engine::ProfilerMarker& InstantiateMarker() {
    static const engine::ProfilerMarker marker("GameStartup.InstantiateModel");
    return marker;
}
const engine::ProfilerMarker& RegisterMarker() {
    static const engine::ProfilerMarker marker("GameStartup.RegisterModel");
    return marker;
}

// Cuts towards zero for the log: 16.9 becomes 16.
long long WholeMilliseconds(double ms) {
    return static_cast<long long>(ms);
}

}  // namespace

// Replaces the whole set. Clock, seed and onCreated are read once in Awake and must be set before
// it, while beforeGeneration is looked up later, during start-up.
void GameManager::SetStartupSourcesForTests(StartupSources sources) {
    Sources() = std::move(sources);
}

// Milliseconds from an arbitrary origin, so only differences between two calls mean anything. The
// fallback is the steady clock: a change of the system time cannot make a lap or budget negative.
double GameManager::Now() const {
    if (stopwatchMilliseconds) return stopwatchMilliseconds();
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Gifts in play are children of the upper half's item root, which makes its child list the record
// of what lies in the box. Null until InitClassicMode has set Upperbox.
engine::Transform* GameManager::ItemsParent() const {
    BoxsControl* upper = Upperbox.get();
    return upper ? upper->ItemRoot() : nullptr;
}

// ---- life cycle ------------------------------------------------------------------------------------------

void GameManager::Awake() {
    MonoSingleton::Awake();
    // A duplicate stops here, so it takes no test hooks, and Start tests the same condition to
    // keep it from running a second start-up.
    if (IsDuplicate()) return;
    if (Sources().stopwatchMilliseconds) stopwatchMilliseconds = Sources().stopwatchMilliseconds;
    // The seed has to be in place before DistributeModels draws its sort keys, or a seeded level
    // would not repeat.
    if (Sources().seed) random.seed(*Sources().seed);
    if (Sources().onCreated) Sources().onCreated(*this);
    if (engine::GameObject* camera = Camera.get()) {
        // The camera stays off until ClaAfterLoading. The position taken here is the rest point
        // that both directions of AnimateSlideCamera are measured from, so it must be read before
        // any slide.
        camera->SetActive(false);
        cameraInitialPosition = camera->transform()->position();
    }
}

void GameManager::OnEnable() {
    // Drops earlier subscriptions first, so enabling again cannot leave a handler bound twice. A
    // star transition still running is cancelled along the way.
    OnDisable();
    EventManager::OnAfterSceneLoading.Subscribe(engine::Bind<&GameManager::ClaAfterLoading>(this));
    EventManager::OnAfterFunction1Clicked.Subscribe(engine::Bind<&GameManager::AfterFunction1Clicked>(this));
    EventManager::OnUnlimitedEliminate.Subscribe(engine::Bind<&GameManager::EliminateEvent>(this));
    EventManager::OnStarProcessBegin.Subscribe(engine::Bind<&GameManager::HandleStarProcessBegin>(this));
}

void GameManager::OnDisable() {
    EventManager::OnAfterSceneLoading.Unsubscribe(engine::Bind<&GameManager::ClaAfterLoading>(this));
    EventManager::OnAfterFunction1Clicked.Unsubscribe(
        engine::Bind<&GameManager::AfterFunction1Clicked>(this));
    EventManager::OnUnlimitedEliminate.Unsubscribe(engine::Bind<&GameManager::EliminateEvent>(this));
    EventManager::OnStarProcessBegin.Unsubscribe(engine::Bind<&GameManager::HandleStarProcessBegin>(this));
    // A disabled manager must not finish a transition: the cancelled token stops the safety timer
    // and makes late preview callbacks return early.
    CancelProgressTransition();
}

void GameManager::Start() {
    if (IsDuplicate()) return;
    // Nobody awaits this task, so RunStartup has to turn its own exceptions into FailStartup.
    RunStartup().BindTo(this).Forget();
}

void GameManager::ClaAfterLoading() {
    if (engine::GameObject* camera = Camera.get()) camera->SetActive(true);
}

void GameManager::AfterFunction1Clicked() {
    EventManager::TriggerGameIsInDanger(false);
}

// ---- start-up --------------------------------------------------------------------------------------------

engine::Task<void> GameManager::RunStartup() {
    engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    // Stays empty on success and when the cancellation came with this object's destruction. Any
    // other exception, including a cancellation from elsewhere, fills it and leads to FailStartup
    // after the try block.
    std::optional<std::string> failure;
    try {
        engine::Task<void> run = RunInitialStartupAsync(token);
        run.BindTo(this);
        co_await run;
    } catch (const engine::OperationCanceledException&) {
        // The player left: the scene change takes care of the rest.
        if (!token.IsCancellationRequested()) failure = engine::DescribeException(std::current_exception());
    } catch (...) {
        failure = engine::DescribeException(std::current_exception());
    }
    if (failure) FailStartup(*failure);
}

namespace {

// Home, then the toast there: the level scene and everything in it is gone by then.
engine::Task<void> ReturnHomeWithToast() {
    engine::Task<void> load =
        engine::SceneManager::LoadSceneAsync("MainScene", engine::LoadSceneMode::Single);
    co_await load;
    ToastsManager::Instance()->Show("Error on Loading data", ToastType::Normal, 2.5f);
}

}  // namespace

void GameManager::FailStartup(const std::string& reason) {
    engine::Debug::LogError(fmt::format("[GameManager] Initial startup failed: {0}", reason));
    EventManager::FailInitialGameLoad();
    // Not bound to this manager, because the Single load takes its scene away while the toast
    // still has to follow.
    ReturnHomeWithToast().Forget();
}

engine::Task<void> GameManager::RunInitialStartupAsync(engine::CancellationToken token) {
    // The stages build on each other: kinds loaded, level data and id pool ready, box sized, gifts
    // created, gifts handed over. A throw in any of them skips the completion calls at the end and
    // reaches RunStartup.
    const double started = Now();
    double mark = started;
    // Returns the time since the previous lap and moves the mark, so stage times do not overlap:
    // from a start at 0, laps at 100, 250 and 400 return 100, 150 and 150.
    auto lap = [&] {
        const double now = Now();
        const double ms = now - mark;
        mark = now;
        return ms;
    };

    // The kinds' first models are built in the first frames, within the frame budget.
    auto frameSpent = [this, stopwatch = FrameStopwatch([this] { return Now(); }),
                       frame = engine::Time::frameCount()]() mutable {
        // The first call in a new frame restarts the stopwatch, so the budget is measured from
        // that call and not from the beginning of the frame. Calls later in the same frame share
        // it.
        if (engine::Time::frameCount() != frame) {
            frame = engine::Time::frameCount();
            stopwatch.Restart();
        }
        return stopwatch.ElapsedMilliseconds() >= InitialGenerationFrameBudgetMilliseconds;
    };
    // std::ref passes this very predicate, not a copy, so the stopwatch and frame number it tracks
    // are the ones tested again before generation. It lives in this coroutine's frame, which
    // outlasts the awaited load.
    engine::Task<bool> assets = GameModels::Instance().InitElements(token, std::ref(frameSpent));
    const bool loaded = co_await assets;
    if (!loaded) throw engine::InvalidOperationException("Initial model assets failed to load.");
    const double assetsMs = lap();

    // InitGameMode must come first: it fills modelIdPool and finds the box, and
    // InitializeBoxLayout reads both. The multiplier set there then spaces the gifts in
    // GenerateInitialModelsAsync.
    InitGameMode();
    InitializeBoxLayout();
    const double modeMs = lap();
    if (Sources().beforeGeneration) Sources().beforeGeneration(*this);
    if (frameSpent()) {
        // The set-up used up this frame: the gifts start in the next one, with a whole budget.
        auto frame = engine::NextFrame(token);
        co_await frame;
    }

    engine::Task<InitialModelGenerationResult> generation = GenerateInitialModelsAsync(token);
    generation.BindTo(this);
    InitialModelGenerationResult generated = co_await generation;
    // Compared before the hand-over, so a wrong count fails the start instead of opening a level
    // whose counters disagree with its gifts.
    const int created = static_cast<int>(generated.Models.size());
    if (created != firstCreateModels)
        throw engine::InvalidOperationException(fmt::format(
            "Initial model count mismatch. expected={0}, actual={1}", firstCreateModels, created));
    const double generationMs = lap();

    engine::Task<int> setup = SetupInitialModelsAsync(std::move(generated.Models), token);
    setup.BindTo(this);
    const int setupYields = co_await setup;
    const double setupMs = lap();

    // The last point where leaving stops the start-up; everything below runs without a wait, so
    // the level is marked as entered and reported complete in one go.
    token.ThrowIfCancellationRequested();
    OnboardingController::MarkLevelEntered();
    startupFinished_ = true;
    EventManager::CompleteInitialGameLoad();
    engine::Debug::Log(
        fmt::format("[GameManager] Initial startup ready. totalMs={0}, ",
                    WholeMilliseconds(Now() - started)) +
        fmt::format("assetsMs={0}, modeMs={1}, ", WholeMilliseconds(assetsMs), WholeMilliseconds(modeMs)) +
        fmt::format("generationMs={0}, setupMs={1}, ", WholeMilliseconds(generationMs),
                    WholeMilliseconds(setupMs)) +
        fmt::format("models={0}, yieldedFrames={1}", created, generated.YieldedFrameCount + setupYields));
}

void GameManager::InitGameMode() {
    InitClassicMode();
}

void GameManager::InitClassicMode() {
    GamePanel* hud = GamePanel::Instance();
    // The black-hole challenge shows its field in place of the backdrop.
    if (hud && Cache::Game_cache::mode != Gamemode::BlackHolemode)
        if (engine::GameObject* back = hud->BackImageCanvas.get()) back->SetActive(true);
    // Has to run before the cache fields below are written, so that it cannot overwrite them.
    Cache::InitCacheData();

    const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
    std::optional<UserLevelDataModel> data =
        ImagePackGameController::GetImagePackGameSubLevelData(pack, true);
    // Unchecked start data would index past its lists; a clear failure sends the player home instead.
    if (!data)
        throw engine::InvalidOperationException(
            fmt::format("Level start data not found. pack={0}", pack.empty() ? "(none)" : pack));
    startData_ = data;
    // CurrentSubLevel counts from 1 and the lists from 0: sub-level 3 reads SubLevelExp[2] and
    // asks for chapter index 2. The range check makes sub - 1 valid for SubLevelExp only;
    // SubLevelRes is checked on its own further down.
    const int sub = data->CurrentSubLevel;
    if (sub < 1 || sub > static_cast<int>(data->SubLevelExp.size()))
        throw engine::InvalidOperationException(
            fmt::format("Sub-level experience missing. pack={0}, sub_level={1}, entries={2}", pack, sub,
                        data->SubLevelExp.size()));

    Cache::Game_cache::main_level = data->CurrentMainLevel;
    Cache::Game_cache::sub_level = sub;
    Cache::Game_cache::level_start_time = engine::DateTime::UtcNow().ToString(Utils::format);
    // Each level played gets its own session id in the level's analytics events.
    QvbBaseGameEventData::UpdateLevelSessionId();
    Cache::Game_cache::HasUnlockResIndex = data->CurrentResIndex;
    Cache::Game_cache::CurrentResIndex = data->CurrentResIndex;
    Cache::Game_cache::TotalResCount = data->TotalResCount;
    Cache::Game_cache::RoleId = data->RoleId;
    Cache::Game_cache::NeedExp = data->NeedExp;
    Cache::Game_cache::SubLevelExp = data->SubLevelExp[static_cast<size_t>(sub - 1)];
    // The star bar is full at TotalResCount x SubLevelExp: a chapter without either has no bar to fill.
    if (data->TotalResCount <= 0 || Cache::Game_cache::SubLevelExp <= 0)
        throw engine::InvalidOperationException(fmt::format(
            "Chapter has no star bar. pack={0}, sub_level={1}, TotalResCount={2}, SubLevelExp={3}", pack, sub,
            data->TotalResCount, Cache::Game_cache::SubLevelExp));
    Cache::Game_cache::ElementExpThreshold = data->ElementExpThreshold;

    // The callback captures copies and not this, so it does not depend on the manager still being
    // there. When the read fails the cached list stays as it was and the start-up goes on.
    ImagePackGameController::GetChapterItems(
        pack, sub - 1,
        [pack, sub](bool ok, const std::optional<std::vector<std::optional<ImgPackageItem>>>& items) {
            if (!ok || !items) {
                engine::Debug::LogError("游戏存储章节图组失败！");
                return;
            }
            // Absent entries are left out, so positions can shift: a, none, b is stored as a, b.
            auto list = std::make_shared<std::vector<ImgPackageItem>>();
            for (const auto& item : *items)
                if (item) list->push_back(*item);
            Cache::Game_cache::imgPackDatas = list;
            EventManager::UserActionsEvent(UserActionsType::Game, engine::Decimal(1), std::to_string(sub),
                                           pack, false);
        });

    const SubLevel* subLevel = GameLevelController::GetSubLevel(Cache::Game_cache::main_level, sub);
    if (!subLevel)
        throw engine::InvalidOperationException(fmt::format(
            "Sub-level not found. main_level={0}, sub_level={1}", Cache::Game_cache::main_level, sub));
    const UnLimited& refill = GameLevelController::GetUnLimited();
    isLimit = refill.isLimit;
    clearNum = refill.clearNum;
    createNum = refill.createNum;
    // Despite the name, true makes CreateModelUnlimited deal the next ids of the shuffled pool;
    // with false it would draw one loaded kind at random for all three gifts.
    isRandomCreate = true;

    totalModels = subLevel->totalModels;
    Cache::Game_cache::total_card_number = totalModels;
    // One full grid or the whole level, whichever is smaller. With 3 layers of 5 x 5 cells the
    // grid holds 75: a level of 60 gifts creates all 60 now, one of 120 creates 75 and leaves 45
    // to the refills.
    firstCreateModels = std::min(layers * rows * cols, totalModels);

    engine::GameObject* box =
        engine::Templates::Instantiate(boxPrefab, GameRoot ? GameRoot->transform() : nullptr);
    if (!box) throw engine::InvalidOperationException("Box template not found: " + boxPrefab);
    // This pose and scale form the original layout. InitializeBoxLayout works relative to them,
    // and keeps them when its inputs are unusable.
    box->transform()->SetPosition({0.68f, 4.2f, 0.0f});
    box->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    box->transform()->SetLocalScale(glm::vec3(boxScale));
    runtimeBox = box->transform();
    if (box->transform()->childCount() < 2)
        throw engine::InvalidOperationException("The box template needs an upper and a lower half.");
    // The halves are told apart by child order alone: child 0 is the upper, child 1 the lower.
    // Swapping them in the template would move the item root and the wall measurement to the wrong
    // half.
    Upperbox = box->transform()->GetChild(0)->GetComponent<BoxsControl>();
    Lowerbox = box->transform()->GetChild(1)->GetComponent<BoxsControl>();

    engine::Debug::Log(fmt::format("[GameManager] 当前章节：{0}，子关卡：{1}，总数量：{2}，模型种类：{3}",
                                   Cache::Game_cache::main_level, sub, totalModels, subLevel->modelTypes));

    if (hud) {
        if (engine::GameObject* functions = hud->FunctionPanel.get()) functions->SetActive(true);
        if (game::GameProcessHandleManager* progress = hud->GameProcessHandleManager.get())
            progress->InitLevelData(*data);
    }
    const int loadedKinds = static_cast<int>(GameModels::Instance().elementPrefabAssets.size());
    engine::Debug::Log(fmt::format(
        "[GameManager] 初始化模型，关卡配置的种类数量：{0}，实际使用的种类数量：{1}，总可用种类数量：{2}",
        subLevel->modelTypes, std::min(subLevel->modelTypes, loadedKinds), loadedKinds));

    // Comes after the kinds are loaded and before InitializeBoxLayout, which estimates the gift
    // volume from the first ids of this pool.
    DistributeModels();

    OnboardingAttempt::Begin(*data);
    if (hud) {
        if (AngelStarManager* star = hud->AngelStar.get()) star->BeginLevel(*data, totalModels);
        if (GiftScorePresenter* feedback = hud->ScoreFeedback.get()) feedback->Clear();
    }
    // Serves analytics only: a missing SubLevelRes entry or a throwing call is logged and the
    // level starts all the same.
    try {
        // An unlock index of -1 is reported as section 0; every other value passes unchanged.
        const int section =
            Cache::Game_cache::HasUnlockResIndex == -1 ? 0 : Cache::Game_cache::HasUnlockResIndex;
        if (sub > static_cast<int>(data->SubLevelRes.size()))
            throw engine::InvalidOperationException(fmt::format(
                "Sub-level resources missing. sub_level={0}, entries={1}", sub, data->SubLevelRes.size()));
        GamePlayActionBIManager::Instance()->EnterChapter(pack, sub - 1, section,
                                                          data->SubLevelRes[static_cast<size_t>(sub - 1)]);
    } catch (...) {
        engine::Debug::LogError("[GameManager] EnterChapter 埋点失败: " +
                                engine::DescribeException(std::current_exception()));
    }
}

// Shuffles by sorting on random keys. Each id is entered Count times, gets a key, and the pool is
// rewritten in key order: ids 7, 7, 9 with keys 50, 10, 30 become 7, 9, 7. The stable sort leaves
// equal keys in entry order, so the same draws give the same pool. Null kinds are skipped, and the
// read position is not touched here.
void GameManager::DistributeModels() {
    const auto& kinds = GameModels::Instance().gameElementModels;
    engine::Debug::Log(fmt::format("[GameManager] 分配模型，总数量：{0}, {1}", totalModels, kinds.size()));
    modelIdPool.clear();
    for (const auto& kind : kinds) {
        if (!kind) continue;
        for (int c = 0; c < kind->Count; ++c) modelIdPool.push_back(kind->UserElementData.Id);
    }
    std::uniform_int_distribution<int> keys(0, 2147483646);
    std::vector<std::pair<int, int>> keyed;
    keyed.reserve(modelIdPool.size());
    for (int id : modelIdPool) keyed.emplace_back(keys(random), id);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) modelIdPool[i] = keyed[i].second;
}

engine::Task<GameManager::InitialModelGenerationResult> GameManager::GenerateInitialModelsAsync(
    engine::CancellationToken token) {
    // With this guard the loop below may index the pool by i unchecked, as i stays below
    // firstCreateModels.
    if (static_cast<int>(modelIdPool.size()) < firstCreateModels)
        throw engine::InvalidOperationException(fmt::format(
            "Model ID pool is too small. expected={0}, actual={1}", firstCreateModels, modelIdPool.size()));
    InitialModelGenerationResult result;
    result.Models.reserve(static_cast<size_t>(std::max(firstCreateModels, 0)));
    std::vector<glm::ivec2> cells;
    cells.reserve(static_cast<size_t>(rows * cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) cells.emplace_back(r, c);
    // Stable: cells of equal distance keep row, then column order, so a level repeats exactly.
    std::stable_sort(cells.begin(), cells.end(), [](const glm::ivec2& a, const glm::ivec2& b) {
        // Squared distance from cell (2, 2): that cell gets 0, its side neighbours 1, the diagonal
        // ones 2. Each layer therefore fills outwards from there, and a last layer that runs short
        // leaves its far cells empty.
        auto d = [](const glm::ivec2& p) { return (p.x - 2) * (p.x - 2) + (p.y - 2) * (p.y - 2); };
        return d(a) < d(b);
    });

    const auto& assets = GameModels::Instance().elementPrefabAssetDict;
    const float m = boxLayoutMultiplier;
    FrameStopwatch stopwatch([this] { return Now(); });
    int i = 0;
    // Layers count from 1, which puts the lowest one a full spacing above the item root's origin.
    for (int layer = 1; layer <= layers && i < firstCreateModels; ++layer) {
        for (const glm::ivec2& cell : cells) {
            token.ThrowIfCancellationRequested();
            if (i >= firstCreateModels) break;
            const int id = modelIdPool[static_cast<size_t>(i)];
            auto found = assets.find(id);
            if (found == assets.end() || !found->second)
                throw engine::InvalidOperationException(
                    fmt::format("Missing initial model prefab. id={0}", id));
            engine::Transform* parent = ItemsParent();
            engine::GameObject* gift = nullptr;
            {
                // The scope ends with the instantiation, so naming and placing the gift are not
                // measured with it.
                auto scope = InstantiateMarker().Auto();
                gift = found->second->Instantiate(parent);
            }
            if (!gift)
                throw engine::InvalidOperationException(
                    fmt::format("Missing initial model prefab. id={0}", id));
            ++i;
            // Column goes to x, row to z and layer to height; row 0, column 4, layer 1 at m = 1
            // lands at (0.7, 0.35, -0.7). The item root is shrunk by m when the box is enlarged,
            // so only this factor spreads the gifts with the box.
            gift->transform()->SetLocalPosition(
                {(cell.y - 2) * 0.35f * m, m * (layer * 0.35f), (cell.x - 2) * 0.35f * m});
            gift->SetName("Model_" + std::to_string(id));
            // Stays inactive until SetupInitialModelsAsync turns it on, so it takes no part in the
            // scene while later gifts are still being built over several frames.
            gift->SetActive(false);
            result.Models.emplace_back(gift);
            // No frame is given back after the last gift. The stopwatch restarts after the wait,
            // so the time until the next frame does not eat into the new budget.
            if (i < firstCreateModels &&
                stopwatch.ElapsedMilliseconds() >= InitialGenerationFrameBudgetMilliseconds) {
                ++result.YieldedFrameCount;
                // Named: GCC 12 destroys non-trivial temporaries of a co_await twice.
                auto frame = engine::NextFrame(token);
                co_await frame;
                stopwatch.Restart();
            }
        }
    }
    co_return result;
}

engine::Task<int> GameManager::SetupInitialModelsAsync(std::vector<engine::Ref<engine::GameObject>> models,
                                                       engine::CancellationToken token) {
    int yielded = 0;
    // The set-up tasks are collected and awaited together, so one gift's set-up does not hold up
    // the next. Only starting them counts against the frame budget.
    std::vector<engine::Task<void>> handOvers;
    handOvers.reserve(models.size());
    const auto& details = GameModels::Instance().InitialElementDetails();
    FrameStopwatch stopwatch([this] { return Now(); });
    for (size_t k = 0; k < models.size(); ++k) {
        token.ThrowIfCancellationRequested();
        engine::GameObject* gift = models[k].get();
        // A gift may have been destroyed in a frame given back since it was created; its Ref then
        // reads null.
        if (!gift) throw engine::InvalidOperationException("Missing initial model details for (destroyed).");
        gift->SetActive(true);
        auto* prefab = gift->GetComponent<ElementPrefab>();
        auto detail = prefab ? details.find(prefab->id) : details.end();
        if (!prefab || detail == details.end())
            throw engine::InvalidOperationException("Missing initial model details for " + gift->name() +
                                                    ".");
        handOvers.push_back(AddToPoolAsync(gift, false, detail->second));
        if (k + 1 < models.size() &&
            stopwatch.ElapsedMilliseconds() >= InitialGenerationFrameBudgetMilliseconds) {
            ++yielded;
            auto frame = engine::NextFrame(token);
            co_await frame;
            stopwatch.Restart();
        }
    }
    engine::Task<void> all = engine::WhenAll(std::move(handOvers));
    co_await all;
    token.ThrowIfCancellationRequested();
    // Every gift was handed over unclickable and is released here, after all set-ups have ended,
    // so none can be picked while the box is still being filled. Gifts destroyed meanwhile are
    // skipped.
    for (const auto& model : models)
        if (engine::GameObject* gift = model.get())
            if (auto* prefab = gift->GetComponent<ElementPrefab>()) prefab->SetCanClick(true);
    co_return yielded;
}

// Common path for gifts from the pool and for those put back later. It throws before changing
// anything when the ElementPrefab is missing. The task comes back through setup, so the caller
// decides about waiting, while the counters rise at once and not when the set-up ends.
void GameManager::HandOver(engine::GameObject* model, bool canClickDuringSetup,
                           std::optional<ElementModelInPanel> elementDetail, bool fromPool,
                           engine::Task<void>& setup) {
    // This function is not a coroutine, so the scope covers the registration alone and cannot span
    // a wait.
    auto scope = RegisterMarker().Auto();
    auto* prefab = model ? model->GetComponent<ElementPrefab>() : nullptr;
    if (!prefab)
        throw engine::InvalidOperationException("Model " + (model ? model->name() : std::string("(none)")) +
                                                " has no ElementPrefab.");
    // Keeps the world pose: refills are placed in world space before they have a parent, and would
    // otherwise jump when attached.
    model->transform()->SetParent(ItemsParent(), true);
    setup = prefab->SetupInGameScene(spawnScale, canClickDuringSetup, std::move(elementDetail));
    SetLayerRecursively(model, engine::LayerMask::NameToLayer("Dynamic"));
    ShakeManager::Instance()->Additem(model);
    prefab->HighlightOutline(false, 2, std::nullopt, false, false);
    // nowmodel follows what is in play and falls again in EliminateEvent; alreadyCreateModels
    // counts every hand-over. Only a gift dealt from the pool moves the read position, or a gift
    // put back would use up an id that was never dropped.
    ++nowmodel;
    ++alreadyCreateModels;
    if (fromPool) ++modelPoolPosition;
}

engine::Task<void> GameManager::AddToPoolAsync(engine::GameObject* model, bool canClickDuringSetup,
                                               std::optional<ElementModelInPanel> elementDetail) {
    engine::Task<void> setup;
    HandOver(model, canClickDuringSetup, std::move(elementDetail), true, setup);
    co_await setup;
}

// For gifts that do not come from the pool, so the read position stays. A failure is logged and
// not passed on to the caller.
void GameManager::AddToPool(engine::GameObject* model) {
    engine::Task<void> setup;
    try {
        HandOver(model, true, std::nullopt, false, setup);
    } catch (...) {
        engine::Debug::LogError("[GameManager] AddToPool failed: " +
                                engine::DescribeException(std::current_exception()));
    }
}

void GameManager::SetLayerRecursively(engine::GameObject* object, int layer) {
    // A null object or a negative layer changes nothing. The recursion takes in all descendants,
    // so colliders on child objects end up in the same layer as the gift.
    if (!object || layer < 0) return;
    object->SetLayer(layer);
    engine::Transform* t = object->transform();
    for (int c = 0; c < t->childCount(); ++c) SetLayerRecursively(t->GetChild(c)->gameObject(), layer);
}

// ---- refills ---------------------------------------------------------------------------------------------

void GameManager::EliminateEvent(int /*id*/, int count, std::shared_ptr<GiftScoreCue> /*feedback*/) {
    // One event counts as one elimination however many gifts it removed: a triple lowers nowmodel
    // by 3 but raises eliminateQuantity by 1. With clearNum 2, every second event brings a refill.
    nowmodel -= count;
    eliminateQuantity += 1;
    engine::Debug::Log(fmt::format(
        "[GameManager] 消除事件触发，已消除数量：{0}，每次消除数量：{1}，已生成数量：{2}，总数量：{3}",
        eliminateQuantity, clearNum, alreadyCreateModels, totalModels));
    // The pool's read position, not the gifts handed over: gifts put back by the dock were dealt already.
    // A pool cut to whole triples ends before the level's count: past its end there is nothing to deal.
    const int dealable = std::min(totalModels, static_cast<int>(modelIdPool.size()));
    // With 100 gifts configured and 99 ids in the pool, dealable is 99 and refills end at position
    // 99. Below the threshold the count is kept for the next event; it goes back to 0 only after a
    // refill.
    if (modelPoolPosition >= dealable || eliminateQuantity < clearNum) return;
    engine::Debug::Log(
        fmt::format("[GameManager] 消除数量达到阈值，触发生成新元素，新生成数量：{0}，是否随机生成：{1}",
                    createNum, isRandomCreate ? "True" : "False"));
    for (int b = 0; b < createNum; ++b) CreateModelUnlimited(isRandomCreate, b);
    eliminateQuantity = 0;
}

// Counts ids over the box and the dock together, since a triple may draw on both: two gifts in the
// box and one in a dock slot are enough. Gifts still in the pool do not count, which is why
// CheckIsFailed looks at the pool separately.
bool GameManager::CheckForPossibleMatch3() const {
    std::map<int, int> counts;
    if (engine::Transform* items = ItemsParent())
        for (int c = 0; c < items->childCount(); ++c)
            if (const auto* gift = items->GetChild(c)->GetComponent<ElementPrefab>()) ++counts[gift->id];
    if (const Inventory* dock = Inventory::Existing())
        for (const std::optional<int>& slot : dock->slotValues)
            if (slot) ++counts[*slot];
    for (const auto& [id, count] : counts)
        if (count >= 3) return true;
    return false;
}

void GameManager::CheckIsFailed() {
    // With no triple left there are three ways on: drop more gifts while the pool has some, wait
    // for the win when the experience earned already fills the bar, or end the level.
    ++failChecks;
    if (CheckForPossibleMatch3()) return;
    // A pool cut to whole triples can be shorter than the level's count: once it is read to its end
    // nothing more can drop, so the level is at its dead end just the same.
    const int dealable = std::min(totalModels, static_cast<int>(modelIdPool.size()));
    if (modelPoolPosition >= dealable) {
        // The check runs when an earlier fill step of the bar completes; the last eliminations' score
        // may still be on its way to the bar. When what was earned fills it, the level is won, not lost.
        const long long full =
            static_cast<long long>(Cache::Game_cache::TotalResCount) * Cache::Game_cache::SubLevelExp;
        // With 5 resources of 100 experience each the bar is full at 500: 500 earned returns here,
        // 499 goes on to the failure. The product is formed in 64 bits, and a full value of 0
        // cannot count as won.
        if (full > 0 && Cache::Game_cache::AccumulateEliminationExp >= full) {
            engine::Debug::Log(
                "[GameManager] No triple left, but the experience earned fills the bar: the win follows");
            return;
        }
        GamePanel* hud = GamePanel::Instance();
        // Without the HUD or its panel, and also when the page below does not open, GameOver ends
        // the level, so the player is not left with gifts that can no longer be matched.
        if (!hud || !hud->noMoreGridsPanel) {
            EventManager::GameOver(true);
            return;
        }
        engine::Debug::Log("[GameManager] 无法再凑齐三个，打开元素等级不足失败页");
        const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
        if (!ElementLevelNotEnoughFail::OpenFor(pack)) EventManager::GameOver(true);
        return;
    }
    // The pool still has gifts, so a refill comes at once without waiting for clearNum
    // eliminations, and the count starts over as after a regular one.
    for (int b = 0; b < createNum; ++b) CreateModelUnlimited(isRandomCreate, b);
    eliminateQuantity = 0;
}

// ---- star transition -------------------------------------------------------------------------------------

void GameManager::CancelProgressTransition() {
    if (!progressTransitionCancellation) return;
    // The move empties the member before Cancel() runs. Code woken by the cancellation thus
    // already sees no transition and cannot end it or cancel it again.
    std::shared_ptr<engine::CancellationTokenSource> source = std::move(progressTransitionCancellation);
    source->Cancel();
}

void GameManager::HandleStarProcessBegin() {
    // A star that fills during a running transition replaces it; the older one's timer and
    // callbacks are cancelled and do not reach AfterShowProcessActions.
    CancelProgressTransition();
    // Linked to the destroy token, so the transition ends either by CancelProgressTransition or
    // with this object.
    progressTransitionCancellation =
        engine::CancellationTokenSource::CreateLinked({engine::GetCancellationTokenOnDestroy(this)});
    const engine::CancellationToken token = progressTransitionCancellation->Token();
    // Started before the unlock is requested, so a request or preview that does not answer still
    // ends the transition. The preview finishing, a skip and this timer all lead to
    // AfterShowProcessActions, and the first to arrive wins.
    RunProgressSafetyTimer(token).Forget();
    try {
        GamePlayActionBIManager::Instance()->CompleteLevelSection(0, 0);
    } catch (...) {
        engine::Debug::LogError("[GameManager] CompleteLevel 埋点失败: " +
                                engine::DescribeException(std::current_exception()));
    }
    engine::Debug::Log("[GameManager] HandleStarProcessBegin Callback");
    BeforeShowProcessActions();
    // Pack, chapter and index are copied now because the cache may have moved on by the time the
    // unlock answers.
    const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
    const int chapter = Cache::Game_cache::sub_level - 1;
    const int resIndex = Cache::Game_cache::CurrentResIndex;
    // The callback can outlive the manager; the Ref then gives null instead of a dangling pointer.
    engine::Ref<GameManager> self = this;
    ImagePackGameController::UnlockChapterItem(
        pack, chapter, resIndex,
        [self, token, pack, chapter, resIndex](bool ok, const std::optional<ImgPackageItem>& item) {
            GameManager* director = self.get();
            // The captured token belongs to this transition alone. An answer that arrives after it
            // was ended or replaced is dropped here, before it can open a preview for the wrong
            // star.
            if (token.IsCancellationRequested() || !director || !director->isActiveAndEnabled()) return;
            if (!ok || !item) {
                ToastsManager::Instance()->Show("Error on Loading data", ToastType::Normal, 2.5f);
                return;  // the safety timer ends the transition
            }
            const std::optional<SlideTransition> transition =
                PackageDataProxyUtil::GetChapterSlideTransition(pack, chapter, resIndex);
            engine::Debug::Log(
                fmt::format("[GameManager] HandleStarProcessBegin Callback - ShowNextProgress {0} {1} {2}",
                            item->UrlFile ? std::to_string(item->UrlFile->id) : "",
                            transition && transition->Type ? std::to_string(transition->Type->Number()) : "",
                            ok ? "True" : "False"));
            GamePanel* hud = GamePanel::Instance();
            if (!hud) return;
            engine::Task<void> preview = hud->ShowNextProgress(*item, transition);
            director->AwaitProgressPreview(std::move(preview), token).BindTo(director).Forget();
        });
}

engine::Task<void> GameManager::RunProgressSafetyTimer(engine::CancellationToken token) {
    try {
        co_await engine::Delay(ProgressTransitionSafetySeconds, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // Needed even after a completed delay: AfterShowProcessActions looks at the current source and
    // not at this token, so an outdated timer would end a newer transition.
    if (token.IsCancellationRequested()) co_return;
    engine::Debug::Log("[GameManager] Progress preview timed out, executing after actions");
    AfterShowProcessActions();
}

engine::Task<void> GameManager::AwaitProgressPreview(engine::Task<void> preview,
                                                     engine::CancellationToken token) {
    co_await preview;
    // A preview that outlives its transition stops here; otherwise it would end whichever
    // transition is current by then.
    if (token.IsCancellationRequested()) co_return;
    engine::Debug::Log("[GameManager] ShowNextProgress Completed");
    const int section = Cache::Game_cache::HasUnlockResIndex + 1;
    engine::Debug::Log("[GameManager] ShowNextProgress - NextLevelSection " + std::to_string(section));
    try {
        GamePlayActionBIManager::Instance()->NextLevelSection(section);
    } catch (...) {
        engine::Debug::LogError("[GameManager] ShowNextProgress 埋点失败: " +
                                engine::DescribeException(std::current_exception()));
    }
    AfterShowProcessActions();
}

void GameManager::HanldeSkipClip() {
    engine::Debug::Log("[GameManager] HanldeSkipClip called");
    GamePanel* hud = GamePanel::Instance();
    if (!hud) return;
    // The skip and the preview's own wait may both complete. The second to reach
    // AfterShowProcessActions finds no source and does nothing.
    AwaitSkip(hud->SkipCurrentClip()).BindTo(this).Forget();
}

engine::Task<void> GameManager::AwaitSkip(engine::Task<void> skip) {
    co_await skip;
    engine::Debug::Log("[GameManager] SkipCurrentClip Completed");
    AfterShowProcessActions();
}

void GameManager::BeforeShowProcessActions() {
    // The pause is made in this manager's name, and Resume in AfterShowProcessActions has to pass
    // the same object.
    if (ComboManager* combo = ComboManager::Existing()) combo->Pause(this);
    EventManager::TriggerAutoSlideInAndOut(false, 0);
    AnimateSlideCamera(false);
    if (GamePanel* hud = GamePanel::Instance()) hud->AnimateBlurBackground(false).BindTo(hud).Forget();
}

void GameManager::AfterShowProcessActions() {
    // The source doubles as the mark of a running transition, so this test lets one caller through
    // for each of them. A disabled manager restores nothing.
    if (!isActiveAndEnabled() || !progressTransitionCancellation) return;
    // Ends the transition before ProcessDone is raised: a listener that leads back here meets the
    // guard above, and the safety timer can no longer fire.
    CancelProgressTransition();
    ++completedTransitions_;
    EventManager::ProcessDone();
    EventManager::TriggerAutoSlideInAndOut(true, 0);
    if (GamePanel* hud = GamePanel::Instance()) {
        hud->ShowPreviewPanel(false);
        hud->AnimateBlurBackground(true).BindTo(hud).Forget();
    }
    AnimateSlideCamera(true);
    if (ComboManager* combo = ComboManager::Existing()) combo->Resume(this);
}

void GameManager::AnimateSlideCamera(bool isIn) {
    engine::Debug::Log(std::string("[GameManager] AnimateSlideCamera: ") + (isIn ? "True" : "False"));
    engine::GameObject* camera = Camera.get();
    if (!camera) return;
    // The running slide is stopped first so that two tweens do not fight over x. Both targets are
    // absolute, taken from cameraInitialPosition, so slides cut short do not add up to a drift.
    cameraSlide_.Kill();
    const float x = cameraInitialPosition.x + (isIn ? 0.0f : static_cast<float>(SLIDE_X_DISTANCE));
    cameraSlide_ = engine::DOMoveX(camera->transform(), x, 1.0f)
                       .SetEase(isIn ? engine::Ease::OutBack : engine::Ease::InBack)
                       .SetUpdate(true)
                       .SetLink(camera);
}

void GameManager::HandleGameRestart(const std::string& type) {
    // Only a failed level is put back into play; any other status stays as it is.
    if (Cache::Game_cache::game_status == GameZTName(GameZT::FAIL))
        Cache::Game_cache::game_status = GameZTName(GameZT::PLAY);
    // Every revive of the challenge resumes its spawning and scoring.
    if (Cache::Game_cache::mode == Gamemode::BlackHolemode)
        if (GameBlackHoleCreate* challenge = GameBlackHoleCreate::Existing()) challenge->HandleGameRestart();
    try {
        GamePlayActionBIManager::Instance()->ResurrectionLevelSection(type);
    } catch (...) {
        engine::Debug::LogError("[GameManager] HandleGameRestart 埋点失败: " +
                                engine::DescribeException(std::current_exception()));
    }
}

void GameManager::HandleGiftTurnReward(LevelCompleteStatus status) {
    giftTurnRewards.push_back(status);
    const auto& models = Cache::Game_cache::gameElementModels;
    const bool leftOver =
        std::any_of(models.begin(), models.end(), [](const auto& m) { return m && m->Count > 0; });
    // Nothing to convert, so the level completes at once without the panel. SaveWin applies the
    // same test and records no pay due in this case, so the two have to stay in step.
    if (!leftOver) {
        engine::Debug::Log("[GameProcessHandleManager]无可转金币 OnProcessDone received");
        EventManager::GameComplete(status);
        return;
    }
    engine::Debug::Log("[GameProcessHandleManager]有可转金币 OnProcessDone received");
    // The conversion runs for several seconds; if the manager is gone by then, the Ref makes the
    // callback do nothing.
    engine::Ref<GameManager> self = this;
    GameCompleteElementToCoin([self, status](const GiftsTurnToCoinModel& result) {
        if (GameManager* director = self.get())
            director->OpenGiftTurnRewardPanel(result, status).BindTo(director).Forget();
    })
        .BindTo(this)
        .Forget();
}

engine::Task<void> GameManager::OpenGiftTurnRewardPanel(GiftsTurnToCoinModel result,
                                                        LevelCompleteStatus status) {
    co_await engine::Delay(0.8, engine::Clock::Game, engine::GetCancellationTokenOnDestroy(this));
    Pages* pages = Pages::Instance();
    if (!pages) {
        // Without the panel nobody would end the level.
        engine::Debug::LogWarning(
            "[GameManager] No screens for the gift-turn reward panel; the level completes");
        EventManager::GameComplete(status);
        co_return;
    }
    // The screen arrives through a callback, so result and status are captured by value. The
    // search includes inactive children, since the panel may not be shown yet.
    pages->Open(LAYERS::GiftTurnRewardPanel, true, false, {}, [result, status](engine::Transform* screen) {
        if (auto* panel = screen ? screen->GetComponentInChildren<GiftTurnRewardPanel>(true) : nullptr)
            panel->SetData(result, status);
    });
}

int GameManager::RewardFactorAt(const std::vector<int>& list, int index, const char* listName) {
    // An index outside the list falls back to its last entry: 1, 2, 4 gives 4 for index 7 and also
    // for -1. An empty list gives 0, which makes the gift worth nothing.
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
    // Remembers the list names already reported for the whole run of the process, so a list that
    // is too short logs one warning and not one for each gift.
    static std::set<std::string> warned;
    if (warned.insert(listName).second)
        engine::Debug::LogWarning(
            fmt::format("[GameManager] {0} has no entry {1} (of {2}); using its last entry", listName, index,
                        list.size()));
    return list.empty() ? 0 : list.back();
}

// Prices one gift and adds it to a running total limited by the player's cap. Callers feed total
// and isOverflow back in for the next gift. At a cap of 100 with 90 collected, a gift of 25 gives
// total 100 and overflow 15, so 10 of its coins count. A kind that is not in the cache is priced
// as tier 0, rarity 0.
GameManager::ExtraElementToCoin GameManager::CalculateExtraElementToCoin(int elementId,
                                                                         int extraElementToCoinCount,
                                                                         bool isOverflow,
                                                                         const GiftTurnToCoinModel& config) {
    const int level = std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false));
    std::shared_ptr<GameElementModel> model;
    for (const auto& m : Cache::Game_cache::gameElementModels)
        if (m && m->UserElementData.Id == elementId) {
            model = m;
            break;
        }
    const int tier = model ? model->Tier : 0;
    const int rarity = model ? model->Rarity : 0;
    // The two factors are multiplied: 3 for the tier and 2 for the rarity make 6 coins.
    const int c =
        RewardFactorAt(config.UserGiftLevelRewardFactorList, tier, "UserGiftLevelRewardFactorList") *
        RewardFactorAt(config.UserGiftQualityRewardFactorList, rarity, "UserGiftQualityRewardFactorList");
    ExtraElementToCoin out;
    out.record.ElementId = elementId;
    out.record.CoinsNumber = c;
    // Once a gift has gone past the cap, each later one overflows completely: the total stays and
    // its whole price is recorded as overflow.
    if (isOverflow) {
        out.record.IsOverflow = true;
        out.record.OverflowNumber = c;
        out.total = extraElementToCoinCount;
        out.isOverflow = true;
        return out;
    }
    // The cap grows in a straight line with the player level: factor 50, addition 200 and level 4
    // allow 400 coins.
    const int cap = config.UserLevelRewardCapFactor * level + config.UserLevelRewardCapAddFactor;
    out.record.GameElementData = model;
    // Landing exactly on the cap is not an overflow: 90 + 10 at a cap of 100 takes the other
    // branch, and only the next coin overflows.
    if (extraElementToCoinCount + c > cap) {
        out.record.IsOverflow = true;
        out.record.OverflowNumber = extraElementToCoinCount + c - cap;
        out.total = cap;
        out.isOverflow = true;
    } else {
        out.total = extraElementToCoinCount + c;
    }
    return out;
}

// Dock first, then the box from its last child to its first, leaving out inactive gifts. The order
// decides which gifts fall past the cap, so the pay computation and the coin flights both take
// their list from here.
std::vector<engine::Ref<ElementPrefab>> GameManager::LeftoverGifts() const {
    std::vector<engine::Ref<ElementPrefab>> gifts;
    if (Inventory* dock = Inventory::Existing())
        for (const engine::Ref<ElementPrefab>& item : dock->Items)
            if (item) gifts.push_back(item);
    if (engine::Transform* items = ItemsParent())
        for (int c = items->childCount() - 1; c >= 0; --c) {
            auto* gift = items->GetChild(c)->GetComponent<ElementPrefab>();
            if (gift && gift->gameObject()->activeSelf()) gifts.emplace_back(gift);
        }
    return gifts;
}

// Does the same sum as GameCompleteElementToCoin without playing anything, so SaveWin can record
// the pay before the animation starts.
GiftsTurnToCoinModel GameManager::ComputeGiftTurnPay() const {
    const GiftTurnToCoinModel config = GameCommonController::GetGiftTurnToCoinValues();
    int total = 0;
    bool overflow = false;
    for (const engine::Ref<ElementPrefab>& ref : LeftoverGifts()) {
        const ElementPrefab* gift = ref.get();
        const ExtraElementToCoin value =
            CalculateExtraElementToCoin(gift ? gift->id : 0, total, overflow, config);
        total = value.total;
        overflow = value.isOverflow;
    }
    GiftsTurnToCoinModel result;
    result.CoinsNumber = total;
    const int level = std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false));
    // The same formula as the cap in CalculateExtraElementToCoin and as the one in
    // GameCompleteElementToCoin. A change to one has to be made in all three, or the panel shows a
    // limit that was not applied.
    result.MaxNumberReward = config.UserLevelRewardCapFactor * level + config.UserLevelRewardCapAddFactor;
    result.GemsNumber = config.GemsReward;
    result.IsOverflow = overflow;
    return result;
}

// Saves stars left over from failed saves, this resource and the pay due in a single claim, so the
// win and its pay are kept together or not at all. The completion status is returned even when the
// claim was not committed.
LevelCompleteStatus GameManager::SaveWin(const std::string& packId, int subLevel, int resIndex) {
    LevelCompleteStatus status = LevelCompleteStatus::NotComplete;
    std::optional<LevelPayDueModel> due;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        SaveUnsavedStars();
        // A replayed chapter's resource is refused (nothing to save); one not saved fails the claim.
        ImagePackGameController::SaveCurrentSubLevel(packId, subLevel, resIndex);
        // Asked after the save, because the resource just saved may be the one that completes the
        // level.
        status = ImagePackGameController::CheckLevelCompleteStatus(packId);
        if (status == LevelCompleteStatus::NotComplete) return;
        const bool leftOver = std::any_of(Cache::Game_cache::gameElementModels.begin(),
                                          Cache::Game_cache::gameElementModels.end(),
                                          [](const auto& m) { return m && m->Count > 0; });
        if (!leftOver) return;  // the level completes at once and pays nothing
        // At the player level the win's experience gave, as the panel shows it.
        const GiftsTurnToCoinModel pay = ComputeGiftTurnPay();
        LevelPayDueModel record;
        record.ImagePackGameId = packId;
        record.SubLevel = subLevel;
        record.Status = static_cast<int>(status);
        record.CoinsNumber = pay.CoinsNumber;
        record.GemsNumber = pay.GemsNumber;
        record.IsOverflow = pay.IsOverflow;
        record.MaxNumberReward = pay.MaxNumberReward;
        record.WonTime = engine::DateTime::UtcNow();
        // Throwing makes the claim fail, so no win is kept without the pay that belongs to it.
        if (!LevelPayDue::Add(record)) throw std::runtime_error("the pay due of the win could not be saved");
        due = record;
    });
    if (status != LevelCompleteStatus::NotComplete) wonStatus_ = status;
    if (!committed) {
        engine::Debug::LogError(fmt::format(
            "[GameManager] The win of {0} chapter {1} could not be saved; it is tried again at the confirm",
            packId, subLevel));
        // Keeps the arguments for EnsureWinSaved. Clearing winDue_ makes the coin conversion fall
        // back to its own sum instead of showing an amount from an earlier win.
        unsavedWin_ = UnsavedWin{packId, subLevel, resIndex};
        winDue_.reset();
        return status;
    }
    unsavedWin_.reset();
    // The committed claim included these stars. Emptying the list also ends a running
    // RetryUnsavedStars at its next turn.
    unsavedStars_.clear();
    winDue_ = due;
    return status;
}

void GameManager::SaveUnsavedStars() {
    // Leaves the list as it is: only the callers know whether the claim around this was committed,
    // and they clear it then.
    for (int star : unsavedStars_)
        ImagePackGameController::SaveCurrentSubLevel(unsavedStarsPack_, unsavedStarsSubLevel_, star);
}

bool GameManager::SaveStar(const std::string& packId, int subLevel, int resIndex) {
    // Pack and sub-level are stored once for the whole list, so it can hold the stars of one
    // chapter only.
    if (!unsavedStars_.empty() && (unsavedStarsPack_ != packId || unsavedStarsSubLevel_ != subLevel))
        unsavedStars_.clear();  // another chapter's: not this level's to save
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        SaveUnsavedStars();
        // The resource and the experience it earns hold together; one not saved fails the claim.
        ImagePackGameController::SaveCurrentSubLevel(packId, subLevel, resIndex);
    });
    if (committed) {
        unsavedStars_.clear();
        return true;
    }
    unsavedStarsPack_ = packId;
    unsavedStarsSubLevel_ = subLevel;
    // A star that fails several times is listed once.
    if (std::find(unsavedStars_.begin(), unsavedStars_.end(), resIndex) == unsavedStars_.end())
        unsavedStars_.push_back(resIndex);
    engine::Debug::LogError(
        fmt::format("[GameManager] Star {0} of {1} chapter {2} could not be saved; it is saved again once "
                    "the disk takes it",
                    resIndex, packId, subLevel));
    // One loop at a time is enough: it reads the list afresh on every turn and so picks up stars
    // added while it waits.
    if (!starRetryRunning_) RetryUnsavedStars().BindTo(this).Forget();
    return false;
}

engine::Task<void> GameManager::RetryUnsavedStars() {
    starRetryRunning_ = true;
    engine::Ref<GameManager> self(this);
    while (true) {
        // Uses the unscaled clock, so the retries do not depend on the speed of game time.
        auto wait = engine::Delay(kStarRetrySeconds, engine::Clock::Unscaled);
        co_await wait;
        GameManager* director = self.get();
        // An empty list means a later SaveStar or SaveWin has already brought the stars through.
        if (!director || director->unsavedStars_.empty()) break;
        // Does not open a claim while another is in progress; it waits a whole interval and looks
        // again. A failed claim does the same, without a limit on the number of tries.
        if (ClaimJournal::InClaim()) continue;
        const bool committed = UserAssetsClaimJournal::Apply([director] { director->SaveUnsavedStars(); });
        if (!committed) continue;
        engine::Debug::Log(fmt::format("[GameManager] {0} star(s) of {1} chapter {2} saved again",
                                       director->unsavedStars_.size(), director->unsavedStarsPack_,
                                       director->unsavedStarsSubLevel_));
        director->unsavedStars_.clear();
        break;
    }
    // Looked up again because the manager may have gone during the wait. Resetting the flag lets
    // the next failed star start a new loop.
    if (GameManager* director = self.get()) director->starRetryRunning_ = false;
}

bool GameManager::EnsureWinSaved() {
    // True means no win is waiting to be saved. SaveWin clears or refills unsavedWin_ itself, so
    // reading it again after the call tells how the retry went.
    if (!unsavedWin_) return true;
    // A copy is needed: SaveWin takes the pack id by reference and resets or overwrites
    // unsavedWin_ while it runs.
    const UnsavedWin win = *unsavedWin_;
    (void)SaveWin(win.packId, win.subLevel, win.resIndex);
    return !unsavedWin_;
}

// Stops the gifts, shows the collector, starts the flights one after the other, waits until all
// have ended and then reports the result. The delays carry the destroy token, so leaving the level
// cancels the sequence.
engine::Task<void> GameManager::GameCompleteElementToCoin(
    std::function<void(const GiftsTurnToCoinModel&)> onComplete) {
    // The list is taken once, before the first wait, so n and the order stay fixed. Each gift then
    // loses its click and its active body, so it can be neither picked nor pushed while it waits
    // for its turn.
    std::vector<engine::Ref<ElementPrefab>> gifts = LeftoverGifts();
    for (const engine::Ref<ElementPrefab>& gift : gifts) {
        gift->SetCanClick(false);
        gift->ActiveRigidbody(false);
    }
    const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    co_await engine::Delay(1.5, engine::Clock::Game, token);
    engine::Ref<FinalCoinCollectManager> collector = FinalCoinCollectManager::Existing();
    if (collector) collector->ShowCollector();
    co_await engine::Delay(2.0, engine::Clock::Game, token);

    const GiftTurnToCoinModel config = GameCommonController::GetGiftTurnToCoinValues();
    const int n = static_cast<int>(gifts.size());
    int total = 0;
    bool overflow = false;
    std::vector<engine::Task<void>> flights;
    for (int i = 0; i < n; ++i) {
        // The first gift flies without a wait. Without a collector there are no intervals at all
        // and the speed stays 1.
        if (i > 0 && collector) {
            const float delay = collector->GetElementToCoinIntervalDelay(i, n);
            if (delay > 0) co_await engine::Delay(delay, engine::Clock::Game, token);
        }
        ElementPrefab* gift = gifts[static_cast<size_t>(i)].get();
        const int id = gift ? gift->id : 0;
        const ExtraElementToCoin value = CalculateExtraElementToCoin(id, total, overflow, config);
        total = value.total;
        overflow = value.isOverflow;
        const float speed = collector ? collector->GetElementToCoinAnimationSpeed(i, n) : 1.0f;
        // The flight carries only the coins that count: a price of 25 with 15 overflow flies as
        // 10, and a gift entirely past the cap as 0.
        if (gift)
            flights.push_back(gift->PlayElementToCoinAnimationAsync(
                value.record.CoinsNumber - value.record.OverflowNumber, speed));
    }
    GiftsTurnToCoinModel result;
    result.CoinsNumber = total;
    const int level = std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false));
    result.MaxNumberReward = config.UserLevelRewardCapFactor * level + config.UserLevelRewardCapAddFactor;
    result.GemsNumber = config.GemsReward;
    result.IsOverflow = overflow;
    if (winDue_) {
        // What the win saved as due is what the panel shows and pays.
        result.CoinsNumber = winDue_->CoinsNumber;
        result.MaxNumberReward = winDue_->MaxNumberReward;
        result.GemsNumber = winDue_->GemsNumber;
        result.IsOverflow = winDue_->IsOverflow;
    }
    engine::Task<void> all = engine::WhenAll(std::move(flights));
    co_await all;
    if (collector) collector->SetCoinCount(total);
    engine::Debug::Log(fmt::format("[GameManager] 剩余礼物转金币完成：礼物{0}个，金币{1}，上限{2}，溢出{3}",
                                   n, total, result.MaxNumberReward, overflow ? "True" : "False"));
    // The callback comes before the collector hides. OpenGiftTurnRewardPanel waits 0.8 seconds as
    // this does, so the panel opens at about the time the collector starts to go.
    if (onComplete) onComplete(result);
    co_await engine::Delay(0.8, engine::Clock::Game, token);
    // Read again from the Ref, since the collector may have been destroyed during the waits.
    if (FinalCoinCollectManager* live = collector.get()) {
        engine::Task<void> hide = live->HideCollector();
        co_await hide;
    }
}

// Drops up to three gifts. From the pool they are the next three ids, which need not match each
// other; otherwise one kind is drawn before the loop, so that all three are alike.
void GameManager::CreateModelUnlimited(bool fromPool, int offset) {
    const auto& models = GameModels::Instance();
    std::shared_ptr<engine::ContentTemplate> drawn;
    if (!fromPool && !models.elementPrefabAssets.empty()) {
        std::uniform_int_distribution<size_t> pick(0, models.elementPrefabAssets.size() - 1);
        drawn = models.elementPrefabAssets[pick(random)];
    }
    for (int i = 0; i < 3; ++i) {
        // The gifts of one call start one unit apart in height: with offset 0 they are 0, 1 and 2
        // above part2.y + GEN_OFFSET_Y. The point is given for the original box and then mapped to
        // the present one.
        const glm::vec3 drop =
            GetBoxSpawnPosition({part2.x, part2.y + static_cast<float>(offset + GEN_OFFSET_Y + i), part2.z});
        std::shared_ptr<engine::ContentTemplate> asset = drawn;
        if (fromPool) {
            // The pool may end within a triple; gifts already dropped stay and the rest are not
            // created.
            if (modelPoolPosition >= static_cast<int>(modelIdPool.size())) {
                engine::Debug::LogWarning(
                    fmt::format("[GameManager] 已生成数量 {0} >= 模型池数量 {1}，无法再生成新的模型",
                                modelPoolPosition, modelIdPool.size()));
                return;
            }
            auto found =
                models.elementPrefabAssetDict.find(modelIdPool[static_cast<size_t>(modelPoolPosition)]);
            if (found == models.elementPrefabAssetDict.end() || !found->second) {
                engine::Debug::LogError(fmt::format("[GameManager] Missing model prefab for refill. id={0}",
                                                    modelIdPool[static_cast<size_t>(modelPoolPosition)]));
                ++modelPoolPosition;  // skip it rather than stall every later refill on it
                continue;
            }
            asset = found->second;
        }
        if (!asset) return;
        // Created without a parent so that the position set next is a world position; HandOver
        // attaches it afterwards and keeps that pose.
        engine::GameObject* gift = asset->Instantiate(nullptr);
        if (!gift) return;
        gift->transform()->SetPosition(drop);
        gift->transform()->SetRotation(glm::quat(1, 0, 0, 0));
        // Not awaited: HandOver moves the pool position before the first wait, so the next turn of
        // the loop reads the following id.
        AddToPoolAsync(gift, true).Forget();
    }
}

// ---- adaptive box ----------------------------------------------------------------------------------------

bool GameManager::IsPositiveFinite(float value) {
    // Refuses NaN, infinities, zero and negative values, so what passes can serve as a divisor or
    // a scale.
    return std::isfinite(value) && value > 0;
}

bool GameManager::IsValidRange(const glm::vec2& range) {
    // Lower and upper limit may be equal: (1, 1) is valid and pins the clamped multiplier to 1.
    return IsPositiveFinite(range.x) && IsPositiveFinite(range.y) && range.x <= range.y;
}

// Gives the axis-aligned box around the transformed one. The centre takes the whole matrix, the
// half-axes use w = 0 and so ignore the translation, and the sum of their absolute parts is the
// new half-size. Half-sizes (2, 1, 1) turned by 90 degrees about z become (1, 2, 1).
engine::Bounds GameManager::TransformBoxBounds(const engine::Bounds& bounds, const glm::mat4& matrix) {
    engine::Bounds out;
    out.center = glm::vec3(matrix * glm::vec4(bounds.center, 1));
    const glm::vec3 x = glm::vec3(matrix * glm::vec4(bounds.extents.x, 0, 0, 0));
    const glm::vec3 y = glm::vec3(matrix * glm::vec4(0, bounds.extents.y, 0, 0));
    const glm::vec3 z = glm::vec3(matrix * glm::vec4(0, 0, bounds.extents.z, 0));
    out.extents = glm::abs(x) + glm::abs(y) + glm::abs(z);
    return out;
}

bool GameManager::TryGetGiftBounds(const engine::GameObject* gift, const engine::GameObject* model,
                                   engine::Bounds& bounds) {
    if (!gift || !model) return false;
    // Each mesh goes through world space into the gift's own frame, so the gift's pose and scale
    // cancel out and only the model's placement beneath it counts.
    const glm::mat4 toGift = gift->transform()->worldToLocalMatrix();
    bool any = false;
    for (engine::MeshFilter* filter : model->GetComponentsInChildren<engine::MeshFilter>(true)) {
        engine::Mesh* mesh = filter->sharedMesh();
        if (!mesh) continue;
        const engine::Bounds part =
            TransformBoxBounds(mesh->bounds(), toGift * filter->transform()->localToWorldMatrix());
        // The first part replaces bounds instead of extending it, or the caller's initial value
        // would be included. Without any mesh, bounds stays untouched and the result is false.
        if (any)
            bounds.Encapsulate(part);
        else
            bounds = part;
        any = true;
    }
    return any;
}

// Measures the clear width between the inner faces of the upper half's walls, in the item root's
// units, the same in which the gift sizes are compared. Returns 0 when a wall or its collider is
// missing, and the caller then leaves the opening out.
float GameManager::GetBoxOpeningInItemSpace() const {
    BoxsControl* upper = Upperbox.get();
    engine::Transform* items = ItemsParent();
    if (!upper || !items) return 0;
    engine::Bounds walls[4];
    const glm::mat4 toItems = items->worldToLocalMatrix();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* wall = upper->Wall(i);
        if (!wall) return 0;
        engine::BoxCollider* collider = nullptr;
        // Takes the first enabled collider of the wall and leaves inactive children out.
        for (engine::BoxCollider* c : wall->GetComponentsInChildren<engine::BoxCollider>(false))
            if (c->enabled()) {
                collider = c;
                break;
            }
        if (!collider) return 0;
        walls[i] = TransformBoxBounds(engine::Bounds(collider->center(), collider->size()),
                                      toItems * collider->transform()->localToWorldMatrix());
    }
    // Indices 2 and 3 are the walls at low and high x, 0 and 1 those at low and high z. Inner
    // faces at -1 and 1 along x and at -0.8 and 0.8 along z give min(2, 1.6) = 1.6, the tighter
    // direction.
    return std::min(walls[3].min().x - walls[2].max().x, walls[1].min().z - walls[0].max().z);
}

void GameManager::InitializeBoxLayout() {
    // May be applied once only: scale and position are changed relative to their present values,
    // so a second run would enlarge the box again.
    if (!adaptiveBoxLayout || boxLayoutApplied) return;
    engine::Camera* camera = Camera ? Camera->GetComponent<engine::Camera>() : nullptr;
    engine::Transform* items = ItemsParent();
    // All checks come before the first change to the box, so every early return leaves the
    // original layout whole and both multipliers as they were. An orthographic camera is refused
    // because moving the box away would not make it look smaller there.
    if (!runtimeBox || !items || !camera || camera->orthographic() || firstCreateModels < 1 ||
        static_cast<int>(modelIdPool.size()) < firstCreateModels || !IsValidRange(boxSizeMultiplierRange) ||
        !IsValidRange(boxDistanceMultiplierRange) || referenceGiftCount < 1 ||
        !IsPositiveFinite(referenceGiftVolume) || !IsPositiveFinite(referenceGiftScale) ||
        !IsPositiveFinite(spawnScale)) {
        engine::Debug::LogWarning("[GameManager] Invalid adaptive box inputs; keeping original layout.");
        return;
    }
    const glm::vec3 itemScale = items->lossyScale();
    // World volume of one cubic unit under the item root: a scale of (2, 2, 2) gives 8. The
    // absolute value covers mirrored scales. The factor is in the gift volume and in the reference
    // below, so it cancels out of the multiplier and matters only for the estimated volume.
    const double a = std::abs(static_cast<double>(itemScale.x) * itemScale.y * itemScale.z);
    const auto& models = GameModels::Instance();
    const auto& details = models.InitialElementDetails();
    double volume = 0;
    float largest = 0;
    boundsCache_.clear();
    // The first ids of the pool are the very ones GenerateInitialModelsAsync creates, so the
    // estimate covers exactly the first filling; gifts from later refills are not counted.
    for (int k = 0; k < firstCreateModels; ++k) {
        const int id = modelIdPool[static_cast<size_t>(k)];
        auto asset = models.elementPrefabAssetDict.find(id);
        auto detail = details.find(id);
        if (asset == models.elementPrefabAssetDict.end() || !asset->second || detail == details.end()) {
            engine::Debug::LogWarning(fmt::format(
                "[GameManager] Missing box estimate data for gift {0}; keeping original layout.", id));
            return;
        }
        const int stage = detail->second.LevelStage;
        // The size depends on kind and level stage, so each such pair is measured once and
        // repeated gifts reuse the result instead of creating another probe.
        auto cached = boundsCache_.find({id, stage});
        if (cached == boundsCache_.end()) {
            // Measured on a copy under a switched-off holder, so nothing of it wakes; gone at once.
            engine::GameObject* holder = engine::GameObject::Create("[GameManager box probe]");
            holder->SetActive(false);
            engine::GameObject* probe = asset->second->Instantiate(holder->transform());
            auto* prefab = probe ? probe->GetComponent<ElementPrefab>() : nullptr;
            if (!prefab) {
                engine::Object::DestroyImmediate(holder);
                engine::Debug::LogWarning(fmt::format(
                    "[GameManager] Missing ElementPrefab for gift {0}; keeping original layout.", id));
                return;
            }
            engine::GameObject* model = prefab->GetModelForLevel(stage);
            // The stage's scale is stored beside the bounds because those are taken in the gift's
            // own frame and do not contain it.
            GiftMeasure measure{engine::Bounds(), prefab->ScaleInGameLevel(stage)};
            const bool measured = model && TryGetGiftBounds(probe, model, measure.bounds);
            engine::Object::DestroyImmediate(holder);
            if (!measured) {
                engine::Debug::LogWarning(fmt::format(
                    "[GameManager] Missing model bounds for gift {0}, level {1}; keeping original layout.",
                    id, stage));
                return;
            }
            cached = boundsCache_.emplace(std::make_pair(id, stage), measure).first;
        }
        const engine::Bounds& bounds = cached->second.bounds;
        const float stageScale = cached->second.stageScale;
        const float kScale = stageScale * spawnScale;
        // Extents are half-sizes, hence the doubling: an extent of 0.5 at a stage scale of 1.2 and
        // a spawn scale of 0.5 gives 0.6.
        const glm::vec3 size = bounds.extents * 2.0f * kScale;
        if (!IsPositiveFinite(size.x) || !IsPositiveFinite(size.y) || !IsPositiveFinite(size.z)) {
            engine::Debug::LogWarning(fmt::format(
                "[GameManager] Invalid model size for gift {0}, level {1}; keeping original layout.", id,
                stage));
            return;
        }
        // Keeps the longest single side of any gift, while the volume adds up over every gift,
        // repeated kinds included.
        largest = std::max({largest, size.x, size.y, size.z});
        volume += static_cast<double>(size.x) * size.y * size.z * a;
    }
    // Leaves a tenth of room around the largest gift, so the opening is wider than its longest
    // side.
    largest *= 1.1f;
    // Edge scale of a reference gift, cubed below to make a volume. The cube root then turns the
    // ratio of volumes into a ratio of lengths: eight times the reference volume gives 2, the same
    // volume gives 1.
    const float r = referenceGiftScale * spawnScale;
    double m =
        std::cbrt(volume / (static_cast<double>(referenceGiftCount) * referenceGiftVolume * r * r * r * a));

    engine::Transform* cameraTransform = camera->transform();
    const glm::vec3 t = items->position() - cameraTransform->position();
    // Distance along the viewing direction. Items nearer than the near plane, or behind the
    // camera, are refused, since stretching t from there would not keep them in view.
    const float depth = glm::dot(t, cameraTransform->forward());
    if (!IsPositiveFinite(static_cast<float>(volume)) || !IsPositiveFinite(static_cast<float>(m)) ||
        depth <= camera->nearClipPlane()) {
        engine::Debug::LogWarning("[GameManager] Invalid adaptive box estimate; keeping original layout.");
        return;
    }
    const float opening = GetBoxOpeningInItemSpace();
    // The box grows by m while the gifts keep their size, so a padded gift of 1.1 before an
    // opening of 0.8 needs at least 1.375. The clamp below still applies and may bring it under
    // that.
    if (IsPositiveFinite(opening)) m = std::max(m, static_cast<double>(largest / opening));

    estimatedInitialGiftVolume = static_cast<float>(volume);
    boxLayoutMultiplier =
        std::clamp(static_cast<float>(m), boxSizeMultiplierRange.x, boxSizeMultiplierRange.y);
    // Follows the size after its clamp and then keeps to its own range: a size of 1.8 with a
    // distance limit of 1.5 gives 1.5.
    boxDistanceMultiplier =
        std::clamp(boxLayoutMultiplier, boxDistanceMultiplierRange.x, boxDistanceMultiplierRange.y);
    // Has to be taken before scale and position change: GetBoxSpawnPosition needs the frame the
    // spawn points were given in.
    originalBoxWorldToLocal = runtimeBox->worldToLocalMatrix();
    // The box is enlarged and the item root shrunk by the same factor. At 1.5 the walls stand 1.5
    // times as far apart while the gifts under the root keep their world size.
    runtimeBox->SetLocalScale(runtimeBox->localScale() * boxLayoutMultiplier);
    items->SetLocalScale(items->localScale() / boxLayoutMultiplier);
    // The goal lies on the line from the camera through the old item position, so the items stay
    // at the same place on the screen, only further off or nearer. Their position is read again
    // here because scaling the box may have moved them.
    const glm::vec3 goal = cameraTransform->position() + t * boxDistanceMultiplier;
    runtimeBox->SetPosition(runtimeBox->position() + (goal - items->position()));
    boxLayoutApplied = true;
    // Brings the colliders in line with the new transforms at once, before the first gifts are
    // created and handed over.
    engine::Physics::SyncTransforms();
    engine::Debug::Log(fmt::format("[GameManager] Adaptive box: gifts={0}, volume={1:.3f}, ",
                                   firstCreateModels, estimatedInitialGiftVolume) +
                       fmt::format("sizeMultiplier={0:.3f}, distanceMultiplier={1:.3f}", boxLayoutMultiplier,
                                   boxDistanceMultiplier));
}

glm::vec3 GameManager::GetBoxSpawnPosition(const glm::vec3& originalWorldPosition) const {
    // Without an applied layout the point is returned as it is. Otherwise it goes into the box's
    // original frame and out through the present one, which keeps its place relative to the box:
    // with a box doubled about its origin, a point 3 above that origin ends up 6 above it.
    if (!boxLayoutApplied || !runtimeBox) return originalWorldPosition;
    const glm::vec3 local = glm::vec3(originalBoxWorldToLocal * glm::vec4(originalWorldPosition, 1));
    return runtimeBox->TransformPoint(local);
}

}  // namespace game
