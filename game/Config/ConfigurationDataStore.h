// The twelve configuration loaders of the boot, created together.
#pragma once

#include "game/Config/Loaders/AdsConfigurationLoader.h"
#include "game/Config/Loaders/ChapterPackagesConfigurationLoader.h"
#include "game/Config/Loaders/FreeChestConfigurationLoader.h"
#include "game/Config/Loaders/GameLevelRewardConfigurationLoader.h"
#include "game/Config/Loaders/LevelConfigurationLoader.h"
#include "game/Gifts/CurrencyItemsConfigurationLoader.h"
#include "game/Gifts/ElementConfigurationLoader.h"
#include "game/Gifts/GameCommonConfiguratioLoader.h"
#include "game/ImagePacks/ImagePackGameConfigurationLoader.h"
#include "game/ImagePacks/ImagePackInStoreConfigurationLoader.h"
#include "game/LiveFeatures/SignInConfigurationLoader.h"
#include "game/LiveFeatures/TasksConfigurationLoader.h"

namespace game {

struct ConfigurationDataStore {
    ChapterPackagesConfigurationLoader ChapterPackagesConfig;
    LevelConfigurationLoader LevelConfig;
    TasksConfigurationLoader TaskConfig;
    SignInConfigurationLoader SignInConfig;
    GameLevelRewardConfigurationLoader GameLevelRewardConfig;
    AdsConfigurationLoader AdConfig;
    FreeChestConfigurationLoader freeChestConfig;
    ElementConfigurationLoader ElementConfig;
    ImagePackGameConfigurationLoader ImagePackGameConfig;
    GameCommonConfiguratioLoader GameCommonConfig;
    ImagePackInStoreConfigurationLoader ImagePackInStoreConfig;
    CurrencyItemsConfigurationLoader CurrencyItemsConfig;
};

}  // namespace game
