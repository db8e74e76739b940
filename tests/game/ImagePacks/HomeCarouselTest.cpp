// The home carousel: the page shown first and settled after the first frame, the selection following
// its pack through reloads, jumps asked for by other screens (only the newest settles), the binding
// rule of a recycled page, the first opening of a pack, and what the page's start button does for a
// locked pack.
#include "tests/game/ImagePacks/HomeCarouselFixture.h"

#include "game/ChapterPackages/VPlayer.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Roles/RoleView.h"

#include <gtest/gtest.h>

namespace game::testing_image_packs {
namespace {

TEST_F(HomeCarouselTest, FirstStartSettlesPageZeroAfterTheFrameAndFocusesIt) {
    BuildHome();
    EXPECT_TRUE(snaps_.empty());
    StepFrames(3);
    // One page per main pack with a chapter package, the tutorial's and N's left out, in unlock order.
    std::vector<std::string> ids;
    for (const ImagePackGameMasterItemData& page : carousel_->Pages())
        ids.push_back(page.packageData.PackageId);
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "T", "L"}));
    EXPECT_EQ(snaps_, std::vector<int>{0}) << "settled once, after the first frame";
    EXPECT_EQ(carousel_->SettledPackageId(), "A");
    EXPECT_TRUE(log_->Contains("数据加载完成，准备自动吸附到索引：0"));
    EXPECT_TRUE(log_->Contains("🎬 当前单元格，开始播放动画, 并激活 index=0"));
    ImagePackGameHomeView* page = Page(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->gameObject()->name(), "IPGHV_A");
    EXPECT_EQ(page->startGameBtnView->PackageId(), "A");
    EXPECT_EQ(page->roleView->RoleInfoComboLangKey->text().rfind("Chapter 1", 0), 0u) << page->roleView->RoleInfoComboLangKey->text();
    EXPECT_EQ(page->chapterView->CellCount(), 2) << "the strip of chapter 1";
    EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "A");
}

TEST_F(HomeCarouselTest, AReloadFollowsTheSelectedPackNotItsOldIndex) {
    struct Case {
        const char* name;
        std::vector<std::string> newOrder;
        int expected;
    };
    const std::vector<Case> cases{
        {"moved from page 2 to page 4", {"A", "B", "D", "E", "C", "F", "G", "L", "T"}, 4},
        {"vanished", {"A", "B", "D", "E", "F", "G", "L", "T"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadCatalogue(kHomeOrder);
        Cache::current_SelectedHomePackageId = "C";
        Cache::current_snap_ImgPack_index = 2;
        BuildHome();
        StepFrames(3);
        ASSERT_EQ(snaps_.back(), 2);
        ReloadCatalogue(c.newOrder);
        snaps_.clear();
        EventManager::UpdateRoleMainImgPackList();
        StepFrames(3);
        EXPECT_EQ(Cache::current_snap_ImgPack_index, c.expected);
        EXPECT_EQ(snaps_, std::vector<int>{c.expected});
        EXPECT_FLOAT_EQ(carousel_->scroller->position(), carousel_->scroller->CellStart(c.expected));
        engine::Object::Destroy(carousel_->transform()->root()->gameObject());
        StepFrames(1);
    }
}

TEST_F(HomeCarouselTest, OfTwoQuickJumpsOnlyTheSecondSettles) {
    BuildHome();
    StepFrames(3);
    snaps_.clear();
    EventManager::ClickToSnapEvent(1);
    StepFrames(5);
    EventManager::ClickToSnapPackageEvent("D");
    EventManager::ClickToSnapEvent(42);  // outside the list: ignored
    StepSeconds(1.0);
    EXPECT_EQ(snaps_, std::vector<int>{3});
    EXPECT_EQ(carousel_->SettledPackageId(), "D");
    EXPECT_TRUE(log_->Contains("✅ 吸附动画完成，当前索引：3"));
    EXPECT_FALSE(log_->Contains("✅ 吸附动画完成，当前索引：1"));
}

TEST_F(HomeCarouselTest, APageRecycledWhileItsVideoPreparesDoesNotFocusTheOldPack) {
    BuildHome();
    StepFrames(3);
    ImagePackGameHomeView* page = Page(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->packageData->PackageId, "B");
    // B's page shows a video that is still preparing (it never will: the file is not there).
    page->imageFrame->SetFileVideo((dataDir_.path() / "missing.mp4").string());
    ASSERT_TRUE(page->ShowsVideo());
    Cache::UpdateCacheCurrent_ImagePackGameId(std::string("A"));
    unlocks_.clear();
    log_->Clear();
    EventManager::SnapEvent(1);
    StepSeconds(1.0);
    EXPECT_FALSE(log_->Contains("🎬 当前单元格")) << "a video page waits for its video";
    // The page is recycled to another pack before the wait ends.
    ImagePackGameMasterItemData other{1, *ImagePackInStoreController::GetImagePackConfigs("E")};
    page->SetData(other).Forget();
    StepSeconds(6.0);
    EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "E")
        << "only the new binding's button";
    EXPECT_FALSE(log_->Contains("🎬 当前单元格")) << "the old focus is dropped";
    EXPECT_TRUE(unlocks_.empty());
}

TEST_F(HomeCarouselTest, FirstFocusOfAPackRaisesItsUnlockEventOnceAndALockedPackBecomesCurrent) {
    BuildHome();
    StepFrames(3);
    // E's role is the player's but its pack has no progress record yet (as a save without it reads).
    std::vector<UserImagePackGameModel>& records = ImagePackGameController::GetAllUserImagePackGameConfigs();
    std::erase_if(records, [](const UserImagePackGameModel& r) { return r.Id == "E"; });
    ASSERT_EQ(ImagePackGameController::GetUserImagePackGameConfig("E"), nullptr);
    struct Case {
        const char* pack;
        bool raises;
    };
    for (const Case c : {Case{"E", true}, Case{"A", false}, Case{"E", false}, Case{"L", false}}) {
        SCOPED_TRACE(c.pack);
        unlocks_.clear();
        EventManager::ClickToSnapPackageEvent(c.pack);
        StepSeconds(1.0);
        EXPECT_EQ(carousel_->SettledPackageId(), c.pack);
        EXPECT_EQ(unlocks_.size(), c.raises ? 1u : 0u);
        EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), c.pack)
            << "the focused pack is current";
    }
    EXPECT_NE(ImagePackGameController::GetUserImagePackGameConfig("E"), nullptr);
    EXPECT_EQ(ImagePackGameController::GetUserImagePackGameConfig("L"), nullptr)
        << "a locked pack gets no record";
}

TEST_F(HomeCarouselTest, ALockedPackPressWarnsWithItsRuleAndStartsNothing) {
    BuildHome();
    StepFrames(3);
    EventManager::ClickToSnapPackageEvent("L");
    StepSeconds(1.0);
    ImagePackGameHomeView* page = Page(PageOf("L"));
    ASSERT_NE(page, nullptr);
    ImagePackGameStartGameBtnView* start = page->startGameBtnView.get();
    ASSERT_FALSE(start->unlockDetail->IsUnlock);
    Cache::Game_cache::mode = Gamemode::BlackHolemode;
    start->startGameBtn->Press();
    StepSeconds(0.5);
    EXPECT_EQ(loadingScenes_, 0) << "no level of a pack without a progress record";
    EXPECT_EQ(Cache::Game_cache::mode, Gamemode::BlackHolemode);
    EXPECT_TRUE(ToastSays(start->unlockDetail->UnlockDesc.value_or(""))) << "the rule's text as a warning";

    // A playable page's press still starts its level.
    Cache::Game_cache::mode = Gamemode::Classicmode;
    UserAssetsController::AddUserAssetsEnergyDatas(5, GetRewardWay::TEST);
    EventManager::ClickToSnapPackageEvent("A");
    StepSeconds(1.0);
    Page(0)->startGameBtnView->startGameBtn->Press();
    StepFrames(5);
    EXPECT_EQ(loadingScenes_, 1);
}

}  // namespace
}  // namespace game::testing_image_packs
