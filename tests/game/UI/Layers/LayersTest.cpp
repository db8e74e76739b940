/*
 * Checks that the LAYERS values and their text names convert into each other without loss. A table
 * lists the expected name of each value at the index equal to that value, so one loop can compare
 * LayerName and LayerFromName against the same row. A second test pins two numeric values and
 * covers texts and numbers that have no counterpart.
 */
#include "game/UI/Layers/LAYERS.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::LAYERS;

// The layer objects' names in the scenes, by value.
const char* const kSceneNames[] = {
    "None",
    "GAMEWIN",
    "GAMEFAIL",
    "GAMEOVER",
    "StartPanel",
    "MYDAOJU",
    "MAIPAIWEI",
    "VIP",
    "PICKSHE",
    "BUY_PACKAGE",
    "ADS_PACKAGE",
    "PREVIEW_IMAGE",
    "PreviewPanel",
    "HEART",
    "GalleryTabView",
    "SETTING",
    "BUY_IMAGEPACK",
    "VIEW_IMAGEPACK",
    "GALLERY",
    "CONFIRMPURCHASE",
    "BUYIMAGEPACK_COMB",
    "PETSPACK",
    "ITMEMPACK",
    "TaskPanel",
    "PuzzlePanel",
    "FreeChestPanel",
    "StorePanel",
    "CHALLENGESTART",
    "CompletePanelReward",
    "COUNTDOWN",
    "TICKETGET",
    "CharMainPage",
    "CharMainPageNew",
    "RoleMainPage",
    "RolesMainPagePanel",
    "DAO",
    "FinallyGameoverPanel",
    "SureQuitPanel",
    "ElementPanel",
    "ElementUpgradePanel",
    "MINILOADING",
    "MINIRESULT",
    "IMGPACKS",
    "IMAGEPACKDETIAL",
    "PIGGYBANK",
    "NoMoreGridsGameOverPanel",
    "NoMoreGridsPanel",
    "ANNouncementPopupPanel",
    "ANNouncementListPanel",
    "GuideCompletePanel",
    "JIESUANER",
    "ElementLevelNotEnoughFail",
    "ElementLevelMaybeLowWarning",
    "GameElementOptionsView",
    "RolesView",
    "OpenBoxView",
    "OpenBoxAlertView",
    "UserProfilePanel",
    "BoxesShowPage",
    "BoxShowPage",
    "ToStoreAlertPanel",
    "PurchasePanel",
    "BuyPropWindowPanel",
    "AchievementPanel",
    "ShowRewardView",
    "ShowRewardsView",
    "GiftTurnRewardPanel",
    "LoadingView",
    "GameoverPanel",
    "BizEventEnterPanel",
    "BizEventPanel",
    "DialoguePanel",
    "RoleResStorePanel",
    "RolePhotoShowPanel",
    "RoleResStoreGroupMore",
    "RoleResStoreMorePanel",
    "TemporaryGemStorePanel",
};

TEST(LayersTest, AllValuesConvertToTheirNamesAndBack) {
    // Ties the table's length to kLayerCount at compile time, so a layer added without a row here
    // stops the build before the loop can read past the table.
    static_assert(sizeof(kSceneNames) / sizeof(kSceneNames[0]) == game::kLayerCount);
    std::set<std::string> seen;
    for (int value = 0; value < game::kLayerCount; ++value) {
        auto layer = static_cast<LAYERS>(value);
        EXPECT_EQ(game::LayerName(layer), kSceneNames[value]) << value;
        EXPECT_EQ(game::LayerFromName(kSceneNames[value]), layer) << kSceneNames[value];
        seen.insert(std::string(game::LayerName(layer)));
    }
    // Equal names would collapse in the set, so 77 entries show that no two values share a name.
    // The literal has to be changed by hand together with the enum.
    EXPECT_EQ(seen.size(), 77u);
}

TEST(LayersTest, OddSpellingsAndUnknownTexts) {
    // Counted from None at 0, these are the values' rows in the table above.
    EXPECT_EQ(static_cast<int>(LAYERS::ShowRewardsView), 65);
    EXPECT_EQ(static_cast<int>(LAYERS::BizEventPanel), 70);
    EXPECT_EQ(game::LayerFromName("ITMEMPACK"), LAYERS::ITMEMPACK);
    EXPECT_EQ(game::LayerFromName("IMAGEPACKDETIAL"), LAYERS::IMAGEPACKDETIAL);
    EXPECT_EQ(game::LayerFromName("ANNouncementPopupPanel"), LAYERS::ANNouncementPopupPanel);
    // Matching is exact: a corrected spelling, another case, an empty text and a trailing space
    // each give no layer.
    for (const char* text : {"ITEMPACK", "gamewin", "", "Pages", "ShowRewardsView "}) {
        EXPECT_EQ(game::LayerFromName(text), std::nullopt) << text;
    }
    // 77 is one past the last value, 76, and -1 lies below the first.
    EXPECT_EQ(game::LayerName(static_cast<LAYERS>(77)), "");
    EXPECT_EQ(game::LayerName(static_cast<LAYERS>(-1)), "");
}

}  // namespace
