// Buying a photo on the reward screen (gems or role shards, in one claim), opening it in the viewer,
// and buying an illustration on the role card; from the store's cells as the player taps them.
#include "tests/game/Roles/PhotoStoreFixture.h"

#include "game/Core/LocalKeyData.h"
#include "game/Config/Reward.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/Roles/RolePhotoShowView.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/RoleResStoreGroupView.h"
#include "game/Roles/RoleResStoreView.h"
#include "game/Roles/RoleRewardView.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Templates.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace game::testing_photo_store {
namespace {

// Follows a purchase through the real screens: a test gives a balance, opens the reward screen
// with a photo or an illustration, presses a buy button, then compares balances, ownership, the
// analytics lines in the log, the toasts and the success events collected in two lists. The same
// screen objects serve all openings within a test, so rows hide the screen before the next one.
// NextStart stands for a restart and shows what was really saved.
class PhotoPurchaseViewTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        // SR carries discount 8 and is the only discounted photo; FIVE has five pictures. For
        // illustrations, rule 301 charges gems, 303 coins and 302 shards. M2 is the role the
        // player does not have, so LOCKED can be refused for that reason.
        Roles({{"so/M1",
                RoleRecord("M1",
                           {{"SR", 301, 1, 8}, {"VIP", 306, 1, 0}, {"OWN", 0, 1, 0}, {"FIVE", 301, 2, 0, 5}},
                           {{"IG", 301, 1}, {"IC", 303, 2}, {"IS", 302, 0}, {"IU", 301, 3}})},
               {"so/M2", RoleRecord("M2", {{"LOCKED", 301, 1, 0}})}});
        BuildHome();
        // Each success is kept as role and id, for example M1-SR, so a test can check both what
        // was bought and that it was announced once.
        EventManager::OnBuyCharacterPhotoSuccess.Subscribe(
            [this](std::string role, std::string id, RoleResPreviewType) {
                bought_.push_back(role + "-" + id);
            });
        EventManager::OnBuyCharacterIllustrationSuccess.Subscribe(
            [this](std::string role, std::string id, RoleResPreviewType) {
                illustrations_.push_back(role + "-" + id);
            });
    }
    // Looks the photo up in the player's current list, so ownership is as of this call. A missing
    // id is reported with a non-fatal failure, since the fatal macros cannot be used in a function
    // that returns a value.
    static CharacterPhoto Photo(const std::string& role, const std::string& id) {
        for (const CharacterPhoto& p : ImagePackGameController::GetUserCharacterPhotoList())
            if (p.RoleId == role && p.photoData->CharacterPhotoId == id) return p;
        ADD_FAILURE() << id;
        return {};
    }
    // Opens the reward screen by one of two routes: as a photo for sale with its discount, or,
    // with directly set, as a reward already won. The half second lets the opening finish before
    // the view is handed back.
    RolePhotoRewardView* ShowPhoto(const CharacterPhoto& photo, float discount, bool directly = false) {
        // The callback refers to this method's arguments, so it has to run before the method
        // returns.
        pages_->Open(LAYERS::ShowRewardView, true, false, {}, [&](engine::Transform* screen) {
            auto* view = screen->gameObject()->GetComponent<ShowRewardView>();
            if (directly) {
                // A photo won as a reward, as the reward screen shows it.
                Reward reward;
                reward.Type = PrizeType::PHOTO;
                // A photo reward names its photo as role and id joined by a hyphen, such as
                // M1-OWN.
                reward.Key = photo.RoleId + "-" + photo.photoData->CharacterPhotoId;
                reward.Value = "1";
                view->SetData(reward, LAYERS::None);
            } else {
                view->SetPhotoData(photo, LAYERS::None, discount);
            }
        });
        StepSeconds(0.5);
        return ScreenView<ShowRewardView>("ShowRewardView")->RolePhotoRewardView.get();
    }
    // Finds the illustration in M1's record and opens the reward screen's role card with it. The
    // callback holds its own copy of the item, and the wait is longer than for a photo.
    RoleRewardView* ShowIllustration(const std::string& id) {
        const std::shared_ptr<RoleSO> record = RoleAddressableManager::Instance()->FindSO("M1");
        CharacterIllustrationItem item;
        for (const auto& i : record->CharacterIllustrations)
            if (i.RoleIllustrationId == id) item = i;
        pages_->Open(LAYERS::ShowRewardView, true, false, {}, [item](engine::Transform* screen) {
            screen->gameObject()->GetComponent<ShowRewardView>()->SetIllustrateData("M1", item, LAYERS::None);
        });
        StepSeconds(1.5);
        return ScreenView<ShowRewardView>("ShowRewardView")->RoleRewardItemUnit.get();
    }
    // Gives the button's horizontal place, which tells the two layouts apart: -180 beside a shard
    // button, 0 when alone.
    static float X(engine::Button* button) {
        return static_cast<engine::RectTransform*>(button->transform())->anchoredPosition().x;
    }
    // Counts analytics lines in the log. The log keeps running through a test, so a test with
    // several rows compares against an earlier reading.
    int Purchases() const { return log_->Count("event: PhotoPurchase"); }
    bool HasToast(const std::string& text) const {
        const auto toasts = Toasts();
        return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
    }

    std::vector<std::string> bought_;
    std::vector<std::string> illustrations_;
};

TEST_F(PhotoPurchaseViewTest, PhotoPurchaseScreenShowsPricesButtonsAndDiscounts) {
    struct Case {
        const char* what;
        float discount;
        bool shardButton;
        float x;
        const char* price;
        const char* shards;
        bool discounted;
        const char* badge;
        const char* original;
    };
    // The shard price is a twentieth of the gem price, rounded up: 180 gives 9. Discount 8 means
    // paying 80 percent, so 180 becomes 144, and 144 / 20 = 7.2 is shown as 8. Discount 0 means no
    // discount, with neither badge nor full price.
    const Case cases[] = {
        {"SR with a shard button", 0, true, -180, "180", "9", false, "", ""},
        {"discount 8", 8, true, -180, "144", "8", true, "80%", "180"},
        {"without a shard button", 0, false, 0, "180", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RolePhotoRewardView* view = ScreenView<ShowRewardView>("ShowRewardView")->RolePhotoRewardView.get();
        engine::Ref<engine::Button> shard = view->ShardBuyBtn;
        // The reference is cleared before the photo is shown, because the layout is decided while
        // the screen is filled. A copy stays in shard.
        if (!c.shardButton) view->ShardBuyBtn = engine::Ref<engine::Button>();
        view = ShowPhoto(Photo("M1", "SR"), c.discount);
        EXPECT_TRUE(view->BuyBtn->gameObject()->activeSelf());
        EXPECT_EQ(X(view->BuyBtn.get()), c.x);
        EXPECT_EQ(view->priceText->text(), c.price);
        if (c.shardButton) {
            EXPECT_TRUE(view->ShardBuyBtn->gameObject()->activeSelf());
            EXPECT_EQ(view->shardPriceText->text(), c.shards);
        }
        EXPECT_EQ(view->discountObj->activeSelf(), c.discounted);
        EXPECT_EQ(view->originalPriceText->gameObject()->activeSelf(), c.discounted);
        if (c.discounted) {
            EXPECT_EQ(view->discountText->text(), c.badge);
            EXPECT_EQ(view->originalPriceText->text(), c.original);
        }
        EXPECT_FALSE(view->openBtn->gameObject()->activeSelf());
        // The next row uses the same view, so the button is put back before the screen is hidden.
        view->ShardBuyBtn = shard;
        pages_->Hide(LAYERS::ShowRewardView);
        StepSeconds(0.5);
    }
}

TEST_F(PhotoPurchaseViewTest, PhotoPurchaseOfAWonPhotoPlaysTheRevealAtOnce) {
    CharacterPhoto won = Photo("M1", "OWN");
    RolePhotoRewardView* view = ShowPhoto(won, 0, true);
    // A won photo has nothing to sell, and the open button stays hidden too because the reveal
    // starts without a tap.
    EXPECT_FALSE(view->BuyBtn->gameObject()->activeSelf());
    EXPECT_FALSE(view->ShardBuyBtn->gameObject()->activeSelf());
    EXPECT_FALSE(view->openBtn->gameObject()->activeSelf());
    // Long enough for the reveal to play out and open the viewer on its own.
    StepSeconds(6);
    EXPECT_TRUE(Screen("RolePhotoShowPanel")->activeSelf()) << "the reveal opened the viewer";
}

TEST_F(PhotoPurchaseViewTest, PhotoPurchaseWithGemsIsOneClaimThenAnalyticsToastAndEvent) {
    GiveGems(500);
    RolePhotoRewardView* view = ShowPhoto(Photo("M1", "SR"), 8);
    // Filled inside the success event, so it holds what had already happened at that moment and
    // not what was true after the tap.
    std::vector<std::string> atEvent;
    EventManager::OnBuyCharacterPhotoSuccess.Subscribe([&](std::string, std::string, RoleResPreviewType) {
        atEvent.push_back(std::to_string(Purchases()));
        ToastsManager* toasts = ToastsManager::Existing();
        // A toast just requested may still be waiting its turn, so pending and visible ones both
        // count. A manager that does not exist yet counts as no toast.
        atEvent.push_back(toasts && toasts->pendingCount() + toasts->visibleCount() > 0 ? "toast"
                                                                                        : "no toast");
    });
    Tap(view->transform(), "BuyBtn");
    EXPECT_EQ(Gems(), 500 - 144);  // the discount the store's discount cell hands on
    EXPECT_TRUE(OwnsPhoto("M1", "SR"));
    EXPECT_EQ(bought_, (std::vector<std::string>{"M1-SR"}));
    EXPECT_EQ(atEvent, (std::vector<std::string>{"1", "toast"})) << "analytics and toast before the event";
    EXPECT_EQ(Purchases(), 1);
    const auto lines = log_->Lines();
    std::string record;
    // Keeps the text after the six characters of "Data: ", which is the JSON record alone. With
    // several matches the last would win, but exactly one was checked above.
    for (const auto& line : lines)
        if (line.find("event: PhotoPurchase") != std::string::npos)
            record = line.substr(line.find("Data: ") + 6);
    const auto data = engine::json::Json::parse(record);
    std::vector<std::string> keys;
    for (auto it = data.begin(); it != data.end(); ++it) keys.push_back(it.key());
    // Compares the order of the fields as well as their names; the expected order is not
    // alphabetical.
    EXPECT_EQ(keys, (std::vector<std::string>{"user_id", "photo_id", "role_id", "currency", "price"}));
    EXPECT_EQ(data["photo_id"], "SR");
    EXPECT_EQ(data["currency"], "diamond");
    EXPECT_EQ(data["price"], 144);
    EXPECT_TRUE(view->openBtn->gameObject()->activeSelf());
    // Bought: no discount badge and no full price left beside the open button, now or when shown again.
    EXPECT_FALSE(view->discountObj->activeSelf());
    EXPECT_FALSE(view->originalPriceText->gameObject()->activeSelf());
    pages_->Hide(LAYERS::ShowRewardView);
    StepSeconds(0.5);
    // Asks again with discount 8, so the missing badge must come from the photo being owned and
    // not from a missing discount.
    view = ShowPhoto(Photo("M1", "SR"), 8);
    EXPECT_TRUE(view->openBtn->gameObject()->activeSelf());
    EXPECT_FALSE(view->discountObj->activeSelf());
    EXPECT_FALSE(view->originalPriceText->gameObject()->activeSelf());
    EXPECT_FALSE(view->BuyBtn->gameObject()->activeSelf());
    EXPECT_TRUE(HasToast("Buy Success!"));
    // Survives a restart.
    NextStart();
    // Read after the restart, so both halves of the claim, the 144 gems paid and the photo, must
    // have reached the save.
    EXPECT_EQ(Gems(), 500 - 144);
    EXPECT_TRUE(OwnsPhoto("M1", "SR"));
}

TEST_F(PhotoPurchaseViewTest, PhotoPurchaseRefusalsSpendNothing) {
    struct Case {
        const char* what;
        const char* photo;
        std::function<void()> before;
        bool shards;
        const char* toast;
    };
    // GiveGems adds to a balance that carries over from row to row, so the 100 gem row must stay
    // ahead of the 500 gem rows: 100 is short of 180, while later rows can afford the price and
    // are refused for another reason. The protected save comes last, where it cannot disturb other
    // rows. A null toast means that no message is checked.
    const Case cases[] = {
        {"a short shard pool", "SR", [] { GiveShards(5); }, true, "Not enough shards"},
        {"gems short of the price", "SR", [] { GiveGems(100); }, false, "Not enough gems"},
        {"a VIP photo", "VIP", [] { GiveGems(500); }, false, nullptr},
        {"a role the player lacks", "LOCKED", [] { GiveGems(500); }, false, "Unlock this character first"},
        {"a photo save that fails", "SR",
         [] {
             GiveGems(500);
             // With the photo record protected, the purchase cannot be saved, so the payment that
             // belongs to the same claim must not stay either.
             engine::Storage::SaveGames().Protect(LocalUserSGFKey::LocalUserCharacterPhotoDatas_SGFkey);
         },
         false, "The purchase failed, nothing was spent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextStart();
        c.before();
        // Read after the row's gift, so the comparison covers the purchase attempt alone.
        const int gems = Gems();
        const int shards = Shards();
        const std::string role = std::string(c.photo) == "LOCKED" ? "M2" : "M1";
        RolePhotoRewardView* view = ShowPhoto(Photo(role, c.photo), 0);
        const int before = Purchases();
        Tap(view->transform(), c.shards ? "ShardBuyBtn" : "BuyBtn");
        EXPECT_EQ(Gems(), gems);
        EXPECT_EQ(Shards(), shards);
        EXPECT_FALSE(OwnsPhoto(role, c.photo));
        // The list is never cleared between rows, so a success event from an earlier row would
        // show here too.
        EXPECT_TRUE(bought_.empty());
        EXPECT_EQ(Purchases(), before);
        // A refusal must also end the purchase state, or the player could not try again on the
        // open screen.
        EXPECT_FALSE(view->purchaseInProgress()) << "the buttons are usable again";
        EXPECT_TRUE(view->BuyBtn->interactable());
        if (c.toast) {
            EXPECT_TRUE(HasToast(c.toast));
        }
        // Repeats the check on the saved state: a refusal that looked right in memory could still
        // have written a payment.
        NextStart();
        EXPECT_EQ(Gems(), gems);
        EXPECT_FALSE(OwnsPhoto(role, c.photo));
        pages_->Hide(LAYERS::ShowRewardView);
        StepSeconds(3);  // the toasts go
    }
}

TEST_F(PhotoPurchaseViewTest, PhotoPurchaseWithShardsSpendsTheShardPrice) {
    GiveShards(20);
    RolePhotoRewardView* view = ShowPhoto(Photo("M1", "SR"), 0);
    Tap(view->transform(), "ShardBuyBtn");
    // 20 shards less the undiscounted price of 9.
    EXPECT_EQ(Shards(), 11);
    EXPECT_TRUE(OwnsPhoto("M1", "SR"));
    EXPECT_TRUE(log_->Contains(R"("currency":"role_shard","price":9)"));
    // A second tap on the open screen pays nothing more.
    view->OnShardBuyBtnClick();
    // The handlers are called directly, as the buttons may no longer be there to tap. Both
    // currencies are tried, because a photo bought with shards must not be sold again for gems.
    view->OnBuyBtnClick();
    EXPECT_EQ(Shards(), 11);
    EXPECT_EQ(bought_.size(), 1u);
}

TEST_F(PhotoPurchaseViewTest, PhotoViewerReusesItemsForThePicturesAndHidesTheRest) {
    pages_->Open(LAYERS::RolePhotoShowPanel);
    StepSeconds(0.5);
    auto* viewer = ScreenView<RolePhotoShowView>("RolePhotoShowPanel");
    const std::shared_ptr<CharacterPhotoItem> five =
        RoleAddressableManager::Instance()->FindPhoto("M1", "FIVE");
    // The larger photo goes first, so that the smaller one afterwards leaves items over.
    viewer->SetData(*five, "M1");
    StepFrames(10);
    engine::Transform* parent = viewer->photoParent.get();
    ASSERT_EQ(parent->childCount(), 5);
    // Remembers the objects themselves: equal counts alone would not show whether items were
    // reused or replaced.
    std::vector<engine::GameObject*> items;
    for (int i = 0; i < 5; ++i) items.push_back(parent->GetChild(i)->gameObject());
    const std::shared_ptr<CharacterPhotoItem> three =
        RoleAddressableManager::Instance()->FindPhoto("M1", "SR");
    viewer->SetData(*three, "M1");
    StepFrames(10);
    ASSERT_EQ(parent->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parent->GetChild(i)->gameObject(), items[i]);
        // SR has three pictures, so items 0 to 2 stay active while 3 and 4 are switched off but
        // kept as children.
        EXPECT_EQ(items[i]->activeSelf(), i < 3) << i;
    }
    // Each picture keeps its own asset; a tap opens it full screen with its ids.
    EXPECT_EQ(items[2]->GetComponentInChildren<engine::Image>(true)->sprite(), made_["pic/M1/SR/C3"].get());
    items[1]->GetComponentInChildren<engine::Button>(true)->onClick().Invoke();
    StepSeconds(0.5);
    auto* preview = ScreenView<RoleResPreviewView>("PreviewPanel");
    EXPECT_TRUE(Screen("PreviewPanel")->activeSelf());
    EXPECT_EQ(preview->photoId(), "SR");
    EXPECT_EQ(preview->roleId(), "M1");
    EXPECT_EQ(preview->childId(), "C2");
    // The text follows the photo's pictures and not the five children that still exist.
    EXPECT_EQ(viewer->countText->text(), "3 photos");
}

TEST_F(PhotoPurchaseViewTest, IllustrationPurchaseInEachCurrency) {
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::NONE);
    GiveGems(150);
    GiveShards(9);
    struct Case {
        const char* id;
        std::function<int()> balance;
        int left;
    };
    // Coins() is read while the table is built, after the 100 coins were added, so the row expects
    // 50 less than that. IG costs 100 of the 150 gems, and IS uses up all 9 shards.
    const Case cases[] = {{"IG", Gems, 50}, {"IC", Coins, Coins() - 50}, {"IS", Shards, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RoleRewardView* card = ShowIllustration(c.id);
        ASSERT_TRUE(card->BuyBtn->gameObject()->activeSelf());
        EXPECT_TRUE(card->lockPlate->activeSelf()) << "the lock texts' backing shows with them";
        // Calling the handler twice in a row, with no frame between, stands for a double tap; the
        // balance, and the count of one event below, show that the second did nothing.
        card->OnBuyBtnClick();
        card->OnBuyBtnClick();  // a double tap pays once
        EXPECT_EQ(c.balance(), c.left);
        EXPECT_TRUE(ImagePackGameController::GetUserCharacterIllustration("M1", c.id));
        EXPECT_EQ(std::count(illustrations_.begin(), illustrations_.end(), std::string("M1-") + c.id), 1);
        EXPECT_FALSE(card->BuyBtn->gameObject()->activeSelf());
        EXPECT_FALSE(card->lockPlate->activeSelf());
        pages_->Hide(LAYERS::ShowRewardView);
        StepSeconds(0.5);
    }
    // Short of gems: nothing happens; an owned illustration is not sold again.
    RoleRewardView* card = ShowIllustration("IU");
    // IU uses the same gem rule as IG and costs 100, but only 50 gems are left.
    card->OnBuyBtnClick();
    EXPECT_EQ(Gems(), 50);
    EXPECT_FALSE(ImagePackGameController::GetUserCharacterIllustration("M1", "IU"));
    pages_->Hide(LAYERS::ShowRewardView);
    StepSeconds(0.5);
    // Brings the balance to 550, so that ownership is the only reason left to refuse IG.
    GiveGems(500);
    card = ShowIllustration("IG");
    EXPECT_FALSE(card->BuyBtn->gameObject()->activeSelf()) << "owned: not for sale";
    card->OnBuyBtnClick();
    EXPECT_EQ(Gems(), 550);
    // Three events for three purchases: neither the refused IU nor the repeated IG announced
    // anything.
    EXPECT_EQ(illustrations_.size(), 3u);
}

TEST_F(PhotoPurchaseViewTest, IllustrationCardSkinsByRarityAndARoleHasNoPrice) {
    RoleRewardView* card = ShowIllustration("IG");  // SR
    EXPECT_EQ(card->RoleLeftBg->sprite(), engine::SpriteLibrary::GetShared("Image/Box/BoxSR1").get());
    pages_->Hide(LAYERS::ShowRewardView);
    StepSeconds(0.5);
    card = ShowIllustration("IU");  // UR keeps what was shown
    // No skin is applied for this rarity, so the sprite is still the one set for IG. The check
    // relies on IG having been shown first.
    EXPECT_EQ(card->RoleLeftBg->sprite(), engine::SpriteLibrary::GetShared("Image/Box/BoxSR1").get());
    pages_->Hide(LAYERS::ShowRewardView);
    StepSeconds(0.5);
    // A role presentation: no buy button, no lock objects.
    pages_->Open(LAYERS::ShowRewardView, true, false, {}, [](engine::Transform* screen) {
        // SetId presents the role itself and brings no illustration item, so the parts that IU
        // left on the shared card must be hidden again.
        screen->gameObject()->GetComponent<ShowRewardView>()->RoleRewardItemUnit->SetId("M1");
    });
    StepSeconds(1);
    EXPECT_FALSE(card->BuyBtn->gameObject()->activeSelf());
    EXPECT_FALSE(card->LockText->gameObject()->activeSelf());
    EXPECT_FALSE(card->UnLockText->gameObject()->activeSelf());
    EXPECT_EQ(card->type(), RoleResPreviewType::ImagePack);
}

TEST_F(PhotoPurchaseViewTest, PhotoPurchaseFromTheStoreCellToTheViewerAndBack) {
    GiveGems(500);
    parts_.tabs->ShowTab(HomeTabName::Roles, false);
    StepFrames(1);
    Tap(parts_.home->transform(), "PhotoStoreBtn");
    auto* store = ScreenView<RoleResStoreView>("RoleResStorePanel");
    ASSERT_TRUE(Screen("RoleResStorePanel")->activeSelf());
    ASSERT_EQ(store->discountPhotos().size(), 1u);  // SR, the one discounted photo for sale
    // The search starts at DiscountGroup so that the tap lands on the discount cell, which hands
    // its discount on to the reward screen.
    Tap(FindDeep(store->transform(), "DiscountGroup"), "IPGHV_SR");
    ASSERT_TRUE(Screen("ShowRewardView")->activeSelf());
    RolePhotoRewardView* reward = ScreenView<ShowRewardView>("ShowRewardView")->RolePhotoRewardView.get();
    // 80 percent of 180, which shows that the discount travelled from the cell to the reward
    // screen.
    EXPECT_EQ(reward->priceText->text(), "144");
    EXPECT_TRUE(reward->ShardBuyBtn->gameObject()->activeSelf());
    Tap(reward->transform(), "BuyBtn");
    EXPECT_EQ(Gems(), 356);
    EXPECT_TRUE(HasToast("Buy Success!"));
    // The store's cell shows the photo owned.
    auto* cell =
        FindDeep(store->transform(), "IPGHV_SR")->gameObject()->GetComponent<CharacterPhotoStoreView>();
    // The store stayed open beneath the reward screen, so its cell must have been updated by the
    // purchase itself, without being opened again.
    EXPECT_TRUE(cell->data()->IsOwned);
    EXPECT_TRUE(cell->photoBgImageMask->gameObject()->activeSelf());
    Tap(reward->transform(), "OpenBtn");
    // Covers the whole reveal, after which the viewer has replaced the reward screen.
    StepSeconds(6);
    ASSERT_TRUE(Screen("RolePhotoShowPanel")->activeSelf());
    auto* viewer = ScreenView<RolePhotoShowView>("RolePhotoShowPanel");
    ASSERT_TRUE(viewer->data());
    EXPECT_EQ(viewer->data()->CharacterPhotoId, "SR");
    EXPECT_FALSE(Screen("ShowRewardView")->activeSelf());
    // Closing the viewer and the store comes back to the Roles tab.
    Tap(Screen("RolePhotoShowPanel")->transform(), "CloseBtn");
    StepSeconds(0.5);
    EXPECT_FALSE(Screen("RolePhotoShowPanel")->activeSelf());
    EXPECT_TRUE(Screen("RoleResStorePanel")->activeSelf());
    Tap(Screen("RoleResStorePanel")->transform(), "CloseBtn");
    StepSeconds(0.5);
    EXPECT_FALSE(Screen("RoleResStorePanel")->activeSelf());
    // The home screen must still be on the tab from which the store was opened.
    EXPECT_TRUE(FindDeep(parts_.home->transform(), "RoleTabView")->gameObject()->activeSelf());
    // An owned cell opens the preview.
    Tap(parts_.home->transform(), "PhotoStoreBtn");
    // The same cell led to the purchase before. Now that the photo is owned, the tap goes to the
    // preview instead.
    Tap(FindDeep(store->transform(), "DiscountGroup"), "IPGHV_SR");
    EXPECT_TRUE(Screen("PreviewPanel")->activeSelf());
    EXPECT_EQ(ScreenView<RoleResPreviewView>("PreviewPanel")->photoId(), "SR");
}

TEST_F(PhotoPurchaseViewTest, ThePhotoStoresScreensOpenWithTheirOwnLayerSettings) {
    for (LAYERS layer : {LAYERS::RoleResStorePanel, LAYERS::RoleResStoreGroupMore, LAYERS::PreviewPanel,
                         LAYERS::RolePhotoShowPanel, LAYERS::ShowRewardView}) {
        SCOPED_TRACE(LayerName(layer));
        // LayerName's result is turned into a string first, because Screen takes a C string.
        engine::GameObject* screen = Screen(std::string(LayerName(layer)).c_str());
        ASSERT_NE(screen, nullptr);
        const BaseLayer* settings = screen->GetComponent<BaseLayer>();
        ASSERT_NE(settings, nullptr);
        // A screen's own settings must name the layer it is opened as; settings copied from
        // another screen would pass the null check but fail here.
        EXPECT_EQ(settings->GetLayerType(), layer);
    }
    pages_->Open(LAYERS::RoleResStorePanel);
    StepSeconds(0.5);
    // Opening the store for real shows that the page code finds the settings component too, since
    // it would log this text otherwise.
    EXPECT_FALSE(log_->Contains("BaseLayer component not found"));
}

}  // namespace
}  // namespace game::testing_photo_store
