// A small image-pack catalogue loaded the way the boot loads it: rules first, then the chapter
// packages, then the packs, whose post-processing gives the player what the rules allow.
#pragma once

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/Utils.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/GameLevelManager.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UserLevelManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/ImagePackInStoreManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackManager.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing_image_packs {

// Rule 0 is always met, 201 never (manual); 701 and 702 name player levels 1 and 2 (looked up by
// level, never evaluated here).
inline constexpr const char* kRules = R"({"unlockConfig":[
    {"Id":0,"Type":0},{"Id":201,"Type":"Manual"},{"Id":701,"Type":7,"Value":1},{"Id":702,"Type":7,"Value":2},
    {"Id":100000,"Type":16}]})";

// M1 is the main pack of the free role M1: chapters of 3, 2 and 2 resources, the third behind the
// manual rule. B1 and B2 are M1's branches, B1 free and behind player levels chapter by chapter, B2 behind
// the manual rule, B5 behind player level 1 (unmet until the configuration is ready). M2's role is locked; B4
// is its free branch. NP has no chapter package. CUT lists three chapters' resources but only two chapters'
// experience. NOMAIN owns no pack, SHOW is display-only. The two lists hold a null entry each.
inline constexpr const char* kPacks = R"({"imagePackGame":[
    {"Id":"Guide","RoleOrThemeId":"Guide","SubLevelRes":[1],"SubLevelExp":[10],"SubLevelUnlock":[0]},
    null,
    {"Id":"M1","Sort":1,"RoleOrThemeId":"M1","LevelConfigId":1,"SubLevelRes":[3,2,2],"SubLevelExp":[10,20,30],
     "SubLevelUnlock":[0,0,201],"ElementExpThreshold":[50,60,70],"RecommendedGiftLevel":[1,2,3],
     "ElementIds":[1001,1002]},
    {"Id":"B1","RoleOrThemeId":"M1","MainOrBranch":1,"SubLevelRes":[1,1],"SubLevelExp":[5,5],
     "SubLevelUnlock":[701,702]},
    {"Id":"B2","RoleOrThemeId":"M1","MainOrBranch":"Branch","UnlockId":201,"SubLevelRes":[1],"SubLevelExp":[5],
     "SubLevelUnlock":[702]},
    {"Id":"B5","RoleOrThemeId":"M1","MainOrBranch":1,"UnlockId":701,"SubLevelRes":[1],"SubLevelExp":[5],
     "SubLevelUnlock":[0]},
    {"Id":"M2","RoleOrThemeId":"M2","UnlockId":201,"SubLevelRes":[1],"SubLevelExp":[5],"SubLevelUnlock":[0]},
    {"Id":"B4","RoleOrThemeId":"M2","MainOrBranch":1,"SubLevelRes":[2],"SubLevelExp":[5],"SubLevelUnlock":[0]},
    {"Id":"NP","RoleOrThemeId":"NP","SubLevelRes":[1],"SubLevelExp":[5],"SubLevelUnlock":[0]},
    {"Id":"CUT","RoleOrThemeId":"CUT","SubLevelRes":[2,2,2],"SubLevelExp":[5,5],"SubLevelUnlock":[0,0,0]}],
  "roleOrTheme":[
    {"Id":"Guide","IsOnlyShow":false},
    {"Id":"M1","IsOnlyShow":false,"PkgType":1,"CardGroupId":[1002]},
    null,
    {"Id":"M2","IsOnlyShow":false,"PkgType":1,"UnlockId":201},
    {"Id":"NP","IsOnlyShow":false,"PkgType":1},
    {"Id":"CUT","IsOnlyShow":false,"PkgType":1},
    {"Id":"NOMAIN","IsOnlyShow":false,"PkgType":1},
    {"Id":"SHOW","PkgType":1}]})";

// LONE is a chapter package without an image pack.
inline constexpr const char* kPackages = R"({"Packages":[
    {"Id":"Guide","PkgType":"subject","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]},
    {"Id":"M1","PkgType":"role","Count":{"ChapterCount":3,"ImageCount":7},"CoverImage":{"Thumbnail":"m1.png"},
     "Chapters":[{"Id":1,"Count":3,"CoverMedia":{"Value":"/media/m1c1.png","ResourceFrom":"url"}},
                 {"Id":2,"Count":2,"CoverMedia":{"Value":"/media/m1c2.png","ResourceFrom":"url"}},
                 {"Id":3,"Count":2,"CoverMedia":{"Value":"/media/m1c3.png","ResourceFrom":"url"}}]},
    {"Id":"B1","PkgType":"role","Count":{"ChapterCount":2},"Chapters":[{"Id":1,"Count":1},{"Id":2,"Count":1}]},
    {"Id":"B2","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]},
    {"Id":"B5","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]},
    {"Id":"M2","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]},
    {"Id":"B4","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":2}]},
    {"Id":"CUT","PkgType":"role","Count":{"ChapterCount":3},
     "Chapters":[{"Id":1,"Count":2},{"Id":2,"Count":2},{"Id":3,"Count":2}]},
    {"Id":"LONE","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]}]})";

class ImagePackTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Forget();
        Cache::ResetForTests();
    }
    void TearDown() override {
        testing_support::ForgetChapterPackages();
        Forget();
        Cache::ResetForTests();
        RuntimeTest::TearDown();
    }
    // What the managers keep, as a new process would not have it.
    static void Forget() {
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
    }

    // The file as a cached copy, loaded as the boot loads it.
    template <class Loader>
    void Load(Loader& loader, const std::string& json) {
        engine::Storage::Prefs().SetString(loader.StorageKey(), json);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }

    void Boot(const char* packs = kPacks) {
        Load(AppConfig::Data().GameCommonConfig, kRules);
        Load(AppConfig::Data().ChapterPackagesConfig, kPackages);
        Load(AppConfig::Data().ImagePackGameConfig, packs);
        // The packages' chapters hold fixture media; M1's lie on the device.
        testing_support::BootChapterPackages({"M1"});
    }

    // A saved progress record, as an earlier run left it.
    static void Stand(const std::string& id, int subLevel, int resIndex) {
        UserImagePackGameModel* record = UserImagePackGameManager::Instance().GetUserImagePackGame(id);
        if (!record) {
            UserImagePackGameModel added;
            added.Id = id;
            UserImagePackGameManager::Instance().AddUserImagePackGame(added);
            record = UserImagePackGameManager::Instance().GetUserImagePackGame(id);
        }
        record->CurrentSubLevel = subLevel;
        record->CurrentResIndex = resIndex;
        UserImagePackGameManager::Instance().SaveUserImagePackGameDatas();
    }

    static std::vector<std::string> IdsOf(const std::vector<const ImagePackGameModel*>& packs) {
        std::vector<std::string> ids;
        for (const ImagePackGameModel* p : packs) ids.push_back(p->Id.value_or(""));
        return ids;
    }
};

}  // namespace game::testing_image_packs
