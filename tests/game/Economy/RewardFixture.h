// A fresh runtime for the prize dispatch, the one-time rule and the reward boxes: a small catalogue of
// roles, packs and gift cards loaded the way the boot loads it, one-time substitutes worth 100 with the
// rate 0.5, and the engine's random source either seeded or fed exact words, so that every draw is known.
#pragma once

#include "tests/game/Economy/EconomyFixture.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardManager.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UnlockManager.h"
#include "game/Gifts/UserLevelManager.h"
#include "game/ImagePacks/HeartbeatLevelManager.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/LocalHeartbeatLevelManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/LiveFeatures/UserActionsManager.h"

#include "engine/core/Random.h"

#include <cstdint>
#include <deque>
#include <string>

namespace economy_testing {

// Rule 0 always holds, 201 never (manual). VIP levels 1 to 3 without privileges. Every one-time kind
// has a substitute of 100 coins at the rate 0.5.
inline std::string CommonConfig(const std::string& boxes = "[]", const std::string& pools = "[]") {
    std::string once;
    for (int kind : {4, 5, 6, 12, 15, 16}) {
        if (!once.empty()) once += ",";
        once += R"({"PrizeType":)" + std::to_string(kind) +
                R"(,"ConvertRate":0.5,"Reward":{"Type":1,"Value":"100","Key":"COIN","RewardNumberDesc":"x{0}",
                   "ImageKey":"COIN","RewardLevel":0}})";
    }
    return R"({"unlockConfig":[{"Id":0,"Type":0},{"Id":201,"Type":"Manual"}],
      "userLevels":{"InitialLevelExp":100,"GrowthInterval":0,"LevelGrowthValue":0,
                    "LevelDetails":[{"ExperienceSourceType":1,"ExperienceValue":100}]},
      "heartbeatLevels":{"InitialLevelExp":10,"GrowthInterval":0,"LevelGrowthValue":0,"LevelDetails":[]},
      "serviceLevelConfig":[{"ServiceType":0,"ServiceLevel":1,"ExpireDays":7,"PrivilegeDetailIds":[]},
                            {"ServiceType":0,"ServiceLevel":2,"ExpireDays":30,"PrivilegeDetailIds":[]},
                            {"ServiceType":0,"ServiceLevel":3,"ExpireDays":0,"PrivilegeDetailIds":[]}],
      "onceRewardTurnOtherRewardConfig":[)" +
           once + R"(],"boxConfig":)" + boxes + R"(,"rewardPoolConfig":)" + pools + "}";
}

// RSR (rarity SR) and RN (rarity N) are not the player's until granted; PA is RSR's main pack.
constexpr const char* kPacks = R"({"imagePackGame":[
    {"Id":"PA","RoleOrThemeId":"RSR","SubLevelRes":[1],"SubLevelUnlock":[0],"UnlockId":201}],
  "roleOrTheme":[{"Id":"RSR","Rarity":1,"UnlockId":201},{"Id":"RN","Rarity":-1,"UnlockId":201}]})";

// 1001 is owned from the start (curve 1: quality 0); 1004 (curve 3) waits for a prize.
constexpr const char* kCards = R"({"elementConfigModels":[
    {"Id":1001,"UnlockId":0,"ElementUpgradeId":1},{"Id":1004,"UnlockId":201,"ElementUpgradeId":3}]})";

class RewardTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        ForgetRewards();
    }
    void TearDown() override {
        engine::Random::SetWordSource(nullptr);
        ForgetRewards();
        EconomyTest::TearDown();
    }
    static void ForgetRewards() {
        game::RewardManager::Instance().ResetForTests();
        game::UserOpenBoxManager::Instance().ResetForTests();
        game::ElementController::ResetForTests();
        game::UnlockManager::Instance().ResetForTests();
        game::UserLevelManager::Instance().ResetForTests();
        game::LocalUserLevelManager::Instance().ResetForTests();
        game::ImagePackGameManager::Instance().ResetForTests();
        game::UserImagePackGameManager::Instance().ResetCacheForTests();
        game::HeartbeatLevelManager::Instance().ResetForTests();
        game::LocalHeartbeatLevelManager::Instance().ResetForTests();
        game::UserActionsManager::Instance().ResetForTests();
    }
    template <class Loader>
    static void Load(Loader& loader, const std::string& json) {
        engine::Storage::Prefs().SetString(loader.StorageKey(), json);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    // The boot's order: the common file, the packs, the gift cards; then the asset store.
    void Boot(const std::string& boxes = "[]", const std::string& pools = "[]") {
        LoadCommonConfig(CommonConfig(boxes, pools));
        game::RewardManager::Instance().ResetForTests();
        Load(game::AppConfig::Data().ImagePackGameConfig, kPacks);
        Load(game::AppConfig::Data().ElementConfig, kCards);
        game::UserAssetsController::Init();
        game::ConfigurationManager::Instance()->MarkReadyForTesting();
    }

    // ---- exact rolls ----
    // The next rolls are made from these words, in order.
    void Script(std::deque<std::uint32_t> words) {
        words_ = std::move(words);
        engine::Random::SetWordSource([this] {
            EXPECT_FALSE(words_.empty()) << "more rolls than scripted";
            if (words_.empty()) return std::uint32_t{0};
            std::uint32_t w = words_.front();
            words_.pop_front();
            return w;
        });
    }
    [[nodiscard]] bool AllRollsUsed() const { return words_.empty(); }
    // The word that makes the opening roll exactly r.
    static std::uint32_t OpeningRoll(float r) {
        const double estimate = (static_cast<double>(r) - 0.01) / 100.0 * 4294967295.0;
        for (std::int64_t d = 0; d < 4096; ++d) {
            for (std::int64_t w :
                 {static_cast<std::int64_t>(estimate) + d, static_cast<std::int64_t>(estimate) - d}) {
                if (w < 0 || w > 4294967295LL) continue;
                const auto word = static_cast<std::uint32_t>(w);
                engine::Random::SetWordSource([word] { return word; });
                const float got = engine::Random::Range(0.01f, 100.01f);
                engine::Random::SetWordSource(nullptr);
                if (got == r) return word;
            }
        }
        ADD_FAILURE() << "no word gives " << r;
        return 0;
    }
    // The word that makes the percentage roll exactly p (a multiple of 0.00001 below 100).
    static std::uint32_t PercentRoll(double p) {
        const auto k = static_cast<std::uint64_t>(p * 100000.0 + 0.5);
        return static_cast<std::uint32_t>(k * ((std::uint64_t{1} << 32) / 10'000'000));
    }
    // The word of a uniform choice `index` among n.
    static std::uint32_t Choice(int index, int n) {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(index) * ((std::uint64_t{1} << 32) / n));
    }
    // The word of a band roll v in [0, 1].
    static std::uint32_t Band(double v) { return static_cast<std::uint32_t>(v * 4294967295.0); }

  private:
    std::deque<std::uint32_t> words_;
};

}  // namespace economy_testing
