// The save-to-gallery control mounted on the home's screens: which price each button takes in which
// state, the advert's answers, the coin shortage, answers for other items, coins given back when the
// save fails, and the photo file names.
#include "game/ChapterPackages/ResDownLoad.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Toasts/ToastItem.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "tests/game/Economy/BoxScreensFixture.h"

#include "platform/ads/AdSdk.h"
#include "platform/gallery/GalleryService.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Status = QvbMediaDownloadStatusInfo::StatusEnum;

// Walks the live ToastItem objects and compares the whole message, so a toast with extra words
// does not count. An item without a text object is passed over.
bool ToastShown(const std::string& text) {
    for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
        if (item->messageText && item->messageText->text() == text) return true;
    return false;
}

class ResDownLoadTest : public box_testing::BoxScreensTest {
  protected:
    void SetUp() override {
        BoxScreensTest::SetUp();
        // The adverts' show count and the gallery start afresh for each test; the first test reads
        // the count as an absolute 0.
        platform::AdSdk::Reset();
        platform::GalleryService::Reset();
        {
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("PreviewCanvas", 5);
            view_ = ResDownLoad::Build(canvas->transform());
        }
        StepFrames(2);
        ImgPackageItem item;
        item.Id = "P001###9###0";  // a chapter nobody holds: the save fails
        view_->SetData(item);
    }
    void TearDown() override {
        // The advert test's hook writes to a local variable of that test by reference. An empty
        // hook takes it out before another test could call it.
        RewardedAdManager::SetShowHookForTests({});
        platform::AdSdk::Reset();
        BoxScreensTest::TearDown();
    }
    // Runs the click handlers directly, without a pointer event. A missing button ends only this
    // helper, as ASSERT returns from the function it stands in; the calling test goes on with a
    // recorded failure.
    static void Press(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        button->onClick().Invoke();
    }
    // The player's coins become exactly `amount`.
    static void SetCoins(int amount) {
        const int now = Balance(CURRENCY::COIN);
        // Only the difference is moved: from 500 held to 99 wanted, 401 are spent. With equal
        // numbers neither branch runs.
        if (now > amount)
            UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::COIN, now - amount,
                                                             UseRewardWay::NONE);
        else if (now < amount)
            Give(CURRENCY::COIN, amount - now);
        ASSERT_EQ(Balance(CURRENCY::COIN), amount);
    }
    bool PanelShown() const { return view_->selectPanel->activeSelf(); }
    ResDownLoad* view_ = nullptr;
};

TEST_F(ResDownLoadTest, ThePriceOfEachButtonFollowsThePrivilegeAndASavedPhoto) {
    // Without the privilege the main button offers the prices.
    Press(view_->btnDownload);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(view_->SavesStarted(), 0);
    // The VIP button without the privilege: a notice and the VIP screen, no save.
    Press(view_->btnDownloadVip);
    StepMs(400);
    EXPECT_EQ(view_->SavesStarted(), 0);
    EXPECT_TRUE(Shown(LAYERS::VIP));
    // The VIP screen is closed again so that the next steps start from the bare view.
    pages_->Hide(LAYERS::VIP, true);
    StepFrames(2);

    // With the no-ads privilege the main button saves at once as Vip.
    ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas(
        "NoAdsImageDownload", engine::DateTime::UtcNow().AddDays(3), ServiceType::VIP));
    // The first press left the panel open. It is closed by hand here, so the check below tells
    // whether this press opened it.
    view_->selectPanel->SetActive(false);
    Press(view_->btnDownload);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(view_->SavesStarted(), 1);
    EXPECT_EQ(view_->RunningMethod(), DownloadMethod::Vip);
    StepMs(200);

    // A role photo saved once is free from every button: no advert, no coins.
    SetCoins(500);
    // The privilege added above is still held, so the loop also shows that Free goes before Vip
    // for a photo saved once.
    view_->SetPhotoData(engine::AssetReference("Roles/none.png"), true, {});
    for (const auto* button :
         {&view_->btnDownload, &view_->btnDownloadAd, &view_->btnDownloadCoin, &view_->btnDownloadVip}) {
        // The count of saves grows over the whole test, so each press is measured against the
        // value just before it.
        const int before = view_->SavesStarted();
        Press(*button);
        EXPECT_EQ(view_->SavesStarted(), before + 1);
        EXPECT_EQ(view_->RunningMethod(), DownloadMethod::Free);
        StepMs(100);
    }
    // Leaves time for a late advert or charge to show itself before the two totals are read.
    StepMs(500);
    EXPECT_EQ(platform::AdSdk::RewardedShowCount(), 0);
    EXPECT_EQ(Balance(CURRENCY::COIN), 500);
}

TEST_F(ResDownLoadTest, AnAdvertSavesOnlyWhenWatchedAndAFailedShowSaysSo) {
    // The hook keeps the callback instead of showing an advert, and the test then answers with the
    // status of its choice.
    RewardedAdManager::AdResultCallback answer;
    RewardedAdManager::SetShowHookForTests(
        [&](RewardedAdManager::AdResultCallback cb) { answer = std::move(cb); });
    struct Case {
        AdStatus status;
        int saves;
        bool failToast;
    };
    // The order matters: Skipped expects no failure toast and so runs before the case that raises
    // one, and Completed comes last because the check after the loop reads the method it leaves.
    for (const Case& c : {Case{AdStatus::Skipped, 0, false}, Case{AdStatus::ShowFailed, 0, true},
                          Case{AdStatus::Completed, 1, false}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        log_->Clear();
        // Emptied for each case, so that the check below proves this press asked for an advert of
        // its own.
        answer = nullptr;
        const int before = view_->SavesStarted();
        Press(view_->btnDownloadAd);
        StepMs(1200);
        ASSERT_TRUE(answer);
        answer(c.status, "", 1);
        StepMs(100);
        EXPECT_EQ(view_->SavesStarted() - before, c.saves);
        // Skipped must leave the toast out and ShowFailed must show it; for Completed it is not
        // looked at.
        if (c.failToast || c.status == AdStatus::Skipped) {
            EXPECT_EQ(ToastShown("Ad failed to load or show. Please try again later."), c.failToast);
        }
        EXPECT_TRUE(log_->Contains("调用广告回调状态: " + std::to_string(static_cast<int>(c.status))));
        StepMs(1500);
    }
    EXPECT_EQ(view_->RunningMethod(), DownloadMethod::Ad);
}

TEST_F(ResDownLoadTest, CoinsAreTakenOnlyWhenHeldAndGivenBackWhenTheSaveFails) {
    // 99 coins: the shortage alert, nothing spent, no save.
    SetCoins(99);
    Press(view_->btnDownloadCoin);
    StepMs(400);
    EXPECT_TRUE(Shown(LAYERS::ToStoreAlertPanel));
    EXPECT_EQ(Balance(CURRENCY::COIN), 99);
    EXPECT_EQ(view_->SavesStarted(), 0);
    pages_->Hide(LAYERS::ToStoreAlertPanel, true);
    StepFrames(2);

    // 100 coins more: spent, the save of a chapter nobody holds fails, the coins come back.
    Give(CURRENCY::COIN, 100);
    // The balance is now 99 + 100 = 199. Finding 199 again at the end proves the full price came
    // back, whatever part of it was taken.
    Press(view_->btnDownloadCoin);
    // No frame is stepped after the press, so the save has to start within the click itself.
    EXPECT_EQ(view_->SavesStarted(), 1);
    EXPECT_EQ(view_->RunningMethod(), DownloadMethod::Coins);
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return log_->Contains("coins given back"); }, 10.0));
    StepMs(100);
    EXPECT_EQ(Balance(CURRENCY::COIN), 199);
    EXPECT_TRUE(ToastShown("Failed!"));
    // A failed save must not leave the main button locked, or the player could not try again.
    EXPECT_TRUE(view_->btnDownload->interactable());
}

TEST_F(ResDownLoadTest, OnlyTheCurrentItemsAnswersCountAndCompletionHidesTheButtonOnce) {
    QvbMediaDownloadStatusInfo other;
    other.Id = "P001###1###5";
    other.SetProgress(1.0f);
    view_->HandleDownloadStatus(other);
    // Longer than the one-second delay before hiding, so an answer wrongly accepted would have
    // hidden the button by now.
    StepMs(1500);
    EXPECT_TRUE(view_->btnDownload->gameObject()->activeSelf()) << "another item's answer is ignored";

    QvbMediaDownloadStatusInfo mine;
    // The same Id that SetUp gave the view, which makes this answer the current item's.
    mine.Id = "P001###9###0";
    mine.SetProgress(1.0f);
    view_->HandleDownloadStatus(mine);
    StepMs(900);
    EXPECT_TRUE(view_->btnDownload->gameObject()->activeSelf()) << "a second passes first";
    // 900 ms lie before the one-second mark, and 900 + 800 = 1700 ms lie past it.
    StepMs(800);
    EXPECT_FALSE(view_->btnDownload->gameObject()->activeSelf());
    EXPECT_FALSE(view_->fill->gameObject()->activeSelf());
}

TEST(ResDownLoadNamesTest, PhotoNamesCarryMilliseconds) {
    const engine::DateTime t = engine::DateTime::FromUnixTimeMilliseconds(1741939502042);
    // The time of day is 08:05:02, and the 42 ms left over are padded to 042. One millisecond more
    // gives another name, so two photos of the same second do not share a file.
    EXPECT_EQ(ResDownLoad::PhotoFileName(t), "photo_20250314_080502_042.png");
    EXPECT_NE(ResDownLoad::PhotoFileName(t), ResDownLoad::PhotoFileName(t.AddMilliseconds(1)));
}

}  // namespace
}  // namespace game
