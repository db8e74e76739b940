// The store's screens built as the game builds them, driven through their buttons: the tabs, the prop
// list and buy window, the shortage prompt, the energy store, the VIP screen and its showcase.
#include "tests/game/Economy/EconomyFixture.h"

#include "game/Economy/BoxScreens.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardUnit.h"
#include "game/Gifts/CurrencyItemsController.h"
#include "game/Gifts/CurrencyItemsManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/BuyPropWindowPanel.h"
#include "game/Store/GameProductsPanel.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/Store/PanelSlotManager.h"
#include "game/Store/QueensPlayer.h"
#include "game/Store/RewardedAdManager.h"
#include "game/Store/StoreScreens.h"
#include "game/Store/StoreTabBtn.h"
#include "game/Store/StoreTabViewGroup.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/Store/VipStoreLayer.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Box 1001 holds five rewards whose probability ranges are 20 wide and together cover 0 to 100.
// HpValueRestoreMinutes of 120 yields the two-hour hints, and VIP tier 1 has one privilege where
// tiers 2 and 3 have two, which the tests tell apart by counting rows.
constexpr const char* kConfig = R"({
  "ItemRule":[{"Key":0},{"Key":1},{"Key":2},{"Key":3}],
  "boxConfig":[{"Id":1001,"IsOpen":true,"BoxRewardModels":[
    {"IsShow":true,"MinRewardCount":50,"MaxRewardCount":50,"RewardProbabilities":{"BaseProbability":[0,20]},
     "Reward":{"Type":1,"Key":"COIN","Value":"50"}},
    {"IsShow":true,"MinRewardCount":100,"MaxRewardCount":100,"RewardProbabilities":{"BaseProbability":[20,40]},
     "Reward":{"Type":1,"Key":"COIN","Value":"100"}},
    {"IsShow":true,"MinRewardCount":5,"MaxRewardCount":5,"RewardProbabilities":{"BaseProbability":[40,60]},
     "Reward":{"Type":1,"Key":"GEM","Value":"5"}},
    {"IsShow":true,"MinRewardCount":1,"MaxRewardCount":1,"RewardProbabilities":{"BaseProbability":[60,80]},
     "Reward":{"Type":2,"Key":"GO1","Value":"1"}},
    {"IsShow":true,"MinRewardCount":1,"MaxRewardCount":1,"RewardProbabilities":{"BaseProbability":[80,100]},
     "Reward":{"Type":2,"Key":"SHUFFLE","Value":"1"}}]}],
  "gameInitConfig":{"HpValueRestoreMinutes":120},
  "serviceLevelConfig":[
    {"ServiceType":0,"ServiceLevel":1,"ExpireDays":7,"PrivilegeDetailIds":["DailyCoins"]},
    {"ServiceType":0,"ServiceLevel":2,"ExpireDays":30,"PrivilegeDetailIds":["DailyCoins","NoMandatoryAds"]},
    {"ServiceType":0,"ServiceLevel":3,"ExpireDays":0,"PrivilegeDetailIds":["DailyCoins","NoMandatoryAds"]}],
  "privilegeDetailsConfig":[
    {"PrivilegeId":"NoMandatoryAds","PrivilegeType":2,"PrivilegeLevel":1,"Description":"No ads"},
    {"PrivilegeId":"DailyCoins","PrivilegeType":1,"PrivilegeLevel":1,"MaxUseTimes":1,"Description":"{0} coins a day",
     "Reward":{"Type":1,"Value":"100","Key":"COIN"}}]})";

// Builds the real pages in a scene and operates them through the components' own buttons. The
// current store tab, the locale, the advert manager and the account are shared statics, so SetUp
// gives them known values and TearDown clears those this fixture changed.
class StoreScreensTest : public economy_testing::EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        LocaleManager::Reset();
        // Only these patterns are translated. Other texts are expected as their bare keys, for
        // example "PurchaseFailed" in a toast.
        LocaleManager::AddLocaleData({{"en",
                                       {{"Auto_Energy_Recovery", "Next energy in {0}"},
                                        {"VIPPermanent", "Permanent VIP"},
                                        {"VIPTimeRemaining", "{0} days left"}}}});
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
        // Config is virtual and SetUp runs after construction, so a derived fixture's
        // configuration is the one loaded here.
        LoadCommonConfig(Config());
        UserAssetsController::Init();  // 20 coins
        Utils::SetServerDateTime(engine::DateTime(2026, 5, 4, 10, 0, 0, engine::DateTimeKind::Utc));
        RewardedAdManager::ResetForTests();
        // A tab left by an earlier test would otherwise decide which one the store opens on.
        Cache::Shop_temp_data::currentStoreTab = StoreTabName::HOME;
        // Collects popup lines as key, "x" and number, for example "GO1x6".
        EventManager::OnShowRewardsView.Subscribe(
            [this](std::vector<std::shared_ptr<NormalRewardModel>> lines, bool, bool, LAYERS) {
                for (const auto& l : lines)
                    popups_.push_back(l->childKey + "x" + std::to_string(l->rewardNumber));
            });
        // The scene is described by a callback, which builds the screens when LoadScene asks for
        // it.
        engine::SceneManager::RegisterScene("GameScene", [](engine::Scene&) {
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
            Pages* pages = BuildPagesRoot(canvas->transform());
            engine::Transform* root = pages->transform();
            // The pages root already has one child for each layer, and the child's name selects
            // the builder that fills it. The shortage prompt has a builder of its own; every other
            // name goes to BuildStoreScreen.
            for (int c = 0; c < root->childCount(); ++c) {
                engine::Transform* screen = root->GetChild(c);
                const std::string name = screen->gameObject()->name();
                if (name == "ToStoreAlertPanel")
                    BuildToStoreAlertPanel(screen);
                else
                    BuildStoreScreen(screen, name);
            }
            // A separate pass after all screens are built, so that every layer starts hidden and
            // becomes visible only when a test opens it.
            for (int c = 0; c < root->childCount(); ++c) root->GetChild(c)->gameObject()->SetActive(false);
        });
        engine::SceneManager::LoadScene("GameScene");
        // Two frames let the freshly loaded scene settle before a test touches it.
        StepFrames(2);
    }
    void TearDown() override {
        RewardedAdManager::ResetForTests();
        Cache::Shop_temp_data::currentStoreTab = StoreTabName::HOME;
        LocaleManager::Reset();
        EconomyTest::TearDown();
    }
    // The common configuration the screens read.
    virtual std::string Config() const { return kConfig; }
    // Dereferences the instance, so it is valid only once the scene has been loaded.
    static Pages& Layers() { return *Pages::Instance(); }
    // Finds a layer by its name under the pages root and returns the requested component, or null
    // when the layer is absent or does not carry it. A hidden layer is found too, so a result says
    // nothing about visibility.
    template <class T>
    static T* Screen(LAYERS lay) {
        engine::Transform* t = Layers().transform()->Find(std::string(LayerName(lay)));
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    static bool Shown(LAYERS lay) { return Layers().IsLayerActive(lay); }
    // Opening is followed by two frames, so callers can read texts and states right away.
    void OpenLayer(LAYERS lay) {
        Layers().Open(lay, true, true);
        StepFrames(2);
    }
    // Invokes the click only if a player could have clicked: the button must be interactable and
    // visible through all its parents. A failed assertion leaves this function and records a
    // failure, but the calling test goes on.
    static void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable() && button->gameObject()->activeInHierarchy()) << button->name();
        button->onClick().Invoke();
    }
    // Looks for an exact text among the toasts that exist at this moment. Capitals count, and
    // toasts without a message text are skipped.
    static bool ToastShown(const std::string& text) {
        for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
            if (item->messageText && item->messageText->text() == text) return true;
        return false;
    }
    static int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    static int Gems() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM); }
    // Reaches the amount by adding or spending the difference, so the ordinary account rules
    // apply: from 20 to 1000 adds 980, and an equal amount does nothing.
    static void SetCoins(int n) {
        const int now = Coins();
        if (now < n)
            UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, n - now, GetRewardWay::TEST);
        if (now > n)
            UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::COIN, now - n, UseRewardWay::NONE);
    }
    // The same for gems.
    static void SetGems(int n) {
        const int now = Gems();
        if (now < n)
            UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, n - now, GetRewardWay::TEST);
        if (now > n)
            UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::GEM, now - n, UseRewardWay::NONE);
    }
    // Null when no button carries the name; Press reports that as a failure.
    static StoreTabBtn* TabButton(StoreTabName name) {
        for (StoreTabBtn* b : engine::GameObject::FindObjectsOfType<StoreTabBtn>())
            if (b->Name == name) return b;
        return nullptr;
    }
    // Returns the name of the first panel switched on. The value -1 stands for none shown and
    // equals no expected tab.
    static StoreTabName ShownTab() {
        for (const auto& panel : StoreTabViewGroup::Instance()->storeTabs())
            if (panel->gameObject()->activeSelf()) return panel->Name;
        return static_cast<StoreTabName>(-1);
    }
    // Describes an offer of the GO1 prop: the price is for one unit of the offer, and each unit
    // gives the stated number of props.
    static CurrencyItemsModel Item(CURRENCY currency, int price, int value) {
        CurrencyItemsModel item;
        item.Type = PrizeType::PROP;
        item.CurrencyType = currency;
        item.Price = price;
        Reward reward;
        reward.Type = PrizeType::PROP;
        reward.Key = "GO1";
        reward.Value = std::to_string(value);
        item.Reward = reward;
        return item;
    }
    // The item reaches the window through the callback that Open runs on the layer. The lambda
    // holds its own copy, so it does not depend on how long the caller's item lives.
    BuyPropWindowPanel* OpenBuyWindow(const CurrencyItemsModel& item) {
        Layers().Open(LAYERS::BuyPropWindowPanel, true, true, {}, [item](engine::Transform* layer) {
            layer->gameObject()->GetComponent<BuyPropWindowPanel>()->SetData(item);
        });
        StepFrames(2);
        return Screen<BuyPropWindowPanel>(LAYERS::BuyPropWindowPanel);
    }
    std::vector<std::string> popups_;
};

// Choosing the shown tab again must still animate and notify, even though its own button is
// disabled and a click cannot do it.
TEST_F(StoreScreensTest, StoreTabsReopenOnHomeAndATabChosenAgainPunchesAgain) {
    Layers().ToStore(StoreTabName::GEMS);
    StepFrames(2);
    ASSERT_TRUE(Shown(LAYERS::StorePanel));
    EXPECT_EQ(ShownTab(), StoreTabName::GEMS);
    StoreTabBtn* gems = TabButton(StoreTabName::GEMS);
    ASSERT_NE(gems, nullptr);
    EXPECT_FALSE(gems->button()->interactable()) << "the shown tab's button rests";
    // Read after opening, so the check below counts only the punch added by the repeated choice.
    const int punches = gems->punches();
    std::vector<StoreTabName> raised;
    // Subscribed after the first opening; the single entry expected below therefore comes from the
    // repeated choice.
    StoreTabViewGroup::Instance()->OnStoreTabSelected.Subscribe([&](StoreTabName t) { raised.push_back(t); });
    // Called directly, since Press would reject the resting button.
    StoreTabViewGroup::Instance()->ShowStoreTab(StoreTabName::GEMS, true);
    EXPECT_EQ(gems->punches(), punches + 1);
    EXPECT_EQ(raised, std::vector{StoreTabName::GEMS});
    Press(TabButton(StoreTabName::PROPS)->button());
    EXPECT_EQ(ShownTab(), StoreTabName::PROPS);
    // Moving to another tab frees the button of the one left behind.
    EXPECT_TRUE(gems->button()->interactable());

    // Closing discards the chosen tab: PROPS was showing, yet a plain opening without ToStore
    // starts on HOME.
    Layers().Hide(LAYERS::StorePanel, true);
    StepFrames(2);
    OpenLayer(LAYERS::StorePanel);
    EXPECT_EQ(ShownTab(), StoreTabName::HOME) << "closed and opened again without a chosen tab";
}

// Supplies its own two items, one priced in each currency, and follows one of them from the list
// into the buy window.
TEST_F(StoreScreensTest, GameProductsListsEveryItemWithItsCurrencyIcon) {
    {
        // The stored text is set under the loader's own key before the loader runs, so
        // initialization picks up these two items.
        auto& loader = AppConfig::Data().CurrencyItemsConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), R"({"currencyItemsConfig":[
          {"Id":0,"Type":2,"CurrencyType":0,"Price":60,"Reward":{"Type":2,"Value":"1","Key":"GO1","ImageKey":"GO1"}},
          {"Id":1,"Type":2,"CurrencyType":1,"Price":5,"Reward":{"Type":2,"Value":"2","Key":"GO3","ImageKey":"GO3"}}]})");
        auto task = loader.InitializeAsync(std::nullopt);
        // The load finishes while the runtime is being pumped, so waiting without pumping would
        // not end.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
        // Reset after the load and before the tab opens, so the list is built from the new items.
        CurrencyItemsManager::Instance().ResetForTests();
    }
    Layers().ToStore(StoreTabName::PROPS);
    StepFrames(2);
    auto units = engine::GameObject::FindObjectsOfType<GameProductUnit>();
    auto items = CurrencyItemsController::GetAllCurrencyItemsConfig();
    ASSERT_TRUE(items);
    // One unit for each configured item, with none dropped or doubled.
    ASSERT_EQ(units.size(), items->size());
    EXPECT_EQ(CurrencySmallIconKey(CURRENCY::GEM), "GEMSMALL_1");
    EXPECT_EQ(CurrencySmallIconKey(CURRENCY::COIN), "COINSMALL_1");
    // A currency without a small icon gives no key at all instead of a made-up one.
    EXPECT_FALSE(CurrencySmallIconKey(CURRENCY::AdSkipTicket));
    // Which unit comes first is not fixed, so the checks compare it with the item it holds itself
    // and not with a literal price.
    GameProductUnit* first = units.front();
    ASSERT_TRUE(first->currencyItemsModel);
    EXPECT_EQ(first->priceText->text(), std::to_string(first->currencyItemsModel->Price));
    Press(first->buyButton.get());
    StepFrames(2);
    EXPECT_TRUE(Shown(LAYERS::BuyPropWindowPanel)) << "the unit's buy button opens the buy window";
    EXPECT_EQ(Screen<BuyPropWindowPanel>(LAYERS::BuyPropWindowPanel)->currencyItemsModel->Id,
              first->currencyItemsModel->Id);
}

// Each unit costs 50 coins and gives 2 props. Three units must be charged and granted as one
// purchase: 150 coins, 6 props and a single popup line.
TEST_F(StoreScreensTest, BuyPropWindowSellsTheChosenQuantityInOneLine) {
    SetCoins(1000);
    BuyPropWindowPanel* window = OpenBuyWindow(Item(CURRENCY::COIN, 50, 2));
    ASSERT_NE(window, nullptr);
    auto* comment = window->gameObject()->GetComponentInChildren<BuyProductComment>();
    ASSERT_NE(comment, nullptr);
    EXPECT_FALSE(comment->reduceBtn->interactable()) << "not below 1";
    // Called past the disabled button to show that the method itself keeps the lower bound.
    comment->OnReduce();
    EXPECT_EQ(comment->currentNum, 1);
    // From 1, 120 additions would reach 121; the count stops at 99.
    for (int i = 0; i < 120; ++i) comment->OnAdd();
    EXPECT_EQ(comment->currentNum, 99) << "not above 99";
    // The price follows the quantity at once: 99 times 50 is 4950.
    EXPECT_EQ(window->priceText->text(), std::to_string(99 * 50));
    while (comment->currentNum > 3) comment->OnReduce();
    EXPECT_EQ(window->priceText->text(), "150");
    const int props = UserAssetsController::GetUserAssetsPropDatas(PROP::GO1);
    Press(window->buyButton.get());
    // 3 units of 2 props each.
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(PROP::GO1), props + 6);
    EXPECT_EQ(Coins(), 850);
    // One line with the sum; three separate grants would have read GO1x2 three times.
    EXPECT_EQ(popups_, std::vector<std::string>{"GO1x6"});
    EXPECT_TRUE(window->buyButton->interactable()) << "clickable again at once after a purchase";
}

// Two ways a purchase can fail: too little money, which locks the button for three seconds and
// leads to the store, and a grant that does not go through, which must return the price already
// taken.
TEST_F(StoreScreensTest, BuyPropWindowRestsThreeSecondsAfterAShortageAndAFailedGrantCostsNothing) {
    // Ten short of the price of 50.
    SetCoins(40);
    BuyPropWindowPanel* window = OpenBuyWindow(Item(CURRENCY::COIN, 50, 1));
    Press(window->buyButton.get());
    StepFrames(2);
    EXPECT_TRUE(ToastShown("Not_enough_coins"));
    EXPECT_TRUE(Shown(LAYERS::ToStoreAlertPanel));
    // A shortage of coins points the prompt at the gold tab.
    EXPECT_EQ(Screen<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel)->storeTab(), StoreTabName::GOLD);
    EXPECT_EQ(Coins(), 40);
    // 2.9 seconds is still inside the pause, and 0.2 more passes its end.
    StepSeconds(2.9);
    EXPECT_FALSE(window->buyButton->interactable());
    StepSeconds(0.2);
    EXPECT_TRUE(window->buyButton->interactable());

    // A grant that cannot be saved puts the price back too.
    Layers().Hide(LAYERS::ToStoreAlertPanel, true);
    Layers().Hide(LAYERS::BuyPropWindowPanel, true);
    StepFrames(2);
    SetCoins(100);
    CurrencyItemsModel broken = Item(CURRENCY::COIN, 50, 1);
    // No prop has this key, so the price can be paid but the reward cannot be granted.
    broken.Reward->Key = "NoSuchProp";
    window = OpenBuyWindow(broken);
    Press(window->buyButton.get());
    StepFrames(2);
    EXPECT_TRUE(ToastShown("PurchaseFailed"));
    // Payment and grant belong together, so all 100 coins are back.
    EXPECT_EQ(Coins(), 100);
    // Reloading shows that the saved balance was restored as well and not just the one in memory.
    Restart();
    EXPECT_EQ(Coins(), 100) << "as saved";
}

// The prompt keeps a tab of its own, chosen from the currency it is given, and uses it when its
// store button is pressed. The rows depend on their order, because the last one expects the tab
// left by the row before it.
TEST_F(StoreScreensTest, ToStoreAlertLeadsToTheTabOfItsCurrency) {
    struct Row {
        CURRENCY currency;
        bool temporary;
        StoreTabName tab;
    };
    for (const Row& row : std::vector<Row>{{CURRENCY::COIN, false, StoreTabName::GOLD},
                                           {CURRENCY::AdSkipTicket, false, StoreTabName::PROPS},
                                           // any other currency changes nothing: the last tab stays
                                           {CURRENCY::None, false, StoreTabName::PROPS}}) {
        SCOPED_TRACE(static_cast<int>(row.currency));
        // Set to HOME for every row, so a row ending on PROPS got that tab from the prompt and not
        // from the shared value.
        Cache::Shop_temp_data::currentStoreTab = StoreTabName::HOME;
        OpenLayer(LAYERS::ToStoreAlertPanel);
        auto* alert = Screen<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel);
        alert->SetData(row.currency, {}, row.temporary);
        Press(alert->storeButton.get());
        StepFrames(2);
        EXPECT_TRUE(Shown(LAYERS::StorePanel));
        EXPECT_EQ(ShownTab(), row.tab);
        EXPECT_FALSE(Shown(LAYERS::ToStoreAlertPanel));
        // The store is closed so that the next row has to open it again.
        Layers().Hide(LAYERS::StorePanel, true);
        StepFrames(2);
    }
    // The temporary gem store keeps the stored tab; the prompt goes only once the store opened.
    Cache::Shop_temp_data::currentStoreTab = StoreTabName::PROPS;
    OpenLayer(LAYERS::ToStoreAlertPanel);
    auto* alert = Screen<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel);
    // The last argument asks for the temporary gem store in place of the regular one.
    alert->SetData(CURRENCY::GEM, {}, true);
    EXPECT_EQ(Cache::Shop_temp_data::currentStoreTab, StoreTabName::PROPS);
    // The step runs only where no template exists for that panel; with one, the press would open
    // it and the prompt would not stay.
    if (!engine::Templates::Has("TemporaryGemStorePanel")) {
        Press(alert->storeButton.get());
        StepFrames(2);
        EXPECT_TRUE(Shown(LAYERS::ToStoreAlertPanel)) << "no temporary store: the prompt stays";
    }
    // Built under the pages root and switched off, so it is shown only if the press below opens
    // it.
    BuildTemporaryGemStore(Layers().transform())->SetActive(false);
    Press(alert->storeButton.get());
    StepFrames(2);
    EXPECT_TRUE(Shown(LAYERS::TemporaryGemStorePanel));
    EXPECT_FALSE(Shown(LAYERS::ToStoreAlertPanel));
    // The close button hides the prompt.
    OpenLayer(LAYERS::ToStoreAlertPanel);
    Press(alert->closeButton.get());
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(LAYERS::ToStoreAlertPanel));
}

// HintText takes the stamp, the current time and the interval as arguments, so the countdown can
// be checked without waiting or changing the clock.
TEST_F(StoreScreensTest, HeartStoreLayerHintCountsDownFromTheStamp) {
    struct Row {
        std::int64_t stamp, now;
        int minutes;
        const char* hint;
    };
    // Any large second count serves, since the result rests only on the difference between now and
    // the stamp.
    const std::int64_t t = 1'800'000'000;
    // Without a countdown the whole interval, written as a countdown would be.
    for (const Row& row : std::vector<Row>{{0, t, 120, "Next energy in 02h00m00s"},
                                           {t - 90 * 60, t, 120, "Next energy in 30m00s"},
                                           {t - 59, t, 120, "Next energy in 01h59m01s"},
                                           {t - 60 * 60, t, 120, "Next energy in 01h00m00s"},
                                           {t - 121 * 60, t, 120, "Next energy in 02h00m00s"},
                                           {0, t, 25, "Next energy in 25m00s"}}) {
        SCOPED_TRACE(row.hint);
        EXPECT_EQ(HeartStoreLayer::HintText(row.stamp, row.now, row.minutes), row.hint);
    }
    // Written before the layer opens, so the screen finds no countdown running and shows the full
    // 120 minutes.
    engine::Storage::Prefs().SetInt64(HeartStoreLayer::LastRestoreEnergyTimeKey, 0);
    OpenLayer(LAYERS::HEART);
    EXPECT_EQ(Screen<HeartStoreLayer>(LAYERS::HEART)->Hint->text(), "Next energy in 02h00m00s");
    EXPECT_TRUE(GameplayPause::TimersPaused()) << "the level timers stand while it shows";
    Layers().Hide(LAYERS::HEART, true);
    StepFrames(2);
    // Hiding the layer must release the pause, or the level timers would stand still afterwards.
    EXPECT_FALSE(GameplayPause::TimersPaused());
}

// The coin offer gives 5 energy for 100 coins, and btnBuy1000 gives 100 energy for 100 gems.
// Energy is compared with the value at the start, so the expected additions grow through the test:
// 5, then 105, then 110.
TEST_F(StoreScreensTest, HeartStoreLayerOffersPayInOneClaimAndShortagesLeadToThePrompt) {
    OpenLayer(LAYERS::HEART);
    auto* heart = Screen<HeartStoreLayer>(LAYERS::HEART);
    const int energy = UserAssetsController::GetUserAssetsEnergyDatas();
    // One coin below the price, the closest case that must still be refused.
    SetCoins(99);
    Press(heart->btnCoin.get());
    StepFrames(2);
    // This key is spelt with a capital C, unlike the one the buy window shows.
    EXPECT_TRUE(ToastShown("Not_enough_Coins"));
    EXPECT_TRUE(Shown(LAYERS::ToStoreAlertPanel));
    // The prompt is told which layer sent the player to it.
    EXPECT_EQ(Screen<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel)->layers(), std::vector{LAYERS::HEART});
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), energy);
    // Closed each time, so the next shortage has to open the prompt itself for the check to hold.
    Layers().Hide(LAYERS::ToStoreAlertPanel, true);

    SetGems(99);
    Press(heart->btnBuy1000.get());
    StepFrames(2);
    EXPECT_TRUE(Shown(LAYERS::ToStoreAlertPanel));
    EXPECT_EQ(Screen<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel)->storeTab(), StoreTabName::GEMS);
    EXPECT_FALSE(ToastShown("Not_enough_diamonds")) << "gems: the prompt only";
    Layers().Hide(LAYERS::ToStoreAlertPanel, true);

    // More than the price, so the remaining 50 show that only 100 were taken.
    SetCoins(150);
    Press(heart->btnCoin.get());
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), energy + 5);
    // Exactly the price, which must be enough and leaves nothing.
    SetGems(100);
    Press(heart->btnBuy1000.get());
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), energy + 105);
    // One popup line for each paid offer; the two refused presses added none.
    EXPECT_EQ(popups_, (std::vector<std::string>{"ENERGYx5", "ENERGYx100"}));

    // An advert skipped or failed pays nothing; a completed one pays five once.
    for (AdStatus status : {AdStatus::Skipped, AdStatus::ShowFailed, AdStatus::Completed}) {
        // The hook answers in place of an advert and reports the given status at once.
        RewardedAdManager::SetShowHookForTests(
            [status](RewardedAdManager::AdResultCallback done) { done(status, "", 0); });
        Press(heart->btnAd.get());
        // Press demands an interactable button, so each outcome has to give the button back within
        // this time for the next round to work.
        StepSeconds(1.5);
    }
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), energy + 110);
}

// Follows one VIP layer through four states: no VIP, tier 1 with a claim open, tier 1 already
// claimed, and tier 3. The layer is hidden and not destroyed between openings, so the same pointer
// serves throughout while each opening refreshes what it shows.
TEST_F(StoreScreensTest, VipStoreLayerPreviewsTiersAndClaimsTheDailyCoinsOnce) {
    OpenLayer(LAYERS::VIP);
    auto* vip = Screen<VipStoreLayer>(LAYERS::VIP);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->selectedVip, 2) << "without VIP: tier 2";
    EXPECT_TRUE(vip->thirtyDaysVipButton->selected);
    EXPECT_FALSE(vip->chaimButton->gameObject()->activeSelf());
    EXPECT_FALSE(vip->remaining->gameObject()->activeSelf());
    EXPECT_FALSE(vip->chaimTransform->gameObject()->activeSelf());
    int shownItems = 0;
    // Adds 1 for each visible row. The preselected tier 2 has two privileges in the configuration,
    // so 2 are expected; the remaining rows must be off.
    for (const auto& item : vip->privilegesItems) shownItems += item->gameObject()->activeSelf();
    EXPECT_EQ(shownItems, 2);
    // The amount from the privilege's reward replaces the placeholder in its description.
    EXPECT_EQ(vip->privilegesItems[0]->txtDesc->text(), "100 coins a day");
    Layers().Hide(LAYERS::VIP, true);

    // The player now holds tier 1, and the next opening must preselect that tier in place of the
    // default 2.
    UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType::VIP, 1);
    OpenLayer(LAYERS::VIP);
    EXPECT_EQ(vip->selectedVip, 1);
    EXPECT_TRUE(vip->chaimButton->gameObject()->activeSelf());
    // The expected text takes its number from the controller, so it does not depend on how a
    // started day is counted.
    EXPECT_EQ(vip->remaining->text(),
              std::to_string(UserAssetsController::GetRemainingDays(ServiceType::VIP)) + " days left");
    EXPECT_EQ(vip->dailyCoinsNumber->text(), "×100");
    // Choosing a tier only previews it. The claim button follows the comparison with the tier
    // held: 3 is above 1 and hides it, and going back to 1 shows it again.
    vip->OnClickVipButton(3);
    EXPECT_FALSE(vip->chaimButton->gameObject()->activeSelf()) << "tier 3 is above the one held";
    vip->OnClickVipButton(1);
    EXPECT_TRUE(vip->chaimButton->gameObject()->activeSelf());

    // Read just before the claim, so the difference is the daily reward alone.
    const int coins = Coins();
    Press(vip->chaimButton.get());
    StepFrames(2);
    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_TRUE(ToastShown("Reward claimed successfully!"));
    EXPECT_FALSE(vip->chaimButton->interactable());
    // Called directly because the button is now disabled and Press would reject it. The method has
    // to refuse the second claim on its own.
    vip->OnClickVipChaimButton();
    StepFrames(2);
    EXPECT_TRUE(ToastShown("You have already claimed your reward for today!"));
    EXPECT_EQ(Coins(), coins + 100);
    Layers().Hide(LAYERS::VIP, true);

    // Tier 3 is configured with ExpireDays 0 and shows a fixed text in place of a number of days.
    UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType::VIP, 3);
    OpenLayer(LAYERS::VIP);
    EXPECT_EQ(vip->GetRemainingText(), "Permanent VIP");
}

// The frames stand in the order left, middle, right, starting as a, b, c. Choosing the left one
// shifts the row to c, a, b, and choosing the left one again gives b, c, a.
TEST_F(StoreScreensTest, QueensPlayerRotatesOnlyFromTheSidesAndNotWhileMoving) {
    OpenLayer(LAYERS::VIP);
    auto* queens = Screen<VipStoreLayer>(LAYERS::VIP)->queensPlayer.get();
    ASSERT_NE(queens, nullptr);
    // The frames are held by pointer and not by position, since a rotation changes the place of
    // each.
    ImageFrame* a = queens->if01.get();
    ImageFrame* b = queens->if02.get();
    ImageFrame* c = queens->if03.get();
    EXPECT_EQ(queens->Middle(), b);
    queens->SelectFrame(b);
    EXPECT_FALSE(queens->isAnimating) << "the middle frame does nothing";
    queens->SelectFrame(a);
    EXPECT_TRUE(queens->isAnimating);
    queens->SelectFrame(c);  // ignored mid-rotation
    // Long enough for the rotation to finish. Had the press on c been queued instead of ignored, a
    // would not be resting in the middle now.
    StepSeconds(0.6);
    EXPECT_FALSE(queens->isAnimating);
    EXPECT_EQ(queens->Middle(), a);
    // Only the middle frame's scale is checked: a has grown to the size of the current one.
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, QueensPlayer::CURRENT_SCALE);
    EXPECT_EQ(queens->frames[0].get(), c) << "the right frame wrapped to the left";
    queens->SelectFrame(c);
    StepSeconds(0.6);
    EXPECT_EQ(queens->Middle(), c) << "the left frame again: a second rotation";
    // After two rotations a has travelled from the left through the middle to the right.
    EXPECT_EQ(queens->frames[2].get(), a);
}

// IndexAt turns a scroll position into the reward under the window, and TargetOf gives the
// position at which the reel must stop for a reward.
TEST_F(StoreScreensTest, PanelSlotWindowAndGlideTargets) {
    struct Row {
        float value;
        int count;
        int index;
    };
    // The rows fit value times (count - 1), with a half going to the even neighbour: 0.375 of five
    // is 1.5 and gives 2, while 0.125 of five and 0.5 of two are both 0.5 and give 0. Positions
    // outside 0 to 1 end at the first or last reward, so the index always lies within the list.
    for (const Row& row : std::vector<Row>{{0.7f, 1, 0},
                                           {0.5f, 5, 2},
                                           {0.375f, 5, 2},
                                           {0.125f, 5, 0},
                                           {0.5f, 2, 0},
                                           {1.0f, 5, 4},
                                           {1.4f, 5, 4},
                                           {-0.2f, 5, 0}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(PanelSlotManager::IndexAt(row.value, row.count), row.index);
    }
    // The stop is the centre of the reward's share of the reel, (index + 0.5) / count: 0.5 / 1,
    // then 2.5 / 5, then 4.5 / 5, which is 0.9. Fed back into IndexAt, 0.9 gives 3.6 and so index
    // 4 again.
    EXPECT_FLOAT_EQ(PanelSlotManager::TargetOf(0, 1), 0.5f) << "one reward";
    EXPECT_FLOAT_EQ(PanelSlotManager::TargetOf(2, 5), 0.5f) << "the third of five";
    EXPECT_FLOAT_EQ(PanelSlotManager::TargetOf(4, 5), 0.9f);
    Cache::Game_cache::game_status = "WIN";
    Cache::Game_cache::current_ImagePackGameId = "P001";
    Cache::Game_cache::sub_level = 2;
    Cache::Game_cache::CurrentResIndex = 2;
    EXPECT_EQ(PanelSlotManager::DrawWay(), GetBoxWay::GAMERESULTWIN);
    // Both numbers are 2 here, and one of them is written one higher in the key.
    EXPECT_EQ(PanelSlotManager::DrawKey(), "P001_2_3");
    Cache::Game_cache::game_status = "FAIL";
    EXPECT_EQ(PanelSlotManager::DrawWay(), GetBoxWay::GAMERESULTFAIL);
    // Without a game result the draw belongs to neither a win nor a loss.
    Cache::Game_cache::game_status.reset();
    EXPECT_EQ(PanelSlotManager::DrawWay(), GetBoxWay::NONE);
}

// The reward is drawn and granted as soon as the advert completes; the glide and the popup only
// present it afterwards. The test therefore checks the account first and the reel and popup later.
TEST_F(StoreScreensTest, PanelSlotSpinsOnlyForACompletedAdvertAndGlidesToWhatItDrew) {
    Layers().ToStore(StoreTabName::GIFTBOX);
    StepFrames(2);
    auto* slot = engine::GameObject::FindObjectOfType<PanelSlotManager>();
    ASSERT_NE(slot, nullptr);
    // The glide target below is worked out for five rewards, so the count must be certain first.
    ASSERT_EQ(slot->model->possibleRewards.size(), 5u);
    engine::Button* spin = slot->view->slotButton.get();
    const float before = slot->view->scrollbar->value();
    StepSeconds(0.2);
    EXPECT_NE(slot->view->scrollbar->value(), before) << "the reel scrolls by itself";

    // Sums every kind of asset box 1001 can give, so any of the five rewards raises the total
    // whichever one is drawn.
    auto total = [] {
        return Coins() + Gems() + UserAssetsController::GetUserAssetsPropDatas(PROP::GO1) +
               UserAssetsController::GetUserAssetsPropDatas(PROP::SHUFFLE);
    };
    const int assets = total();
    // These two statuses are not a final answer. The button stays locked, as a press has already
    // disabled it and nothing releases it.
    for (AdStatus inert : {AdStatus::NotReady, AdStatus::Clicked}) {
        RewardedAdManager::SetShowHookForTests(
            [inert](RewardedAdManager::AdResultCallback done) { done(inert, "", 0); });
        // Released by hand, because the previous round leaves it locked and Press would fail.
        spin->SetInteractable(true);
        Press(spin);
        StepFrames(2);
        EXPECT_FALSE(spin->interactable()) << "neither draws nor unlocks";
    }
    RewardedAdManager::SetShowHookForTests(
        [](RewardedAdManager::AdResultCallback done) { done(AdStatus::Skipped, "", 0); });
    spin->SetInteractable(true);
    Press(spin);
    StepFrames(2);
    EXPECT_TRUE(spin->interactable()) << "a skipped advert unlocks";
    EXPECT_EQ(total(), assets);
    EXPECT_TRUE(popups_.empty());

    RewardedAdManager::SetShowHookForTests(
        [](RewardedAdManager::AdResultCallback done) { done(AdStatus::Completed, "", 0); });
    // No release by hand is needed here: the skipped advert has already unlocked the button.
    Press(spin);
    StepFrames(2);
    EXPECT_GT(total(), assets) << "one draw, granted at once";
    ASSERT_EQ(slot->model->wonRewards.size(), 1u);
    // Copied, so the comparisons below do not depend on the model keeping its list of won rewards.
    const Reward won = slot->model->wonRewards.front().Reward;
    // Covers the reel's glide to its stop, but not yet the pause before the popup.
    StepSeconds(0.3 + 1.05);
    int index = 0;
    // Key and value are both compared because two rewards are coins, 50 and 100. The search has no
    // end check and relies on the won reward being one of those possible.
    while (slot->model->possibleRewards[index].Reward.Value != won.Value ||
           slot->model->possibleRewards[index].Reward.Key != won.Key)
        ++index;
    EXPECT_FLOAT_EQ(slot->view->scrollbar->value(), PanelSlotManager::TargetOf(index, 5));
    EXPECT_EQ(slot->view->currentRewardText->text(), won.Value) << "the window shows the won reward";
    EXPECT_TRUE(popups_.empty()) << "the popup waits a second on the won reward";
    // Another 1.05 seconds passes the one-second pause, and the popup must then name exactly the
    // reward granted earlier.
    StepSeconds(1.05);
    EXPECT_EQ(popups_, std::vector<std::string>{won.Key + "x" + won.Value});
    // The reel scrolled by itself before the spin, so an unchanged position half a second later
    // shows that this scrolling has stopped.
    const float rest = slot->view->scrollbar->value();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(slot->view->scrollbar->value(), rest) << "the reel rests on the won reward";
    EXPECT_FALSE(spin->interactable());

    // Nothing drawn: no popup, the held presentation completes silently.
    popups_.clear();
    // Hands over an empty list of rewards, as if the advert completed without a draw.
    slot->OnAdsSuccess({});
    // Longer than the glide and the pause together, which took 0.3 + 1.05 + 1.05 = 2.4 seconds
    // above, so a late popup would have appeared.
    StepSeconds(2.5);
    EXPECT_TRUE(popups_.empty());
    // The presentation must also be released when there is nothing to show, not left as the
    // current one.
    EXPECT_FALSE(RewardPresentation::Current());
}

// The store's texts over the shipped configuration and locale tables, as a player reads them.
class StoreTextsTest : public StoreScreensTest {
  protected:
    // SetUp of the base class calls this, so the same scene is built over the shipped file in
    // place of the small configuration above.
    std::string Config() const override {
        return engine::Resources::LoadText("Json/GameCommonConfig/0").value_or("");
    }
};

// Amounts are taken from the loaded model and not written as literals, so the test checks how
// texts are filled in and survives a change of the shipped values.
TEST_F(StoreTextsTest, TheBoxReelCellsShowTheirAmountsAndTheEnergyLineATime) {
    Layers().ToStore(StoreTabName::GIFTBOX);
    StepFrames(2);
    auto* slot = engine::GameObject::FindObjectOfType<PanelSlotManager>();
    ASSERT_NE(slot, nullptr);
    // Without this an empty box would let the loop below pass without checking a single cell.
    ASSERT_FALSE(slot->model->possibleRewards.empty()) << "box 1001 of the shipped configuration";
    engine::Transform* reel = slot->view->rewardsContainer.get();
    // One cell for each reward; the loop pairs them by position, so the order must match too.
    ASSERT_EQ(reel->childCount(), static_cast<int>(slot->model->possibleRewards.size()));
    for (int i = 0; i < reel->childCount(); ++i) {
        SCOPED_TRACE(i);
        auto* cell = reel->GetChild(i)->gameObject()->GetComponent<RewardUnit>();
        ASSERT_NE(cell, nullptr);
        // Asserted before use, since a cell without its text would otherwise be dereferenced.
        ASSERT_TRUE(cell->numberDesc);
        EXPECT_EQ(cell->numberDesc->text(), "x" + slot->model->possibleRewards[i].Reward.Value)
            << "the pattern filled with the amount, never \"x{0}\"";
    }
    Layers().Hide(LAYERS::StorePanel, true);

    // The energy store without a countdown running (the shipped interval is 25 minutes).
    engine::Storage::Prefs().SetInt64(HeartStoreLayer::LastRestoreEnergyTimeKey, 0);
    OpenLayer(LAYERS::HEART);
    // Copied into a string, so the comparison does not rest on the label's own storage.
    const std::string hint(Screen<HeartStoreLayer>(LAYERS::HEART)->Hint->text());
    // Builds the expected text from the configured interval, so 25 gives "Next energy in 25m00s".
    // This form holds only below 60 minutes, because from there on the hint also writes hours.
    EXPECT_EQ(hint, fmt::format("Next energy in {:02}m00s",
                                GameCommonController::GetGameInitValues().HpValueRestoreMinutes));
}

}  // namespace
}  // namespace game
