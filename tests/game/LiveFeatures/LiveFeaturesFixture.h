// A fresh runtime for the sign-in, task and free-chest tests: the asset store, the action log (every
// announced action recorded as the game records it), the three files loaded from given texts, the
// clocks set by hand, and a home scene built as the game builds it for the tests that open the screens
// from their icons.
#pragma once

#include "tests/game/Economy/EconomyFixture.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Core/UnsavedRecords.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/LiveFeatures/SignInManager.h"
#include "game/LiveFeatures/TaskManager.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/LiveFeatures/UserLocalChestDataManager.h"
#include "game/LiveFeatures/UserSignInManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Store/RewardedAdManager.h"
#include "game/Gifts/FunctionController.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>

namespace live_testing {

using engine::DateTime;
using engine::DateTimeKind;

inline std::string RewardJson(int type, const std::string& value, const std::string& key) {
    return R"({"Type":)" + std::to_string(type) + R"(,"Value":")" + value + R"(","Key":")" + key +
           R"(","ImageKey":")" + key + R"("})";
}

// Seven coin days (10, 20, ... 70) and a bonus of 20 gems.
inline std::string SignInFile(const std::string& bonus = RewardJson(1, "20", "GEM")) {
    std::string days;
    for (int d = 1; d <= 7; ++d) days += (d > 1 ? "," : "") + RewardJson(1, std::to_string(10 * d), "COIN");
    return R"({"signInConfig":{"active":true,"signInReward":[)" + days + R"(],"earnedReward7":)" + bonus +
           "}}";
}

inline std::string Task(const char* id, const char* desc, int target, int type, int way,
                        const std::string& reward = RewardJson(1, "20", "COIN")) {
    return std::string(R"({"Id":")") + id + R"(","Name":")" + id + R"(","Desc":")" + desc +
           R"(","TargetProgress":)" + std::to_string(target) + R"(,"Type":)" + std::to_string(type) +
           R"(,"StatsWay":)" + std::to_string(way) + R"(,"Reward":)" + reward + "}";
}

// A daily login (D1), a daily elimination (D2), a weekly login on 3 days (W1), 30 minutes this week
// (W2), the player level reached (L1) and ten upgrades for ever (A1).
inline std::string TaskFile() {
    return R"({"tasksConfig":[)" + Task("D1", "Task.Login", 1, 0, 3) + "," +
           Task("D2", "Task.Eliminate", 300, 10, 3) + "," + Task("W1", "Task.LoginDays", 3, 0, 4) + "," +
           Task("W2", "Task.OnlineTime.Mins", 30, 3, 4, RewardJson(1, "5", "GEM")) + "," +
           Task("L1", "Task.Level", 5, 24, 0) + "," + Task("A1", "Task.UpgradeElement", 10, 26, 2) + "]}";
}

inline std::string Chest(int id, bool free, const std::string& reward) {
    return R"({"id":)" + std::to_string(id) + R"(,"num":1,"isFree":)" + (free ? "true" : "false") +
           R"(,"reward":)" + reward + "}";
}

// A free chest of 30 coins, then two advert chests (ids 2 and 4: a gap after 2).
inline std::string ChestFile() {
    return R"({"Config":{"ChestDataList":[)" + Chest(1, true, RewardJson(1, "30", "COIN")) + "," +
           Chest(2, false, RewardJson(2, "1", "GO1")) + "," + Chest(4, false, RewardJson(1, "5", "GEM")) +
           "]}}";
}

inline std::string Feature(const char* function) {
    return std::string(R"({"Function":")") + function + R"(","FunctionName":")" + function +
           R"(","IsOpen":true,"IsShow":true,"UnlockId":0,"LangKey":"Function.)" + function +
           R"(","ComingSoon":false})";
}

inline std::string CommonFile() {
    return R"({"unlockConfig":[{"Id":0,"Type":0}],"functionConfig":[)" + Feature("SignInIcon") + "," +
           Feature("TaskIcon") + "," + Feature("DailyBoxIcon") + "]}";
}

class LiveFeaturesTest : public economy_testing::EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        SetTimeZone("UTC0");
        ForgetLive();
        game::LocaleManager::Reset();
        game::LocaleManager::Initialize();
        game::LocaleManager::Setup();
        game::LocaleManager::ChangeLocale("en");
        SetNow(DateTime(2030, 3, 4, 10, 0, 0, DateTimeKind::Utc));  // a Monday
        LoadCommonConfig(CommonFile());
        game::UserAssetsController::Init();
        RecordActions();
        Load(game::AppConfig::Data().TaskConfig, TaskFile());
        Load(game::AppConfig::Data().freeChestConfig, ChestFile());
        Load(game::AppConfig::Data().SignInConfig, SignInFile());
        game::ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    void TearDown() override {
        game::PagesServices::Reset();
        ForgetLive();
        SetTimeZone(nullptr);
        EconomyTest::TearDown();
    }
    static void ForgetLive() {
        game::UserActionsManager::Instance().ResetForTests();
        game::UserSignInManager::Instance().ResetForTests();
        game::SignInManager::Instance().ResetForTests();
        game::TaskManager::Instance().Reset();
        game::UserLocalChestDataManager::userChestData.reset();
        game::HongdianManager::Instance().RemoveAllListeners();
        game::RewardedAdManager::ResetForTests();
        game::FunctionController::Reset();
        game::OnboardingController::Reset();
    }
    static void SetTimeZone(const char* tz) {
        if (tz)
            ::setenv("TZ", tz, 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Both clocks at this UTC time (the server clock as the last response set it).
    static void SetNow(DateTime utc) {
        engine::DeviceClock::SetUtcNow(utc);
        game::Utils::SetServerDateTime(utc);
    }
    // Every announced action goes into the log, as the game's notifier records it.
    static void RecordActions() {
        game::EventManager::OnUserActionsEvent.Clear();
        game::EventManager::OnUserActionsEvent.Subscribe([](game::UserActionsType type, engine::Decimal count,
                                                            std::string key, std::string keyValue,
                                                            bool unlock) {
            game::UserActionsController::AddUserActionsConfig(type, count, std::move(key),
                                                              std::move(keyValue), unlock);
        });
    }
    // The file as the boot loads it; a loader loaded before (the process keeps its loaders) takes
    // the new record in place, and the sign-in's round check runs as its loading step would.
    template <class Loader>
    static void Load(Loader& loader, const std::string& text) {
        if (!loader.IsInitialized()) {
            engine::Storage::Prefs().SetString(loader.StorageKey(), text);
            auto task = loader.InitializeAsync(std::nullopt);
            ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
            task.Result();
            return;
        }
        using Record = typename std::remove_reference_t<decltype(*loader.Data())>;
        struct Access : Loader {
            static auto Member() { return &Access::_configurationData; }
        };
        auto parsed = game::Utils::ParseAs1<Record>(text);
        ASSERT_TRUE(parsed);
        loader.*(Access::Member()) = std::make_shared<Record>(*parsed);
        if constexpr (std::is_same_v<Loader, game::SignInConfigurationLoader>)
            (void)game::SignInController::CheckAndResetForNewRound();
    }
    static void Log(game::UserActionsType type, int count = 1, std::string key = "") {
        game::UserActionsController::AddUserActionsConfig(type, count, std::move(key), "", false);
    }
    static int Coins() {
        return game::UserAssetsController::GetUserAssetsCurrencyDatas(game::CURRENCY::COIN);
    }
    static int Gems() { return game::UserAssetsController::GetUserAssetsCurrencyDatas(game::CURRENCY::GEM); }
    // A new process on the same folder: every record read again.
    static void NextStart() {
        Restart();
        ForgetLive();
        RecordActions();
    }

    // ---- the home ----------------------------------------------------------------------------------

    void BuildHome() {
        game::PagesServices::Reset();
        game::InstallHomeServices();
        // The last home is gone first, so that its scene managers do not outlive the new ones' start.
        engine::SceneManager::RegisterScene("Between", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Between");
        StepFrames(1);
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = game::BuildHomeShell(canvas->transform());
            pages_ = game::BuildPagesRoot(canvas->transform());
            game::BuildScreenCards(pages_);
            game::BuildToastLayer(canvas->transform());
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
    }
    engine::GameObject* Screen(const char* name) { return pages_->transform()->Find(name)->gameObject(); }
    engine::Transform* Find(const std::string& path) { return pages_->transform()->Find(path); }
    // The home icon of the feature, as the player taps it.
    void TapHomeIcon(const char* name);
    // The screen's close button, as the player taps it; answers whether the home shows again.
    bool CloseBack(const char* screen);

    // The texts of the toasts on screen, oldest first.
    std::vector<std::string> Toasts() const;

    game::HomeShellParts parts_;
    game::Pages* pages_ = nullptr;
};

}  // namespace live_testing
