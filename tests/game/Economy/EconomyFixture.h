// A fresh runtime for the asset store's tests: the store, the play state, the presentation batches and
// the common configuration forgotten, a configuration text loaded as the boot loads the file, and the
// lists read back the way the next process reads them.
#pragma once

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/GameCommonController.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace economy_testing {

class EconomyTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Forget();
    }
    void TearDown() override {
        Forget();
        RuntimeTest::TearDown();
    }
    static void Forget() {
        game::RewardPresentation::Reset();
        game::UserAssetsManager::Instance().ResetCacheForTests();
        game::GameCommonController::ResetForTests();
        game::Cache::ResetForTests();
        game::Utils::ResetServerClock();
        game::EventManager::OnUserAssetsCurrencyUpdate.Clear();
        game::EventManager::OnItemUpdate.Clear();
        game::EventManager::OnEnergyUpdate.Clear();
        game::EventManager::OnUserRoleShardUpdate.Clear();
        game::EventManager::OnCurrencyClicked.Clear();
        game::EventManager::OnUserActionsEvent.Clear();
        game::EventManager::OnShowRewardsView.Clear();
        game::EventManager::OnUserAssetsServiceExpireEvent.Clear();
    }
    // The common configuration file as its cached copy, loaded as the boot loads it.
    static void LoadCommonConfig(const std::string& text) {
        auto& loader = game::AppConfig::Data().GameCommonConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), text);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
        game::GameCommonController::ResetForTests();
    }

    // A list as the next process reads it; none when nothing usable is stored.
    template <class T>
    static std::optional<std::vector<T>> Stored(const char* key) {
        auto text = engine::Storage::SaveGames().ReadText(key);
        if (!text) return std::nullopt;
        return game::Utils::ParseAs1<std::vector<T>>(*text);
    }
    static std::string StoredText(const char* key) {
        return engine::Storage::SaveGames().ReadText(key).value_or("<none>");
    }
    // A new process on the same folder.
    static void Restart() {
        engine::Storage::Close();
        game::UserAssetsManager::Instance().ResetCacheForTests();
    }
    // Every later write of the save-game store fails, as on a full disk.
    static void FailWrites(bool fail = true) {
        engine::Storage::SaveGames().InjectFaults({0, fail ? 28 /* ENOSPC */ : 0, 0});
    }
};

}  // namespace economy_testing
