/*
 * Runs the real game director in a headless runtime. SetUp clears state left in singletons and
 * statics and brings up the content; StartLevel loads the configuration, plants the test's level
 * table, gifts and startup sources, and then enters the home or the level. The other helpers step
 * frames, send taps and read the result. The order inside StartLevel matters, because the planted
 * values must be in place before the scene creates the director. What outlives a test is cleared
 * both before and after it.
 */
#include "tests/support/level/LevelHarness.h"

#include "tests/support/level/ChapterPackagesBoot.h"

#include "game/Boot/HotUpdateManager.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Core/ContentLoaders.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/GameLevelManager.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UserLevelManager.h"
#include "game/Home/HomeShell.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/ImagePackInStoreManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackManager.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Gifts/GiftAddressableManager.h"
#include "game/Level/Director/LevelContent.h"
#include "game/Level/Director/LevelEntry.h"
#include "game/Level/Gifts/Object.h"
#include "game/LocalRes/LocalResManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Store/AdsRuleManager.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/content/ContentSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace testing_support {

namespace {

// These singletons and statics live as long as the process, so whatever one test leaves in them
// would reach the next. Passing nullptr and an empty set of sources also drops the callbacks a
// test injected, which may refer to objects of that test. A new static cache or test hook used by
// a level needs its reset here.
void Forget() {
    using namespace game;
    GameCommonController::ResetForTests();
    ElementController::ResetForTests();
    GameLevelManager::Instance().ResetForTests();
    ImagePackGameManager::Instance().ResetForTests();
    UserImagePackGameManager::Instance().ResetCacheForTests();
    ImagePackInStoreManager::Instance().ResetForTests();
    UserImagePackManager::Instance().ResetForTests();
    PlayerGameDataManager::ResetCacheForTests();
    LocalUserLevelManager::Instance().ResetForTests();
    UserLevelManager::Instance().ResetForTests();
    LocalResManager::Instance().AllCaches.clear();
    GameModels& models = GameModels::Instance();
    models.gameElementModels.clear();
    models.elementPrefabAssets.clear();
    models.elementPrefabAssetDict.clear();
    GameModels::SetGiftSetSourceForTests(nullptr);
    game::GameManager::SetStartupSourcesForTests({});
    Cache::ResetForTests();
    AdsRuleManager::ResetForTests();
    OnboardingController::Reset();
    OnboardingRunner::Reset();
    GameplayPause::Reset();
    EventManager::timeout = false;
    EventManager::ClearClockPauses();
}

// A given JSON text goes into the preferences under the loader's own key before the
// initialization, which is how a test's table takes the place of the built-in one. Empty text
// leaves the preferences as they are. A failed ASSERT ends only this helper, not the calling test.
template <class Loader>
void Load(Loader& loader, const std::string& json = "") {
    if (!json.empty()) engine::Storage::Prefs().SetString(loader.StorageKey(), json);
    auto task = loader.InitializeAsync(std::nullopt);
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
    task.Result();
}

// The home as far as a failed level start needs it: a canvas with the toast column.
void BuildHomeStandIn() {
    engine::UIFactory::EnsureEventSystem();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
    game::BuildToastLayer(canvas->transform());
}

}  // namespace

void LevelTest::SetUp() {
    RuntimeTest::SetUp();
    Forget();
    game::HotUpdateManager::Reset();
    // Content may still be up from earlier, so it is shut down before being initialized with a
    // cache folder inside this test's own data folder. That way no cached content passes between
    // tests.
    engine::ContentSystem::Shutdown();
    engine::ContentSettings settings;
    settings.cacheFolder = dataDir_.Subdir("content-cache");
    engine::ContentSystem::Initialize(settings);
    game::ContentLoaders::RegisterDefaults();
    game::LevelContent::Install();
    game::GameScene::Register();
    // The level's settings panel, which the home makes.
    game::InstallHomeScenes();
    engine::SceneManager::RegisterScene("MainScene", [](engine::Scene&) { BuildHomeStandIn(); });
}

// The chapter packages go first because waiting for their background work pumps the runtime, which
// the base TearDown ends. Automatic simulation and the acceleration are global settings that
// StartLevel or a test may have changed. Content is shut down last, after the scenes have released
// it.
void LevelTest::TearDown() {
    ForgetChapterPackages();
    engine::Physics::SetAutoSimulation(true);
    engine::Input::ClearAcceleration();
    RuntimeTest::TearDown();  // the scenes go first, giving their content back
    Forget();
    game::HotUpdateManager::Reset();
    engine::ContentSystem::Shutdown();
}

// Each ASSERT here returns early, which leaves the level unstarted, so a test should not go on to
// step or tap after a fatal failure.
void LevelTest::StartLevel(const LevelOptions& options) {
    using namespace game;
    options_ = options;
    ConfigurationDataStore& config = AppConfig::Data();
    Load(config.GameCommonConfig);
    Load(config.ElementConfig);
    Load(config.ChapterPackagesConfig);
    Load(config.ImagePackGameConfig);
    // This builds its packages from ChapterPackagesConfig, so it must follow that load.
    BootChapterPackages({options.pack});
    if (options.totalModels) {
        const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(options.pack);
        // The pack may be missing from the configuration only if the test names the main level
        // itself. The next line relies on this when it reads pack.
        ASSERT_TRUE(pack || options.tableMainLevel) << options.pack;
        const int mainLevel = options.tableMainLevel ? *options.tableMainLevel : pack->LevelConfigId;
        // Writes a table with one main level holding one sub-level. With totalModels 6 and two
        // entries in gifts, the sub-level gets totalModels 6 and modelTypes 2; without gifts,
        // modelTypes is 1 rather than 0. Doubled braces are how fmt writes a literal brace.
        Load(config.LevelConfig,
             fmt::format(
                 R"({{"unLimited":{{"isLimit":true,"clearNum":{},"createNum":{},"isRandomCreate":false}},
                 "gameLevel":[{{"mainLevelId":{},"sort":1,"isActive":true,
                 "subLevel":[{{"levelId":1,"totalModels":{},"modelTypes":{}}}]}}]}})",
                 options.clearNum, options.createNum, mainLevel, *options.totalModels,
                 std::max<size_t>(1, options.gifts.size())));
    } else {
        Load(config.LevelConfig);
    }

    if (!options.gifts.empty()) {
        // The source ignores the name it is asked for and answers with the test's gifts: the pair
        // (3, 4) becomes one model with id 3 and count 4. The list is captured by value, so it
        // outlives the caller's options. Fresh models are built on each call, so counts changed
        // during one run do not leak into the next answer.
        GameModels::SetGiftSetSourceForTests(
            [gifts = options.gifts, exp = options.giftExp](const std::string&) {
                ElementController::GameElements set;
                for (const auto& [id, count] : gifts) {
                    auto kind = std::make_shared<GameElementModel>();
                    kind->UserElementData.Id = id;
                    kind->Count = count;
                    kind->SingleExp = kind->BaseSingleExp = exp;
                    kind->FavoriteMultiplier = 1;
                    set.push_back(kind);
                }
                return std::optional<ElementController::GameElements>(set);
            });
    }

    GiftAddressableManager* catalogue = GiftAddressableManager::Instance();
    HotUpdateManager::MarkSucceeded();
    // The level needs the gift catalogue, so loading is awaited here instead of racing with the
    // director's start.
    ASSERT_TRUE(engine::Runtime::PumpUntil([catalogue] { return catalogue->IsLoaded(); }, 5.0));

    GameManager::StartupSources sources;
    if (options.stopwatchStepMs > 0) {
        // The time is held by a shared pointer so that copies of the function advance one common
        // clock. With a step of 5 the readings are 5, 10, 15 and so on, which makes anything
        // measured by this stopwatch depend on the number of readings and not on the speed of the
        // machine.
        auto now = std::make_shared<double>(0);
        const double step = options.stopwatchStepMs;
        sources.stopwatchMilliseconds = [now, step] { return *now += step; };
    }
    sources.seed = options.seed;
    sources.beforeGeneration = options.beforeGeneration;
    sources.onCreated = options.onCreated;
    // Must come before any scene is loaded below, since the director picks these up as it starts.
    GameManager::SetStartupSourcesForTests(sources);
    engine::Physics::SetAutoSimulation(options.physics);

    // SelectPack has to succeed, so a pack that does not exist can only be tested through the
    // other branch, which sets the current id without that check.
    if (options.selectPack)
        ASSERT_TRUE(LevelEntry::SelectPack(options.pack));
    else
        Cache::UpdateCacheCurrent_ImagePackGameId(options.pack);
    // This is tested first and returns, so atHome wins over throughLoadingScene and
    // afterSceneLoading.
    if (options.atHome) {
        engine::Task<void> home =
            engine::SceneManager::LoadSceneAsync("MainScene", engine::LoadSceneMode::Single);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return home.IsCompleted(); }, 5.0));
        home.Result();
        return;
    }
    // Neither the mode nor the start of the initial load is set here; both are left to the game's
    // own way in.
    if (options.throughLoadingScene) {
        engine::Task<void> enter =
            options.blackHole ? LevelEntry::EnterChallengeAsync() : LevelEntry::EnterAsync();
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return enter.IsCompleted(); }, 5.0));
        enter.Result();
        return;
    }
    // The level scene alone, as the loading screen leaves it (its own tests run the loading screen).
    if (options.afterSceneLoading) {
        // The mode and the loading state are set before the scene exists, so the director finds
        // them at its start. RunToEnd also depends on it, as it stops at once on any state other
        // than Loading.
        Cache::Game_cache::mode = options.blackHole ? Gamemode::BlackHolemode : Gamemode::Classicmode;
        EventManager::BeginInitialGameLoad();
        engine::Task<void> enter =
            engine::SceneManager::LoadSceneAsync(GameScene::Name, engine::LoadSceneMode::Single);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return enter.IsCompleted(); }, 5.0));
        enter.Result();
        EventManager::AfterSceneLoading();
    } else {
        Cache::Game_cache::mode = options.blackHole ? Gamemode::BlackHolemode : Gamemode::Classicmode;
        EventManager::BeginInitialGameLoad();
        // Nothing is awaited and no notice is raised in this branch; the test steps the frames
        // itself.
        engine::SceneManager::LoadScene(GameScene::Name, engine::LoadSceneMode::Single);
    }
}

// The state is checked before each step, so a load that has already settled costs only the two
// closing frames. The default of 600 frames is 10 seconds of game time. If they run out, the
// answer is still Loading, so callers should compare it with the state they expect.
game::InitialGameLoadState LevelTest::RunToEnd(int maxFrames) {
    for (int f = 0; f < maxFrames; ++f) {
        if (game::EventManager::CurrentInitialGameLoadState() != game::InitialGameLoadState::Loading) break;
        engine::Runtime::Step(1.0f / 60.0f);
    }
    // The failure path ends in the home scene, loaded at the end of a frame.
    Step(2);
    return game::EventManager::CurrentInitialGameLoadState();
}

void LevelTest::Step(int frames) {
    for (int f = 0; f < frames; ++f) engine::Runtime::Step(1.0f / 60.0f);
}

// Searched afresh at each call, because a scene change replaces the director. The answer is null
// while there is none.
game::GameManager* LevelTest::Director() const {
    return engine::GameObject::FindObjectOfType<game::GameManager>(true);
}

// Empty when there is no director or no item root yet. The pointers are not owned and end with
// their gifts, so fetch the list again after stepping frames.
std::vector<game::ElementPrefab*> LevelTest::Gifts() const {
    std::vector<game::ElementPrefab*> gifts;
    game::GameManager* director = Director();
    engine::Transform* items = director ? director->ItemsParent() : nullptr;
    if (!items) return gifts;
    for (int c = 0; c < items->childCount(); ++c)
        if (auto* gift = items->GetChild(c)->GetComponent<game::ElementPrefab>()) gifts.push_back(gift);
    return gifts;
}

// activeInHierarchy also rules out a model hidden by one of its parents. A gift without a model or
// without a picking component is not counted.
int LevelTest::ClickableGiftCount() const {
    int clickable = 0;
    for (game::ElementPrefab* gift : Gifts())
        if (engine::GameObject* model = gift->activeModel.get(); model && model->activeInHierarchy())
            if (auto* picking = model->GetComponent<game::Object>(); picking && picking->canClick)
                ++clickable;
    return clickable;
}

// Raises the event directly, past the touch input, the ray and the canClick flag, so even a gift
// that a player could not pick gets its tap. A null gift or one without a picking component fails
// the test.
void LevelTest::TapGift(game::ElementPrefab* gift) {
    engine::GameObject* model = gift ? gift->activeModel.get() : nullptr;
    auto* picking = model ? model->GetComponent<game::Object>() : nullptr;
    ASSERT_NE(picking, nullptr);
    game::EventManager::ObjectClicked(picking);
}

game::ElementPrefab* LevelTest::TouchAtGift(game::ElementPrefab* gift) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !gift) return nullptr;
    // Projected once, before the first frame, so the touch stays at this point even if the gift
    // moves under running physics.
    const glm::vec3 screen = camera->WorldToScreenPoint(gift->transform()->position());
    engine::Input::SetTouch(0, {screen.x, screen.y}, true);
    Step();
    engine::Input::SetTouch(0, {screen.x, screen.y}, false);
    Step();
    // Over the layers a tap picks from, as the game's picking casts (the front pane is not among them).
    std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(
        camera->ScreenPointToRay({screen.x, screen.y}), std::numeric_limits<float>::infinity(),
        engine::LayerMask::GetMask({"Dynamic", "Stationary"}));
    if (!hit || !hit->collider) return nullptr;
    // The collider may sit on a child of the gift, hence the search through the parents.
    return hit->collider->GetComponentInParent<game::ElementPrefab>(true);
}

void LevelTest::SetAcceleration(glm::vec3 g) {
    // The value stays in force over the following frames until it is set again or TearDown clears
    // it.
    engine::Input::SetAcceleration(g);
}

std::string LevelTest::ActiveSceneName() const {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
}

bool LevelTest::LogHas(const std::string& text) const {
    return LogCount(text) > 0;
}

int LevelTest::LogCount(const std::string& text) const {
    return log_->Count(text);
}

int LevelTest::ErrorCount() const {
    int n = 0;
    // Relies on the log levels being ordered by severity, so anything graver than Error counts
    // too.
    for (const engine::LogRecord& record : log_->Records())
        if (record.level >= engine::LogLevel::Error) ++n;
    return n;
}

}  // namespace testing_support
