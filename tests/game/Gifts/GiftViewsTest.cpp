// The gift views: the card (owned, not owned, quick records, the upgrade button, upgrades by
// announcement), the collection's rows and their pacing, and the upgrade screen's fillers, hints,
// answers and notices; all on the home scene's layer manager with fifteen gifts of one curve.
#include "game/Audio/Audio.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementView3.h"
#include "game/Gifts/ElementsUnitView.h"
#include "game/Gifts/ElementsUpgradeView.h"
#include "game/Gifts/ElementsView.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/GiftScreens.h"
#include "game/Gifts/PreviewItemManager.h"
#include "game/Gifts/UnitPreview.h"
#include "game/Gifts/UserElementManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelView.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LocalRes/LocalResManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/UnlockView.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Curve 1: prices 100, 110, 130, ...; experience 40, 50, 70, ...; stages at 10, 20 and 30. Every gift
// asks for player level 5, so only the ones written to the save are owned.
constexpr const char* kCommon = R"({
  "upgradeConfig":[{"Id":1,"Rarity":2,"MaxLevel":30,"InitialExp":40,"InitialCost":100,"CostIncrementStepValue":10,"ExpIncrementStepValue":10}],
  "unlockConfig":[{"Id":0,"Type":0},{"Id":5,"Type":7,"Value":5}]})";

// Builds the gift configuration as JSON, with ids from 1001 and sort places from 1: a count of 2
// gives gifts 1001 and 1002. The upgrade id 1 and unlock id 5 must match entries in kCommon, or
// the gifts have no curve and no level requirement.
std::string Cards(int count, int status = 1) {
    std::string text = R"({"elementConfigModels":[)";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",";
        text += R"({"Id":)" + std::to_string(1001 + i) + R"(,"Sort":)" + std::to_string(i + 1) +
                R"(,"Status":)" + std::to_string(status) + R"(,"ElementUpgradeId":1,"UnlockId":5})";
    }
    return text + "]}";
}

// Builds a fresh home scene for each test and gives it helpers that write the player's state into
// the real save stores. Tests set up saves first, then show a card or open a screen, because the
// record handed to a card is read from the save at that moment.
class GiftViewsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The managers are singletons that outlive a fixture, so what they cached in an earlier
        // test is dropped before anything is loaded.
        Forget();
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        // The expected texts below are English, so the language is fixed instead of being left to
        // the machine's setting.
        LocaleManager::ChangeLocale("en");
        Load(AppConfig::Data().GameCommonConfig, kCommon);
        // GoogleTest calls SetUp after the object is fully constructed, so GiftStatus reaches the
        // override of a derived fixture here.
        Load(AppConfig::Data().ElementConfig, Cards(15, GiftStatus()));
        {
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            tab_ = engine::UIFactory::CreateStretched("GiftTabView", canvas->transform());
            BuildGiftTabContent(tab_);
            // The tab starts switched off, so a collection test chooses the moment its rows begin
            // to build.
            tab_->gameObject()->SetActive(false);
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
            BuildToastLayer(canvas->transform());
            card_ = BuildGiftCard(canvas->transform(), {160, 212});
            // The card stays hidden until a test has written its saves and calls ShownCard or
            // activates it.
            card_->gameObject()->SetActive(false);
        }
        StepFrames(2);  // the layer manager hides its screens when it starts
    }
    // 1 enabled, 2 switched off.
    virtual int GiftStatus() const { return 1; }
    void TearDown() override {
        Forget();
        LocaleManager::Reset();
        // Time scale is global state, so it is put back to 1 before the next test measures
        // seconds.
        engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }
    static void Forget() {
        GameCommonController::ResetForTests();
        ElementController::ResetForTests();
        UserAssetsManager::Instance().ResetCacheForTests();
        LocalResManager::Instance().AllCaches.clear();
    }
    template <class Loader>
    void Load(Loader& loader, const std::string& text) {
        // The text goes in under the loader's own storage key and is then read by the ordinary
        // InitializeAsync, so tests use the same parsing path as stored configuration.
        engine::Storage::Prefs().SetString(loader.StorageKey(), text);
        auto task = loader.InitializeAsync(std::nullopt);
        // A failed ASSERT leaves only this method, not the SetUp that called it; the tests would
        // then go on with the configuration missing.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    // Owns the first gifts at these levels.
    void Own(const std::vector<int>& levels) {
        // The position in the list decides the gift: {9, 4} means 1001 at level 9 and 1002 at
        // level 4. The save is replaced as a whole, so gifts owned before are gone, and an empty
        // list leaves the player with none.
        std::vector<UserElementModel> list;
        for (size_t i = 0; i < levels.size(); ++i)
            list.push_back({1001 + static_cast<int>(i), levels[i], engine::DateTime::UtcNow()});
        engine::Storage::SaveGames().WriteText(UserElementManager::kSaveKey, Utils::ToJson(list));
        // Comes after the write: the manager must drop its cached list, or it would go on
        // answering with the old levels.
        UserElementManager::Instance().ResetForTests();
    }
    // Replaces the whole currency list, which also sets gems and skip tickets to zero, so coins
    // are the only means of paying.
    void SetCoins(int coins) {
        std::vector<UserAssetsCurrencyModel> list{
            {CURRENCY::COIN, coins, false}, {CURRENCY::GEM, 0, false}, {CURRENCY::AdSkipTicket, 0, false}};
        engine::Storage::SaveGames().WriteText(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey,
                                               Utils::ToJson(list));
        // As with the gift list, the cache is cleared after the write so that the next read sees
        // the new amount.
        UserAssetsManager::Instance().ResetCacheForTests();
    }
    static int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    // The two ways an upgrade with enough coins still fails: the coin save is refused (a full disk),
    // so the spend is; or the coins are saved but the gift is then found at level 30 (another writer
    // of the list), so its level is not raised.
    enum class Failure { SpendRefused, NotRaised };
    // Arms one failure for the upgrade that follows. Call it after Own, SetCoins and showing the
    // card, since those write or read the same saves, and call HealSaves straight after the
    // upgrade.
    static void FailNextUpgrade(Failure failure, int id) {
        engine::SaveGameStore& store = engine::Storage::SaveGames();
        // ENOSPC is the system's error for a full disk; writes are refused with it until HealSaves
        // clears the fault.
        if (failure == Failure::SpendRefused) return store.InjectFaults({.write = ENOSPC});
        // Once: the undo's own write of the coins must not set the level again.
        store.ObserveWritesForTests([id, fired = false](std::string_view key) mutable {
            // Reacts to the coin save alone. The gift list written below goes under another key,
            // so that nested write cannot set this off again.
            if (key != LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey || fired) return;
            fired = true;
            // The list written here holds just this one gift, so any other owned gift would vanish
            // from the save; the tests that use this failure own only one.
            engine::Storage::SaveGames().WriteText(
                UserElementManager::kSaveKey,
                Utils::ToJson(std::vector<UserElementModel>{{id, 30, engine::DateTime::UtcNow()}}));
            // Makes the manager read level 30 from the save instead of the level it had cached,
            // which is what stops the raise.
            UserElementManager::Instance().ResetForTests();
        });
    }
    // Undoes both kinds of failure, whichever was armed. Without it the next case of a loop could
    // not write its levels and coins, or would have its gift set to level 30.
    static void HealSaves() {
        engine::Storage::SaveGames().InjectFaults({});
        engine::Storage::SaveGames().ObserveWritesForTests({});
    }
    ToStoreAlertPanel* StoreAlert() {
        // The layer is asked first, so an alert that exists but is not being shown also gives
        // null.
        if (!pages_->IsLayerActive(LAYERS::ToStoreAlertPanel)) return nullptr;
        engine::GameObject* screen =
            engine::GameObject::Find(std::string(LayerName(LAYERS::ToStoreAlertPanel)));
        return screen ? screen->GetComponent<ToStoreAlertPanel>() : nullptr;
    }
    // Shows a record on the shared card and returns that same card, so a later call changes what
    // an earlier result points to. The card is activated before it gets its data, and one frame is
    // enough for the data task to finish.
    ElementView3* ShownCard(std::optional<ElementModelInPanel> record, bool isShowUnlock = true,
                            std::optional<ElementLevelOptionsData> options = std::nullopt) {
        card_->gameObject()->SetActive(true);
        auto task = card_->SetElementData(std::move(record), isShowUnlock, std::move(options));
        StepFrames(1);
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(task.IsCompleted());
        return card_;
    }
    // Toast texts on the screen now.
    static bool ToastShows(const std::string& text) {
        // Looks through the texts of the whole scene and not just the toast layer, so the text
        // passed in should be one that no other label shows. The match is exact.
        for (engine::Text* t : engine::GameObject::FindObjectsOfType<engine::Text>())
            if (t->text() == text) return true;
        return false;
    }
    // Finds the screen by object name and gives null if it is not there, so tests that may meet
    // that case assert the result before using it.
    ElementsUpgradeView* UpgradeScreen() {
        engine::GameObject* screen = engine::GameObject::Find("ElementUpgradePanel");
        return screen ? screen->GetComponent<ElementsUpgradeView>() : nullptr;
    }
    // Reads the object's own switch, not whether its parents are on: a part of a hidden card can
    // still count as active. A null pointer counts as inactive.
    static bool Active(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Active(engine::GameObject* g) { return g && g->activeSelf(); }

    engine::RectTransform* tab_ = nullptr;
    Pages* pages_ = nullptr;
    ElementView3* card_ = nullptr;
};

// ---- the card -------------------------------------------------------------------------------------

TEST_F(GiftViewsTest, AnOwnedCardShowsLevelHeatProgressPipsAndPicture) {
    // The bar shows progress inside a stage of ten levels and the pips count finished stages:
    // level 12 gives 2/10 = 0.2 with one pip, level 29 gives 0.9 with two. Level 30 is the
    // exception, since it has no next stage, and shows a full bar instead of an empty one.
    struct Case {
        int level;
        float fill;
        int pips;
    } cases[] = {{9, 0.9f, 0}, {29, 0.9f, 2}, {30, 1.0f, 3}, {12, 0.2f, 1}};
    for (const Case& c : cases) {
        // Every case rewrites the save and reads a new record, then reuses the one card, so a pip
        // or fill left over from the case before would be caught.
        Own({c.level});
        std::optional<ElementModelInPanel> record = ElementController::GetElementDetail(1001, false);
        ASSERT_TRUE(record);
        ElementView3* card = ShownCard(record);
        EXPECT_EQ(card->levelText->text(), "<size=40>Lv.</size>" + std::to_string(c.level));
        EXPECT_EQ(card->expText->text(), "+" + std::to_string(record->Exp) + " Heat");
        EXPECT_FLOAT_EQ(card->fillImage->fillAmount(), c.fill) << c.level;
        int pips = 0;
        for (int i = 0; i < 3; ++i)
            pips += card->levelStageIconsContainer->GetChild(i)->gameObject()->activeSelf();
        EXPECT_EQ(pips, c.pips) << c.level;
        // Asserted because the next check reads the sprite's name through this pointer.
        ASSERT_NE(card->elementImage->sprite(), nullptr);
        EXPECT_EQ(card->elementImage->sprite()->name(), ElementView3::PicturePath(1001, record->LevelStage));
        EXPECT_FALSE(Active(card->unlockView.get()));
        EXPECT_FALSE(Active(card->elementMaskImage.get()));
    }
}

TEST_F(GiftViewsTest, ACardNotOwnedSetsOnlyFrameLockTagAndSilhouette) {
    // With no gift in the save and a player below the level 5 that each gift asks for, the record
    // still exists but is locked.
    Own({});
    std::optional<ElementModelInPanel> record = ElementController::GetElementDetail(1001, false);
    ASSERT_TRUE(record);
    // The rest of the test means nothing for an unlocked gift, so it stops here if the setup did
    // not give a locked one.
    ASSERT_FALSE(record->IsUnlock);
    ElementLevelOptionsData options{33, "Role.Name", ElementMatchSourceType::Fixed};
    ElementView3* card = ShownCard(record, true, options);
    EXPECT_TRUE(Active(card->rarityIcon.get()));
    EXPECT_TRUE(Active(card->unlockView.get()));
    EXPECT_TRUE(Active(card->elementTypeImage.get()));
    // The match source in the options picks two pictures, the tag's icon and its background; for
    // Fixed both file names end in that word.
    EXPECT_EQ(card->elementTypeImage->sprite()->name(), "Image/Element/LevelIcon/Icon/Fixed");
    EXPECT_EQ(card->ElementMatchSourceTypeBG->sprite()->name(), "Image/Element/LevelIcon/Fixed");
    EXPECT_TRUE(Active(card->elementMaskImage.get()));
    // What belongs to an owned gift stays as the template left it.
    EXPECT_FALSE(Active(card->levelText.get()));
    EXPECT_FALSE(Active(card->expText.get()));
    EXPECT_FALSE(Active(card->upgradeIcon.get()));
    EXPECT_FALSE(Active(card->levelStageIconsContainer->GetChild(0)->gameObject()));
    // Its button only lowers the badges.
    card->OnUpgradeBtnClick();
    StepFrames(2);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::ElementUpgradePanel));
}

TEST_F(GiftViewsTest, TwoQuickRecordsShowOnlyTheSecondPicture) {
    // Level 15 puts the second gift in stage 1, so its picture differs from the first gift's in
    // both id and stage.
    Own({1, 15});
    card_->gameObject()->SetActive(true);
    auto first = card_->SetElementData(ElementController::GetElementDetail(1001, false), true);
    // No frame runs between the two calls, so the second record arrives before the first has had a
    // frame to finish. The earlier picture must not land on top of the later one.
    auto second = card_->SetElementData(ElementController::GetElementDetail(1002, false), true);
    StepFrames(2);
    EXPECT_EQ(card_->elementImage->sprite()->name(), ElementView3::PicturePath(1002, 1));
    EXPECT_EQ(card_->levelText->text(), "<size=40>Lv.</size>15");
}

TEST_F(GiftViewsTest, TheUpgradeArrowFollowsTheCoinsAndTheButtonOpensTheScreenEvenAtLevel30) {
    Own({4, 30});
    // The price is taken from the record, so the test holds for whatever the curve asks at level
    // 4.
    const int price = ElementController::GetElementDetail(1001, false)->Price;
    // Checks both sides of the limit: one coin short hides the arrow, and exactly the price shows
    // it.
    SetCoins(price - 1);
    EXPECT_FALSE(Active(ShownCard(ElementController::GetElementDetail(1001, false))->upgradeIcon.get()));
    SetCoins(price);
    EXPECT_TRUE(Active(ShownCard(ElementController::GetElementDetail(1001, false))->upgradeIcon.get()));

    // The gift has one badge and the tab two. Tapping the card clears the gift's badge and takes
    // that one off the tab, leaving 0 and 1.
    HongdianManager::Instance().IncreaseHongdian("Element_1002", 1);
    HongdianManager::Instance().IncreaseHongdian("GiftPanel", 2);
    ShownCard(ElementController::GetElementDetail(1002, false))->OnUpgradeBtnClick();
    StepFrames(3);
    EXPECT_EQ(HongdianManager::Instance().GetHongdianCount("Element_1002"), 0);
    EXPECT_EQ(HongdianManager::Instance().GetHongdianCount("GiftPanel"), 1);
    EXPECT_TRUE(ToastShows("Gift Level Maxed Out!"));
    ASSERT_TRUE(pages_->IsLayerActive(LAYERS::ElementUpgradePanel));
    ElementsUpgradeView* screen = UpgradeScreen();
    EXPECT_EQ(screen->elementId(), 1002);
    // At the top level the upgrade button gives way to the congratulation text, while the screen
    // itself still opens.
    EXPECT_FALSE(Active(screen->upgradeBtn.get()));
    EXPECT_TRUE(Active(screen->maxLevelText.get()));
    EXPECT_EQ(screen->maxLevelText->text(), "Congratulations!\nThis gift is at its maximum level!");
    EXPECT_EQ(screen->titleText->text(), "Lv. 30 (Max)");
    EXPECT_FLOAT_EQ(screen->levelFill->fillAmount(), 1);
    EXPECT_EQ(screen->fillText->text(), "Max Level");
}

TEST_F(GiftViewsTest, AnAnnouncedUpgradeBuysOneLevelOfItsOwnGiftOnly) {
    Own({4, 4});
    // Enough coins for both upgrades, so the final level shows how many were bought and not what
    // could be paid for.
    SetCoins(10000);
    ElementView3* card = ShownCard(ElementController::GetElementDetail(1001, false));
    // The card on screen shows 1001 and has to ignore this one. An upgrade is bought by the card
    // that shows the announced gift, so 1002 stays at level 4 with coins to spare.
    EventManager::ElementUpgradeComplete(1002, 10, true);  // another gift
    EXPECT_EQ(ElementController::GetElementLevel(1001), 4);
    EventManager::ElementUpgradeComplete(1001, 10, true);
    // Announced twice without a frame between. The number 10 passed along neither sets the level
    // nor the amount raised: the gift goes from 4 to 5 to 6.
    EventManager::ElementUpgradeComplete(1001, 10, true);
    EXPECT_EQ(ElementController::GetElementLevel(1001), 6);  // one level per announcement
    EXPECT_EQ(ElementController::GetElementLevel(1002), 4);  // no card of that gift is shown
    // The save already holds level 6; the card's text is checked after a second, when its upgrade
    // effect has had time to run.
    StepSeconds(1.0);
    EXPECT_EQ(card->levelText->text(), "<size=40>Lv.</size>6");
}

TEST_F(GiftViewsTest, AnAnnouncedUpgradeThatFailsSaysWhyAndLeavesTheCard) {
    // With coins short, isToStore chooses the answer: false gives a toast, true opens the store
    // alert. The other two cases have enough coins and fail later, during the spend or the raise,
    // and there a toast appears even with isToStore true.
    struct Case {
        std::optional<Failure> failure;  // none: coins short
        bool isToStore;
        std::string toast;  // empty: the coins' store alert instead
        bool coinsTaken;
        int level;
    } cases[] = {
        {std::nullopt, false, "Not enough coins", false, 4},
        {std::nullopt, true, "", false, 4},
        {Failure::SpendRefused, true, "Upgrade Failed: Coin Error", false, 4},
        {Failure::NotRaised, true, "Upgrade Failed: Data Error", false,
         4},  // the coins and the level come back with the claim
    };
    for (const Case& c : cases) {
        const std::string name = c.toast.empty() ? "store alert" : c.toast;
        Own({4});
        const int price = ElementController::GetElementDetail(1001, false)->Price;
        // The failing saves get 1000 coins so that the upgrade passes the coin check and reaches
        // the armed failure; the short cases get one coin less than the price.
        SetCoins(c.failure ? 1000 : price - 1);
        ElementView3* card = ShownCard(ElementController::GetElementDetail(1001, false));
        // Armed last, since the writes made by Own and SetCoins above would otherwise meet the
        // failure themselves.
        if (c.failure) FailNextUpgrade(*c.failure, 1001);
        EventManager::ElementUpgradeComplete(1001, 1, c.isToStore);
        // Healed before the checks and before the next case writes its own saves.
        HealSaves();
        StepSeconds(1.0);
        if (c.toast.empty()) {
            ToStoreAlertPanel* alert = StoreAlert();
            ASSERT_TRUE(alert) << name;
            EXPECT_EQ(alert->currency(), CURRENCY::COIN);
            // The alert carries the upgrade screen's layer even though the request came from a
            // card.
            EXPECT_EQ(alert->layers(), (std::vector<LAYERS>{LAYERS::ElementUpgradePanel}));
            EXPECT_FALSE(alert->openTemporaryStore());
            // Closed here because the cases that follow expect no alert on the screen.
            pages_->Hide(LAYERS::ToStoreAlertPanel, true);
        } else {
            EXPECT_TRUE(ToastShows(c.toast)) << name;
            EXPECT_FALSE(pages_->IsLayerActive(LAYERS::ToStoreAlertPanel)) << name;
        }
        // A failed upgrade costs nothing: 1000 stays 1000, and a player one coin short keeps price
        // - 1.
        EXPECT_EQ(Coins(), c.failure ? 1000 - (c.coinsTaken ? price : 0) : price - 1) << name;
        // For NotRaised the observer had put the gift at level 30, so reading 4 here shows that
        // the undo restores the gift as well as the coins.
        EXPECT_EQ(ElementController::GetElementLevel(1001), c.level) << name;
        EXPECT_EQ(card->levelText->text(), "<size=40>Lv.</size>4") << name;
        EXPECT_FALSE(Active(card->upgradeObj.get())) << name;
    }
}

TEST_F(GiftViewsTest, GiftCardOutlineOnForOwnedOffForLockedFadeKilledOnDisableAndPreviewReturned) {
    // Owned, locked and owned again run on the same card, so the outline has to switch off and
    // come back on, not merely keep its first state.
    struct Case {
        const char* what;
        std::vector<int> owned;
        bool outline;
    } cases[] = {{"owned", {4}, true}, {"locked", {}, false}, {"owned again", {12}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Own(c.owned);
        // Enabled with a record already held: the enable handler switches the outline.
        card_->gameObject()->SetActive(false);
        ShownCard(ElementController::GetElementDetail(1001, false));
        card_->gameObject()->SetActive(false);
        // Switching the card off and on runs the enable handler a second time, now with this
        // case's record in place.
        card_->gameObject()->SetActive(true);
        engine::UIEffect* outline = card_->outlineEffect.get();
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->enabled(), c.outline);
        EXPECT_EQ(outline->gameObject()->activeSelf(), c.outline);
        // A locked gift has no outline and so no fade to kill; the remaining checks concern owned
        // gifts only.
        if (!c.outline) {
            EXPECT_FALSE(card_->tweenFadeOutline.IsActive());
            continue;
        }
        EXPECT_FLOAT_EQ(outline->shadowFade(), ElementView3::kOutlineShadowFade);
        EXPECT_TRUE(card_->tweenFadeOutline.IsActive()) << "the outline's picture fades in";
        // Disabled mid-fade: the fade is killed, so it no longer runs on a card that is away.
        card_->gameObject()->SetActive(false);
        EXPECT_FALSE(card_->tweenFadeOutline.IsActive());
    }

    // A card carrying a lent preview hands it back to the pool under "P{id}_{rarity}" when it goes away.
    Own({4});
    PreviewItemManager* pool = PreviewItemManager::Instance();
    StepFrames(1);
    // A bare object with the UnitPreview component is enough, since only its switch and its key in
    // the pool are checked.
    UnitPreview* rig = engine::GameObject::Create("Rig")->AddComponent<UnitPreview>();
    std::optional<ElementModelInPanel> record = ElementController::GetElementDetail(1001, false);
    const std::string key = ElementView3::PreviewKey(1001, record->elementRarity);
    EXPECT_EQ(key, "P1001_" + std::to_string(static_cast<int>(record->elementRarity)));
    // The rig is entered in the pool under the key the card works out from the gift's id and
    // rarity; a different key would not match the one the card uses to give it back.
    pool->unitPreviews[key] = rig;
    card_->preview = rig;
    ShownCard(record);
    card_->gameObject()->SetActive(false);
    // Handing back switches the rig off but does not destroy it, so it can be read here after the
    // card has gone.
    EXPECT_FALSE(rig->gameObject()->activeSelf());
    EXPECT_TRUE(log_->Contains("[PreviewItemManager] Returned preview for key: " + key));
    // The card forgets the rig, so hiding it again at the end of the test does not hand the same
    // rig back.
    card_->preview = nullptr;
}

TEST_F(GiftViewsTest, GiftTabBadgeFallsOnlyWhenACardsOwnBadgeClears) {
    // Three new gifts with a badge each, the tab counting three; 1004 is locked and has none.
    Own({4, 4, 4});
    HongdianManager& badges = HongdianManager::Instance();
    for (const char* key : {"Element_1001", "Element_1002", "Element_1003"}) badges.SetHongdianCount(key, 1);
    badges.SetHongdianCount("GiftPanel", 3);
    // The first tap on 1001 clears its badge and the tab falls from 3 to 2. The second tap finds
    // no badge left, and 1004 never had one, so the tab stays at 2 both times.
    struct Tap {
        int id;
        int tab;  // the tab's count after the tap
    } taps[] = {{1001, 2}, {1001, 2}, {1004, 2}};
    for (const Tap& t : taps) {
        // Goes through the button's click event, which also checks that the button is wired to the
        // card.
        ShownCard(ElementController::GetElementDetail(t.id, false))->upgradeBtn->onClick().Invoke();
        StepFrames(3);
        // The screen opened by the tap is closed before the next tap, with frames on both sides to
        // let the opening and closing run.
        pages_->Hide(LAYERS::ElementUpgradePanel, true);
        StepFrames(3);
        EXPECT_EQ(badges.GetHongdianCount("GiftPanel"), t.tab) << t.id;
    }
    EXPECT_EQ(badges.GetHongdianCount("Element_1001"), 0);
    // The two gifts that were not tapped keep their badges, which add up to the 2 left on the tab.
    EXPECT_EQ(badges.GetHongdianCount("Element_1002"), 1);
    EXPECT_EQ(badges.GetHongdianCount("Element_1003"), 1);
}

// ---- the collection -------------------------------------------------------------------------------

class CollectionTest : public GiftViewsTest {
  protected:
    engine::RectTransform* Content() {
        // The argument true includes inactive objects; without it the view could not be found
        // while the tab is switched off.
        auto* view = tab_->GetComponentInChildren<ElementsView>(true);
        return view->elementsUnitContainer->content();
    }
    // Describes the collection as a list of card counts, one for each visible row from top to
    // bottom. Hidden rows and cards stay in the scene for reuse, so both are filtered by their own
    // switch instead of being counted as children.
    std::vector<int> ActiveRowSizes() {
        std::vector<int> sizes;
        engine::RectTransform* content = Content();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            if (!row->activeSelf()) continue;
            engine::Transform* cards = row->GetComponent<ElementsUnitView>()->elementViewContainer.get();
            int shown = 0;
            for (int c = 0; c < cards->childCount(); ++c)
                shown += cards->GetChild(c)->gameObject()->activeSelf();
            sizes.push_back(shown);
        }
        return sizes;
    }
};

TEST_F(CollectionTest, NineOwnedAndSixNotMakeRowsOf441Then42TheFirstTwoTogether) {
    // Nine owned gifts fill rows of 4, 4 and 1, and the six others start a new row and fill 4 and
    // 2.
    Own({1, 2, 3, 4, 5, 6, 7, 8, 9});
    tab_->gameObject()->SetActive(true);
    // With the first pictures: the first two rows.
    EXPECT_TRUE(ActiveRowSizes().empty());
    StepFrames(1);
    EXPECT_EQ(ActiveRowSizes(), (std::vector<int>{4, 4}));
    std::vector<size_t> shownAt;
    // Notes the frame at which the count passes two, three and four rows, and gives up after 40
    // frames so that a stalled build fails the test instead of hanging it.
    for (int frame = 1; frame <= 40 && shownAt.size() < 3; ++frame) {
        StepFrames(1);
        if (ActiveRowSizes().size() > 2 + shownAt.size()) shownAt.push_back(static_cast<size_t>(frame));
    }
    EXPECT_EQ(ActiveRowSizes(), (std::vector<int>{4, 4, 1, 4, 2}));
    ASSERT_EQ(shownAt.size(), 3u);
    EXPECT_LT(shownAt[0], shownAt[1]);
    EXPECT_LT(shownAt[1], shownAt[2]);
    // Owned rows come first, and a row never mixes the two groups.
    auto* view = tab_->GetComponentInChildren<ElementsView>(true);
    // Asks the view for its rows directly: the third holds the single owned gift left over and the
    // fourth begins the locked ones, although the third had room for three more.
    std::vector<ElementsView::Row> rows = view->BuildElementRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[2][0]->IsUnlock);
    EXPECT_FALSE(rows[3][0]->IsUnlock);
}

TEST_F(CollectionTest, DisablingMidBuildStopsItAndNoGiftsHideEveryRow) {
    Own({1, 2, 3, 4, 5, 6, 7, 8, 9});
    tab_->gameObject()->SetActive(true);
    StepFrames(1);
    // Switched off after the first frame, when only the first two rows are up and three are still
    // to come.
    tab_->gameObject()->SetActive(false);
    // Gives a build that was still running time to add its remaining rows. The two rows present
    // still count, because their own switches were not touched.
    StepFrames(30);
    // The stopped build never reached the last rows.
    EXPECT_EQ(ActiveRowSizes(), (std::vector<int>{4, 4}));
    // Enabling again starts a whole new build, with the same first two rows after one frame and
    // the others following.
    tab_->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(ActiveRowSizes(), (std::vector<int>{4, 4}));
    StepFrames(40);
    EXPECT_EQ(ActiveRowSizes(), (std::vector<int>{4, 4, 1, 4, 2}));
}

// Runs with every gift in the configuration switched off, so the collection has nothing to show
// even though fifteen gifts are listed.
class NoGiftsTest : public CollectionTest {
  protected:
    int GiftStatus() const override { return 2; }
};

TEST_F(NoGiftsTest, NoGiftsShowNoRowAndHideEveryEarlierOne) {
    auto* view = tab_->GetComponentInChildren<ElementsView>(true);
    // Creates three rows and switches them on by hand, standing for rows left from an earlier
    // showing.
    for (ElementsUnitView* row : view->PrepareElementsUnits(3)) row->gameObject()->SetActive(true);
    tab_->gameObject()->SetActive(true);
    StepFrames(5);
    EXPECT_TRUE(ActiveRowSizes().empty());
    // The rows are hidden and kept, not destroyed.
    EXPECT_EQ(Content()->childCount(), 3);
}

// ---- the upgrade screen ---------------------------------------------------------------------------

class UpgradeScreenTest : public GiftViewsTest {
  protected:
    // Opens the screen the way a player does, by the button of a shown card, so the level options
    // travel from the card to the screen. The gift must be owned, as a locked card's button does
    // not open it; after three frames the screen is ready.
    ElementsUpgradeView* Open(int id, std::optional<ElementLevelOptionsData> options = std::nullopt) {
        ElementView3* card = ShownCard(ElementController::GetElementDetail(id, false), true, options);
        card->OnUpgradeBtnClick();
        StepFrames(3);
        return UpgradeScreen();
    }
    // Makes the win sound countable: with vibration on and its type set to HeavyImpact, each play
    // leaves a line in the log that WinSounds looks for. Call it before the upgrade.
    void EnableWinSoundProbe() {
        Audio* audio = Audio::Instance();
        audio->IsVibrateOn = true;
        audio->gameWinAudio.vibrationType = IOSHapticType::HeavyImpact;
    }
    // The count runs over the whole test, so a second upgrade is expected to bring it to 2.
    int WinSounds() const { return log_->Count("[AudioEffects] Playing vibration: HeavyImpact"); }
};

TEST_F(UpgradeScreenTest, Level9To10PromotesWithShakeToastAndSoundAnd4To5DoesNot) {
    Own({9, 4});
    SetCoins(100000);
    EnableWinSoundProbe();
    ElementsUpgradeView* screen = Open(1001);
    ASSERT_TRUE(screen);
    // The next level, 10, begins a new stage, so the screen shows the detail of what is coming;
    // from 4 to 5 the stage stays the same and it does not.
    EXPECT_TRUE(screen->isShowNextLevelDetail);
    EXPECT_EQ(screen->levelText1->text(), "9");
    EXPECT_EQ(screen->levelText2->text(), "10");
    EXPECT_EQ(screen->fillText->text(), "9/10");
    screen->upgradeBtn->onClick().Invoke();
    // The button is off from the moment of the click until the effect ends, so a second click
    // cannot buy another level meanwhile.
    EXPECT_FALSE(screen->upgradeBtn->interactable());
    // The level is saved at once, before any effect has played; only the display waits.
    EXPECT_EQ(ElementController::GetElementLevel(1001), 10);
    StepSeconds(1.0);
    // Shaking: still the old record, no toast yet.
    EXPECT_FALSE(ToastShows("Upgrade Success! New Element Unlocked!"));
    // Three seconds after the click the shake is over, and the toast, the sound, the light and the
    // new level are all in place.
    StepSeconds(2.0);
    EXPECT_TRUE(ToastShows("Upgrade Success! New Element Unlocked!"));
    EXPECT_EQ(WinSounds(), 1);
    EXPECT_TRUE(Active(screen->elementView3->promoteLight.get()));
    EXPECT_EQ(screen->levelText1->text(), "10");
    EXPECT_TRUE(screen->upgradeBtn->interactable());
    EXPECT_TRUE(screen->isHasUpgradeData);

    // The first gift's screen is closed before the next one opens, because both use the same
    // layer.
    pages_->Hide(LAYERS::ElementUpgradePanel, true);
    StepFrames(3);
    screen = Open(1002);
    EXPECT_FALSE(screen->isShowNextLevelDetail);
    screen->upgradeBtn->onClick().Invoke();
    // A plain upgrade is shorter: its effect shows at half a second and is gone after a full one.
    StepSeconds(0.5);
    EXPECT_TRUE(Active(screen->elementView3->upgradeObj.get()));
    StepSeconds(0.5);
    EXPECT_FALSE(Active(screen->elementView3->upgradeObj.get()));
    EXPECT_EQ(screen->levelText1->text(), "5");
    // The win sound plays for a plain upgrade too, which makes two in this test.
    EXPECT_EQ(WinSounds(), 2);
    EXPECT_EQ(log_->Count("Upgrade Success! New Element Unlocked!"), 0);
}

TEST_F(UpgradeScreenTest, CoinsShortOpenTheStoreAlertAndTheButtonComesBack) {
    Own({4});
    // With no coins the request stops before any spend, so the level stays at 4 and only the alert
    // opens.
    SetCoins(0);
    ElementsUpgradeView* screen = Open(1001);
    screen->upgradeBtn->onClick().Invoke();
    StepFrames(3);
    EXPECT_TRUE(pages_->IsLayerActive(LAYERS::ToStoreAlertPanel));
    EXPECT_TRUE(screen->upgradeBtn->interactable());
    EXPECT_EQ(ElementController::GetElementLevel(1001), 4);
    // The alert is the coins' one, and going to the store from it closes this screen.
    ToStoreAlertPanel* alert = StoreAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->currency(), CURRENCY::COIN);
    EXPECT_EQ(alert->titleText->text(), "Not enough coins");
    // The alert is told which layer to close when the player leaves for the store; here it is the
    // upgrade screen.
    EXPECT_EQ(alert->layers(), (std::vector<LAYERS>{LAYERS::ElementUpgradePanel}));
    EXPECT_FALSE(alert->openTemporaryStore());
    alert->OnStoreButtonClick();
    // Closing is given a second, and then both the alert and the screen below it have to be gone.
    StepSeconds(1.0);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::ElementUpgradePanel));
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::ToStoreAlertPanel));
}

// Runs the same two failures as the card's test, but through the screen's own button, which must
// also recover from being switched off by the click.
TEST_F(UpgradeScreenTest, ASpendRefusedOrALevelNotRaisedShowsItsErrorAndTheButtonComesBack) {
    struct Case {
        Failure failure;
        std::string toast;
        bool coinsTaken;
        int level;
    } cases[] = {
        {Failure::SpendRefused, "Upgrade Failed: Coin Error", false, 4},
        {Failure::NotRaised, "Upgrade Failed: Data Error", false,
         4},  // the spend and the raise are one claim, put back whole
    };
    for (const Case& c : cases) {
        Own({4});
        SetCoins(1000);
        EnableWinSoundProbe();
        ElementsUpgradeView* screen = Open(1001);
        ASSERT_TRUE(screen);
        // Read from the model the screen holds, before the upgrade can change it.
        const int price = screen->curElementModel->Price;
        // Armed after the screen is open, so nothing but the click below can meet the failure.
        FailNextUpgrade(c.failure, 1001);
        screen->upgradeBtn->onClick().Invoke();
        HealSaves();
        StepSeconds(1.0);
        EXPECT_TRUE(ToastShows(c.toast)) << c.toast;
        EXPECT_TRUE(screen->upgradeBtn->interactable()) << c.toast;
        EXPECT_EQ(Coins(), 1000 - (c.coinsTaken ? price : 0)) << c.toast;
        EXPECT_EQ(ElementController::GetElementLevel(1001), c.level) << c.toast;
        // Nothing was upgraded: the screen keeps its level, no effect, no sound, no refresh notice.
        EXPECT_EQ(screen->levelText1->text(), "4") << c.toast;
        EXPECT_FALSE(Active(screen->elementView3->upgradeObj.get())) << c.toast;
        // Both cases share one log, so 0 in the second case covers the first one as well.
        EXPECT_EQ(WinSounds(), 0) << c.toast;
        EXPECT_FALSE(screen->isHasUpgradeData) << c.toast;
        // Closed at the end of each case so that the next Open starts again from the card.
        pages_->Hide(LAYERS::ElementUpgradePanel, true);
    }
}

TEST_F(UpgradeScreenTest, TheCapHintHasThreeTextsAndTheFavouriteMark) {
    Own({4});
    // The caps in the cases are set around the gift's own Heat: a cap of exp + 1 still leaves room
    // and names the limit, while a cap equal to exp already counts as reached and gives the
    // pulsing text.
    const int exp = ElementController::GetElementDetail(1001, false)->Exp;
    struct Case {
        std::optional<ElementLevelOptionsData> options;
        std::string text;
        bool pulses;
        bool favourite;
    } cases[] = {
        {std::nullopt, "Each date caps the Heat one gift can earn.", false, false},
        {ElementLevelOptionsData{exp + 1, "R", ElementMatchSourceType::CharFav},
         "This date caps each gift at <color=#8104E4>" + std::to_string(exp + 1) + "</color> Heat.", false,
         true},
        {ElementLevelOptionsData{exp, "R", ElementMatchSourceType::Random},
         "Capped! This date takes at most " + std::to_string(exp) + " Heat per gift.", true, false},
    };
    for (const Case& c : cases) {
        ElementsUpgradeView* screen = Open(1001, c.options);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->upgradeTip->text(), c.text);
        StepSeconds(0.5);
        // The pulse is seen as growth in scale, sampled half a second in; a hint at rest stays at
        // about 1.
        const float scale = screen->upgradeTip->transform()->localScale().x;
        EXPECT_EQ(scale > 1.01f, c.pulses) << c.text;
        // The mark follows the match source alone: CharFav shows it, Random and no options do not.
        EXPECT_EQ(Active(screen->favoriteHintObj.get()), c.favourite) << c.text;
        pages_->Hide(LAYERS::ElementUpgradePanel, true);
        StepFrames(3);
    }
}

TEST_F(UpgradeScreenTest, ClosingSendsTheNoticesAndTheCardsOfThatGiftRefresh) {
    Own({4});
    SetCoins(100000);
    std::vector<std::string> notices;
    EventManager::OnPageToldPage.Subscribe(engine::Delegate<void(LAYERS, LAYERS, bool, std::string)>(
        [&](LAYERS say, LAYERS doing, bool open, std::string info) {
            // Packs each notice into one string: sender, ">", receiver, ":" for open or "!" for
            // closed, then the text. "39>51:1001" is layer 39 telling layer 51 to open, with gift
            // 1001 as the text.
            notices.push_back(std::to_string(static_cast<int>(say)) + ">" +
                              std::to_string(static_cast<int>(doing)) + (open ? ":" : "!") + info);
        }));
    ElementsUpgradeView* screen = Open(1001, ElementLevelOptionsData{10, "R", ElementMatchSourceType::Fixed});
    screen->upgradeBtn->onClick().Invoke();
    // Long enough for the plain upgrade from 4 to 5 to finish on the screen, while the screen
    // itself stays open.
    StepSeconds(1.5);
    // A second card of the same gift, shown before the upgrade.
    EXPECT_EQ(card_->levelText->text(), "<size=40>Lv.</size>4");
    // Closing is what sends the notices, so the card keeps the old level until here and shows 5
    // only afterwards.
    pages_->Hide(LAYERS::ElementUpgradePanel, true);
    StepFrames(3);
    // Compared as a list, so the number of notices and their order count too.
    EXPECT_EQ(notices, (std::vector<std::string>{"39>51:1001", "39>38:1001"}));
    EXPECT_EQ(card_->levelText->text(), "<size=40>Lv.</size>5");
    // The card keeps the level's context, so a second tap opens the screen with the level's cap hint.
    ASSERT_TRUE(card_->levelOptions().has_value());
    // The refresh replaces the card's record but must not drop its options; the cap of 10 given to
    // Open is still there.
    EXPECT_EQ(card_->levelOptions()->elementExpThresholdInLevel, 10);
    card_->upgradeBtn->onClick().Invoke();
    StepFrames(3);
    ASSERT_TRUE(UpgradeScreen());
    EXPECT_TRUE(UpgradeScreen()->elementLevelOptionsData.has_value());
    // This is the text for a screen opened without options, so any other text shows that the cap
    // reached the screen again.
    EXPECT_NE(UpgradeScreen()->upgradeTip->text(), "Each date caps the Heat one gift can earn.");
    pages_->Hide(LAYERS::ElementUpgradePanel, true);
    StepFrames(3);
    // The handler refers to the local list of notices, so it has to be removed before that list
    // goes out of scope.
    EventManager::OnPageToldPage.Clear();
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(GiftViewsTest, TheLevelBarFillsToItsShareWithTheSecondFillAhead) {
    engine::GameObject* holder = nullptr;
    UserLevelView* bar = nullptr;
    {
        engine::ConstructionScope scope;
        // Placed beside the tab and not inside it, because the tab is switched off and would keep
        // the bar inactive.
        holder = engine::GameObject::Create("Bar", tab_->parent());
        bar = holder->AddComponent<UserLevelView>();
        engine::Image* fill = engine::UIFactory::CreateImage("Fill", holder->transform(), "UI/TrackFill");
        engine::Image* ahead = engine::UIFactory::CreateImage("Ahead", holder->transform(), "UI/TrackFill");
        // The bar's parts are assigned by hand, as the view is created here without the home
        // screen's layout.
        bar->fillImage2 = fill;
        bar->fillImage2BG = ahead;
        bar->fillText = engine::UIFactory::CreateLabel(holder->transform(), "", 20, engine::Color::white());
    }
    StepFrames(1);
    // A share of 30/120 is 0.25. The second fill ends 0.02 further on, at 0.27.
    bar->AnimateFill(30.0f / 120.0f);
    EXPECT_FLOAT_EQ(bar->fillImage2->fillAmount(), 0);  // each animation starts from empty
    // The fills move over time, so the end values are read only after the animation has had 1.6
    // seconds to finish.
    StepSeconds(1.6);
    EXPECT_NEAR(bar->fillImage2->fillAmount(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->fillImage2BG->fillAmount(), 0.27f, 1e-4f);
    // A level change announced refreshes the texts from the stored total.
    auto [level, exp, need] = UserLevelController::GetCurrentLevelAndExp(0, false);
    // The event carries the level, yet the text is built from experience and need, so the bar has
    // to look the numbers up itself.
    EventManager::UserLevelUpgradeViewEvent(UserLevelUpgradeType::None, true, level);
    EXPECT_EQ(bar->fillText->text(), std::to_string(exp) + "/" + std::to_string(need));
    EXPECT_TRUE(log_->Contains("[GameDebug]currentLevelExp: " + std::to_string(exp)));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(GiftViewsTest, LevelBarDetailOffsetsFollowTheShareOnBothFills) {
    engine::GameObject* holder = nullptr;
    UserLevelView* bar = nullptr;
    engine::UIEffect* fillEffect = nullptr;
    engine::UIEffect* aheadEffect = nullptr;
    {
        engine::ConstructionScope scope;
        holder = engine::GameObject::Create("Bar", tab_->parent());
        bar = holder->AddComponent<UserLevelView>();
        engine::Image* fill = engine::UIFactory::CreateImage("Fill", holder->transform(), "UI/TrackFill");
        engine::Image* ahead = engine::UIFactory::CreateImage("Ahead", holder->transform(), "UI/TrackFill");
        fillEffect = fill->gameObject()->AddComponent<engine::UIEffect>();
        aheadEffect = ahead->gameObject()->AddComponent<engine::UIEffect>();
        // Both effects start switched off, so finding them on later shows that AnimateFill did it.
        fillEffect->SetEnabled(false);
        aheadEffect->SetEnabled(false);
        bar->fillImage2 = fill;
        bar->fillImage2BG = ahead;
    }
    StepFrames(1);
    // The offset falls in a straight line as the share grows: 0.13 - 0.08 * share for the main
    // fill and 0.02 less for the one ahead. At 30 of 120 that gives 0.13 - 0.02 = 0.11 and 0.09; a
    // full bar gives 0.05 and 0.03.
    struct Case {
        int exp, need;
        float fill, ahead;
    } cases[] = {
        {30, 120, 0.11f, 0.09f}, {0, 120, 0.13f, 0.11f}, {120, 120, 0.05f, 0.03f}, {60, 120, 0.09f, 0.07f}};
    for (const Case& c : cases) {
        // Switched off again for each case, or the first case would hide a later one that fails to
        // switch them on.
        fillEffect->SetEnabled(false);
        aheadEffect->SetEnabled(false);
        bar->AnimateFill(static_cast<float>(c.exp) / static_cast<float>(c.need));
        // No frame is stepped after AnimateFill, so the effects and their offsets have to be set
        // at once for the final share, not moved along with the fill.
        EXPECT_TRUE(fillEffect->enabled()) << c.exp;
        EXPECT_TRUE(aheadEffect->enabled()) << c.exp;
        EXPECT_NEAR(fillEffect->detailTextureOffset().y, c.fill, 1e-5f) << c.exp;
        EXPECT_NEAR(aheadEffect->detailTextureOffset().y, c.ahead, 1e-5f) << c.exp;
        // Only the vertical offset depends on the share; the horizontal one stays at 0.
        EXPECT_FLOAT_EQ(fillEffect->detailTextureOffset().x, 0);
        EXPECT_FLOAT_EQ(aheadEffect->detailTextureOffset().x, 0);
    }
}

}  // namespace
}  // namespace game
