// A business event of seven days over the live features' runtime: each day a login, a won level and
// three eliminations (10 coins, 20 coins, 5 gems) and a stage task over them (50 coins), a grand
// reward of 30 gems over the completed days; an entry "EN" offering the roles R1 and R2, both leading
// to the event "EV". The server clock starts on D (a Monday, 10:00 UTC) and moves by whole days.
#pragma once

#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/Gifts/ElementController.h"
#include "game/Gifts/UserElementManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/UserBizEventManager.h"

#include "engine/storage/SaveGameStore.h"
#include "engine/storage/Storage.h"

#include <memory>
#include <string>

namespace live_testing {

class BizEventTest : public LiveFeaturesTest {
  protected:
    void SetUp() override {
        LiveFeaturesTest::SetUp();
        game::BizEventController::Reset();
    }
    void TearDown() override {
        game::BizEventController::Reset();
        LiveFeaturesTest::TearDown();
    }

    static DateTime D(int days) { return DateTime(2030, 3, 4, 10, 0, 0, DateTimeKind::Utc).AddDays(days); }

    static game::Reward Prize(game::PrizeType type, const std::string& key, const std::string& value) {
        game::Reward r;
        r.Type = type;
        r.Key = key;
        r.Value = value;
        r.ImageKey = key;
        return r;
    }
    static game::LevelRewardModel Task(int id, const char* kind, int value, game::Reward reward) {
        game::LevelRewardModel task;
        task.rewardId = id;
        task.reward = std::move(reward);
        task.unlockConfig.Id = 9000 + id;
        task.unlockConfig.Type = game::UnlockType::USER_STATISTICS_DATA;
        task.unlockConfig.Key = kind;
        task.unlockConfig.Value = value;
        return task;
    }
    // The event, loaded as its content manager would load it.
    std::shared_ptr<game::BizEventSO> Event(int stageValue = 0, int grandValue = 0, int durationDays = 7) {
        auto event = std::make_shared<game::BizEventSO>();
        event->id = "EV";
        event->version = "v1";
        event->durationDays = durationDays;
        event->eventTitle = "BizEvent.EV.Title";
        event->dialogueId = "D_EV";
        for (int d = 0; d < 7; ++d) {
            game::DayRewardGroupModel day;
            day.sort = d;
            day.levelRewards.push_back(Task(1, "Login", 1, Prize(game::PrizeType::CURRENCY, "COIN", "10")));
            day.levelRewards.push_back(
                Task(2, "PassLevel", 1, Prize(game::PrizeType::CURRENCY, "COIN", "20")));
            day.levelRewards.push_back(Task(3, "Eliminate", 3, Prize(game::PrizeType::CURRENCY, "GEM", "5")));
            game::LevelRewardModel stage =
                Task(4, "", stageValue, Prize(game::PrizeType::CURRENCY, "COIN", "50"));
            stage.unlockConfig.Type = game::UnlockType::CompleteStageTask;
            stage.isShow = true;
            stage.isGrandFinal = true;
            day.levelRewards.push_back(stage);
            event->dayRewardGroups.push_back(day);
        }
        event->isGrandFinalReward = true;
        event->grandFinalReward = Task(100, "", grandValue, Prize(game::PrizeType::CURRENCY, "GEM", "30"));
        event->grandFinalReward.unlockConfig.Type = game::UnlockType::CompleteStageTask;
        event_ = event;
        game::BizEventController::SetLoadedEventConfigs({event});
        return event;
    }
    std::shared_ptr<game::BizEventEnterSO> Entry() {
        auto entry = std::make_shared<game::BizEventEnterSO>();
        entry->id = "EN";
        entry->version = "v1";
        entry->durationDays = 14;
        for (const char* role : {"R1", "R2"}) {
            game::BizEventEnterRolesConfig config;
            config.id = role;
            config.BizEventId = "EV";
            entry->roles.push_back(config);
        }
        entry_ = entry;
        game::BizEventController::SetLoadedEnterConfigs({entry});
        return entry;
    }
    // The entry seen and R1 chosen: the event's record is built.
    void Choose() {
        if (!entry_) Entry();
        if (!event_) Event();
        (void)game::BizEventController::ToWhere(*entry_);
        game::BizEventController::AddUserBizEventEnterSelectedId("EN", "R1", "EV", {});
        ASSERT_NE(game::BizEventController::GetUserBizEventData("EV"), nullptr);
    }
    // The roles R1 and R2 in the catalogue (behind a rule no one meets), so that choosing one gives it.
    static void KnowRoles() {
        Load(game::AppConfig::Data().ImagePackGameConfig,
             R"({"imagePackGame":[],"roleOrTheme":[{"Id":"R1","UnlockId":999},{"Id":"R2","UnlockId":999}]})");
        game::ImagePackGameManager::Instance().ResetForTests();
        game::UserImagePackGameManager::Instance().ResetCacheForTests();
    }
    static bool OwnsRole(const char* id) {
        return game::ImagePackGameController::GetUserRoleOrTheme(id) != nullptr;
    }
    static void Evaluate() { game::BizEventController::CalculateTargetReward(); }
    // The three tasks of a day done now.
    static void PlayDay() {
        Log(game::UserActionsType::Login);
        Log(game::UserActionsType::PassLevel);
        Log(game::UserActionsType::Eliminate, 3);
    }
    static game::UserBizEventRewardGroup* Day(int n) {
        auto record = game::BizEventController::GetUserBizEventData("EV");
        return record && n < static_cast<int>(record->claimedLevelGroup.size())
                   ? &record->claimedLevelGroup[n]
                   : nullptr;
    }
    // Both lists and the action log gone, the clock back on D: a player who never saw the event.
    void ForgetEvents() {
        auto& store = engine::Storage::SaveGames();
        (void)store.Delete(game::UserBizEventManager::kSaveKey);
        (void)store.Delete(game::UserBizEventManager::kEnterSaveKey);
        (void)store.Delete(game::UserActionsManager::kSaveKey);
        game::UserBizEventManager::Instance().Reset();
        game::UserActionsManager::Instance().ResetForTests();
        SetNow(D(0));
    }
    // A new process on the same folder.
    static void NextStart() {
        LiveFeaturesTest::NextStart();
        game::UserBizEventManager::Instance().Reset();
        game::UserImagePackGameManager::Instance().ResetCacheForTests();
    }
    // Gift card 101 is the player's; an owned card is paid as 100 coins (its quality 0).
    void OwnGiftCard101() {
        Load(
            game::AppConfig::Data().GameCommonConfig,
            R"({"unlockConfig":[{"Id":0,"Type":0}],"onceRewardTurnOtherRewardConfig":[)"
            R"({"PrizeType":5,"ConvertRate":0,"Reward":{"Type":1,"Value":"100","Key":"COIN","ImageKey":"COIN"}}]})");
        game::GameCommonController::ResetForTests();
        Load(
            game::AppConfig::Data().ElementConfig,
            R"({"elementConfigModels":[{"Id":101,"ModelId":"g1","Sort":1,"Status":1,"ElementUpgradeId":1,"UnlockId":999}]})");
        engine::Storage::SaveGames().WriteText(game::UserElementManager::kSaveKey,
                                               R"([{"Id":101,"Level":1}])");
        game::UserElementManager::Instance().ResetForTests();
        game::ElementController::ResetForTests();
    }

    std::shared_ptr<game::BizEventSO> event_;
    std::shared_ptr<game::BizEventEnterSO> entry_;
};

}  // namespace live_testing
