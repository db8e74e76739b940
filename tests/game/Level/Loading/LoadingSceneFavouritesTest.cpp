// The favourite gifts on the level loading screen: the pack about to be played names its role, whose
// favourite list becomes gift cards; tutorial levels, unknown packs and empty lists show none.
#include "tests/game/Level/Gifts/GiftContentFixture.h"

#include "game/Core/Cache.h"
#include "game/Gifts/ElementView3.h"
#include "game/ImagePacks/CharacterPageScreens.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/RoleOrThemeShowView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Pack A's role lists four ids, of which 9999 gives no card; pack B's role has an empty list; pack
// C names a role that is not in the table.
constexpr const char* kPacks = R"({"imagePackGame":[
    {"Id":"A","RoleOrThemeId":"RA","SubLevelRes":[1],"SubLevelExp":[5],"SubLevelUnlock":[0]},
    {"Id":"B","RoleOrThemeId":"RB","SubLevelRes":[1],"SubLevelExp":[5],"SubLevelUnlock":[0]},
    {"Id":"C","RoleOrThemeId":"GONE","SubLevelRes":[1],"SubLevelExp":[5],"SubLevelUnlock":[0]}],
  "roleOrTheme":[{"Id":"RA","CardGroupId":[1001,9999,1002,1003]},{"Id":"RB","CardGroupId":[]}]})";

class LoadingSceneFavouritesTest : public testing::BuiltinGiftContentTest {
  protected:
    // The small pack table is loaded last so that it is the one in force over what LoadAll brought
    // in.
    void SetUp() override {
        BuiltinGiftContentTest::SetUp();
        LoadAll();
        LoadFile(AppConfig::Data().ImagePackGameConfig, kPacks);
    }
    // The mode, the pack id and the manager outlive a test, so all three are reset before the base
    // fixture goes.
    void TearDown() override {
        Cache::Game_cache::mode = Gamemode::Classicmode;
        Cache::Game_cache::current_ImagePackGameId = std::string();
        ImagePackGameManager::Instance().ResetForTests();
        BuiltinGiftContentTest::TearDown();
    }
};

TEST_F(LoadingSceneFavouritesTest, LoadingSceneFavouritesShowTheConfiguredGiftsOfThePacksRole) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("LoadingCanvas");
    RoleOrThemeShowViewLoadingScene* view = BuildLoadingSceneFavourites(canvas->transform(), {0, 0});
    RoleOrThemeElementsShowViewLoadingScene* gifts = view->roleOrThemeElementsShowViewLoadingScene.get();
    struct Case {
        const char* pack;
        Gamemode mode;
        bool shown;
        std::vector<std::string> cards;
        // An empty line means that no log message is checked for that case.
        const char* line;
    };
    // One view serves all the cases in order, so the cards shown for the first must be hidden
    // again by the second, which differs only in its mode. The logged count of 4 is the number of
    // configured ids, not of the three cards made.
    for (const Case& c :
         {Case{"A", Gamemode::Classicmode, true, {"Element_1001", "Element_1002", "Element_1003"},
               "imagePackGame found, CardGroupId count = 4"},
          Case{"A", Gamemode::Guide, false, {}, ""},
          Case{"B", Gamemode::Classicmode, false, {}, "CardGroupId is null or empty for ImagePackGame B"},
          Case{"C", Gamemode::Classicmode, false, {}, "RoleOrTheme not found: GONE"},
          Case{"NONE", Gamemode::Classicmode, false, {}, "ImagePackGame not found: NONE"}}) {
        SCOPED_TRACE(std::string(c.pack) + (c.mode == Gamemode::Guide ? " guide" : ""));
        Cache::Game_cache::mode = c.mode;
        Cache::Game_cache::current_ImagePackGameId = c.pack;
        // Clearing before each case stops a message from an earlier pack from satisfying a later
        // one.
        log_->Clear();
        // Switching the view off and on makes it read the mode and the pack id again, so both must
        // be set before this.
        view->gameObject()->SetActive(false);
        view->gameObject()->SetActive(true);
        StepFrames(2);
        EXPECT_EQ(gifts->gameObject()->activeSelf(), c.shown);
        std::vector<std::string> names;
        // Names are gathered only for a shown list, so the hidden cases compare an empty list and
        // say nothing about cards left in the container.
        if (c.shown)
            for (int i = 0; i < gifts->elementItemsContainer->childCount(); ++i)
                names.push_back(gifts->elementItemsContainer->GetChild(i)->gameObject()->name());
        EXPECT_EQ(names, c.cards);
        if (*c.line) {
            EXPECT_TRUE(log_->Contains(c.line)) << c.line;
        }
    }
    // The log was last cleared for the final case, so only that case can have written this line.
    EXPECT_TRUE(log_->Contains("RoleOrThemeShowViewLoadingScene: currentImagePackGameId = NONE"));
}

}  // namespace
}  // namespace game
