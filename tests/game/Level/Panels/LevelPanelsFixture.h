// The level scene with its panels, for the tests of the level's end, pause and tool screens: the
// built-in content and a level of the tutorial pack run to Ready; helpers open a screen, set the
// player's coins, energy and privileges, answer a rewarded advert and read what was published.
#pragma once

#include "tests/support/level/LevelHarness.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/Object.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/QvbPublisher.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "platform/analytics/AnalyticsService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/json/DateTime.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace level_panels_testing {

class LevelPanelsTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        game::LocaleManager::Reset();
        game::LocaleManager::Initialize();
        game::LocaleManager::Setup();
        game::LocaleManager::ChangeLocale("en");
        game::InterstitialAdManager::ResetForTests();
        game::RewardedAdManager::ResetForTests();
        platform::AnalyticsService::Reset();
        game::EventManager::OnPauseClock.Subscribe(onPause_);
        game::EventManager::OnResumeClock.Subscribe(onResume_);
    }
    void TearDown() override {
        game::EventManager::OnPauseClock.Unsubscribe(onPause_);
        game::EventManager::OnResumeClock.Unsubscribe(onResume_);
        game::InterstitialAdManager::ResetForTests();
        game::RewardedAdManager::ResetForTests();
        LevelTest::TearDown();
    }
    using JsonEdit = std::function<void(nlohmann::json&)>;
    // The level of `pack` at Ready, with the sale items and the advert rules loaded; `editCommon`
    // changes the built-in common configuration first (as a cached copy).
    void Start(const std::string& pack = "Guide", const JsonEdit& editCommon = {}) {
        if (editCommon) {
            std::ifstream in(engine::Resources::ContentDir() / "Json/GameCommonConfig/0.json");
            nlohmann::json common = nlohmann::json::parse(in);
            editCommon(common);
            engine::Storage::Prefs().SetString(game::AppConfig::Data().GameCommonConfig.StorageKey(),
                                               common.dump());
        }
        testing_support::LevelOptions options = levelOptions_;
        options.pack = pack;
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), game::InitialGameLoadState::Ready);
        LoadConfig(game::AppConfig::Data().CurrencyItemsConfig);
        LoadConfig(game::AppConfig::Data().AdConfig);
        Step(30);
        pausesSeen_ = resumesSeen_ = 0;
    }
  public:
    // A player the imposed adverts are for: the configuration complete and level 5 (from level 4 on).
    static void AdvertEligiblePlayer() {
        game::AppConfig::Manager().MarkReadyForTesting();
        ASSERT_TRUE(game::UserLevelController::GrowExp(800, {}));
    }

  protected:
    template <class Loader>
    static void LoadConfig(Loader& loader, const std::string& json = "") {
        if (!json.empty()) engine::Storage::Prefs().SetString(loader.StorageKey(), json);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }

    static game::Pages& Layers() { return *game::Pages::Instance(); }
    static game::GamePanel& Hud() { return *game::GamePanel::Instance(); }
    static bool Shown(game::LAYERS lay) { return Layers().IsLayerActive(lay); }
    template <class T>
    static T* Screen(game::LAYERS lay) {
        engine::Transform* screen = Layers().transform()->Find(std::string(game::LayerName(lay)));
        return screen ? screen->gameObject()->GetComponent<T>() : nullptr;
    }
    // Opens a screen as the game does and lets its transition run.
    void Open(game::LAYERS lay) {
        Layers().Open(lay);
        Step(2);
    }
    static void Click(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->onClick().Invoke();
    }

    // Taps gifts of distinct kinds (two at most of each, so none is eliminated) until the dock holds
    // `count`; answers what it holds.
    int FillDock(int count) {
        game::Inventory* dock = game::Inventory::Existing();
        if (!dock) return 0;
        std::map<int, int> taken;
        for (game::ElementPrefab* gift : Gifts()) {
            if (dock->OccupiedCount() >= count) break;
            engine::GameObject* model = gift->activeModel.get();
            auto* picking = model ? model->GetComponent<game::Object>() : nullptr;
            if (!picking || !picking->canClick || !model->activeInHierarchy() || taken[gift->id] >= 2)
                continue;
            ++taken[gift->id];
            TapGift(gift);
            Step(4);
        }
        StepSeconds(1.0);
        return dock->OccupiedCount();
    }

    // Click records of that button sent to analytics so far.
    static int Clicks(const std::string& button) {
        int n = 0;
        for (const auto& e : platform::AnalyticsService::TrackedEvents())
            if (e.name == "ClickPMD" && e.properties.count("btn_name") &&
                e.properties.at("btn_name") == button)
                ++n;
        return n;
    }
    // The texts of the toasts on screen.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        if (game::ToastsManager* toasts = game::ToastsManager::Existing())
            for (engine::Text* text : toasts->gameObject()->GetComponentsInChildren<engine::Text>(false))
                if (!text->text().empty()) texts.push_back(text->text());
        return texts;
    }
    static bool Toasted(const std::string& text) {
        const auto all = Toasts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    static int Tracked(const std::string& name) {
        int n = 0;
        for (const auto& e : platform::AnalyticsService::TrackedEvents()) n += e.name == name;
        return n;
    }

    static void SetCoins(int coins) {
        const int now = game::UserAssetsController::GetUserAssetsCurrencyDatas(game::CURRENCY::COIN);
        if (coins > now)
            game::UserAssetsController::AddUserAssetsCurrencyDatas(game::CURRENCY::COIN, coins - now,
                                                                   game::GetRewardWay::NONE);
        else if (coins < now)
            game::UserAssetsController::UseUserAssetsCurrencyDatas(game::CURRENCY::COIN, now - coins,
                                                                   game::UseRewardWay::NONE);
    }
    static void SetEnergy(int energy) {
        const int now = game::UserAssetsController::GetUserAssetsEnergyDatas();
        if (energy > now)
            game::UserAssetsController::AddUserAssetsEnergyDatas(energy - now, game::GetRewardWay::NONE);
        else if (energy < now)
            game::UserAssetsController::UseUserAssetsEnergyDatas(now - energy);
    }
    static void GrantPrivilege(const std::string& id) {
        game::UserAssetsController::AddUserAssetsPrivilegeDatas(id, game::Utils::ServerDateTime().AddDays(30),
                                                                game::ServiceType::VIP);
    }
    // Rewarded adverts answer with `status` at once.
    void AnswerAdverts(game::AdStatus status) {
        game::RewardedAdManager::SetShowHookForTests(
            [this, status](game::RewardedAdManager::AdResultCallback cb) {
                ++advertsAsked_;
                cb(status, "test", status == game::AdStatus::Completed ? 1.0 : 0.0);
            });
    }

    // Eight kinds of six gifts in 48, for the levels whose dock must fill without a match.
    void UseEightKinds() {
        levelOptions_.totalModels = 48;
        levelOptions_.giftExp = 10;
        levelOptions_.gifts.clear();
        for (int id = 1001; id <= 1008; ++id) levelOptions_.gifts.emplace_back(id, 6);
    }

    testing_support::LevelOptions levelOptions_;
    int pausesSeen_ = 0, resumesSeen_ = 0, advertsAsked_ = 0;
    std::function<void()> pauseFn_ = [this] { ++pausesSeen_; };
    std::function<void()> resumeFn_ = [this] { ++resumesSeen_; };
    engine::Delegate<void()> onPause_{pauseFn_};
    engine::Delegate<void()> onResume_{resumeFn_};
};

}  // namespace level_panels_testing
