// The progression notifier: its subscriptions, the user actions it records, the unlock scan with its
// ready check and re-entry flag, level-up experience, the expiry sweep and toast, and the rewards popup.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UnlockManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelManager.h"
#include "game/Gifts/UserLevelUpgradeType.h"
#include "game/ImagePacks/HeartbeatLevelManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/LocalHeartbeatLevelManager.h"
#include "game/ImagePacks/RoleHeartbeatLevelUpgradeType.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Every won sub-level is worth a level; rule 705 wants level 5.
constexpr const char* kCommon = R"({"unlockConfig":[{"Id":0,"Type":0},{"Id":705,"Type":7,"Value":5}],
  "userLevels":{"InitialLevelExp":100,"GrowthInterval":0,"LevelGrowthValue":0,
                "LevelDetails":[{"ExperienceSourceType":1,"ExperienceValue":100}]},
  "heartbeatLevels":{"InitialLevelExp":10,"GrowthInterval":0,"LevelGrowthValue":0,
                     "LevelDetails":[{"ExperienceSourceType":0,"ExperienceValue":10}]}})";

// B5 is a branch pack behind rule 705, M0 a main pack of an owned role whose rule always holds.
constexpr const char* kPacks = R"({"imagePackGame":[
    {"Id":"Guide","RoleOrThemeId":"Guide","SubLevelRes":[1],"SubLevelUnlock":[0]},
    {"Id":"M0","Sort":5,"RoleOrThemeId":"Guide","SubLevelRes":[1],"SubLevelUnlock":[0]},
    {"Id":"B5","RoleOrThemeId":"Guide","SubLevelRes":[1],"MainOrBranch":1,"UnlockId":705}],
  "roleOrTheme":[{"Id":"Guide","IsOnlyShow":false},{"Id":"R5","IsOnlyShow":false,"UnlockId":705}]})";

// Gift 1001 is free, 1004 waits for level 5.
constexpr const char* kCards =
    R"({"elementConfigModels":[{"Id":1001,"UnlockId":0},{"Id":1004,"UnlockId":705}]})";

// Each test gets a fixed clock, emptied managers and the three JSON configurations above, loaded
// through their own loaders. Only then is the notifier fetched and the scan counter hooked up. The
// configuration is left not ready, so a test that wants unlock scans must call Ready() first.
class EventDataNotiTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // A fixed time keeps the expiry check and the record times independent of the machine's
        // clock.
        engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 6, 12, 0, 0, DateTimeKind::Utc));
        Utils::ResetServerClock();
        Forget();
        Load(AppConfig::Data().GameCommonConfig, kCommon);
        Load(AppConfig::Data().ImagePackGameConfig, kPacks);
        Load(AppConfig::Data().ElementConfig, kCards);
        // Fetched after the three loads, so what the loads themselves grant is not recorded. The
        // level-up test relies on this when it expects a single ElementUnlock record, for 1004,
        // and none for 1001.
        notifier_ = EventDataNoti::Instance();
        EventManager::OnUnlockEvent.Subscribe([this] {
            // An unlock event raised from inside a running scan finds the flag up and is not
            // counted. One level-up whose grants ask for a second scan therefore adds 1 here, not
            // 2.
            if (!notifier_->IsHandlingUnlockEvent()) ++scans_;
        });
    }
    void TearDown() override {
        // These subscribers capture the fixture, and in the level-up test also a local that is
        // already gone by now. They are dropped before Forget() so that nothing raised during the
        // resets can reach them.
        EventManager::OnUnlockEvent.Clear();
        EventManager::OnUpdateRoleMainImgPackList.Clear();
        Forget();
        RuntimeTest::TearDown();
    }
    // The managers are process-wide and outlive a test. SetUp and TearDown both call this, so a
    // test neither inherits levels, packs, gifts or logged actions nor leaves them to the next
    // one. A further manager that these tests touch needs its reset here too.
    static void Forget() {
        GameCommonController::ResetForTests();
        ElementController::ResetForTests();
        UnlockManager::Instance().ResetForTests();
        UserLevelManager::Instance().ResetForTests();
        LocalUserLevelManager::Instance().ResetForTests();
        ImagePackGameManager::Instance().ResetForTests();
        UserImagePackGameManager::Instance().ResetCacheForTests();
        UserAssetsManager::Instance().ResetCacheForTests();
        HeartbeatLevelManager::Instance().ResetForTests();
        LocalHeartbeatLevelManager::Instance().ResetForTests();
        UserActionsManager::Instance().ResetForTests();
    }
    // Stores the JSON under the loader's own preference key, then runs the loader's normal
    // initialisation, so the text takes the same parsing path as a stored configuration. It
    // returns void because the ASSERT macros of gtest need that.
    template <class Loader>
    void Load(Loader& loader, const std::string& json) {
        engine::Storage::Prefs().SetString(loader.StorageKey(), json);
        auto task = loader.InitializeAsync(std::nullopt);
        // The load is asynchronous and the test has no running main loop, so the runtime is pumped
        // by hand until the task is complete. Result() is read only after that.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    // Kept out of SetUp so that a test can also act before the configuration is ready and see the
    // scan refused.
    static void Ready() { ConfigurationManager::Instance()->MarkReadyForTesting(); }
    static std::vector<UserActionsModel> Logged(UserActionsType type) {
        return UserActionsController::GetUserActionsConfigs(type, "", {}, {});
    }
    // Asks for the user's own copy of the pack, not the configured one: B5 is in the configuration
    // from the start, but this stays false until it is granted.
    static bool Holds(const std::string& packId) {
        return ImagePackGameController::GetUserImagePackGameConfig(packId) != nullptr;
    }
    // Borrowed from Instance(); the fixture does not delete it.
    EventDataNoti* notifier_ = nullptr;
    int scans_ = 0;
};

// Handlers are matched by the name they were subscribed under, so renaming one in the notifier
// without changing it here reads as a missing subscription. An event with no handler list counts
// as having no subscriber.
template <class Event>
bool HasSubscriber(const Event& event, const std::string& name) {
    auto list = event.Snapshot();
    if (!list) return false;
    for (const auto& handler : *list)
        if (handler.SubscriberName() == name) return true;
    return false;
}

TEST_F(EventDataNotiTest, ListensToItsElevenEventsOnlyWhileEnabled) {
    // A lambda, so each call reads the subscriptions as they are at that moment. The result has
    // one flag per event in a fixed order, and a failure shows by position which event is missing.
    auto all = [] {
        return std::vector<bool>{
            HasSubscriber(EventManager::OnImagePackageDataHandle, "EventDataNoti.HandleImagePackageData"),
            HasSubscriber(EventManager::OnUserLevelUpgradeEvent, "EventDataNoti.HandleUserLevelUpgradeEvent"),
            HasSubscriber(EventManager::OnRoleHeartbeatLevelUpgradeEvent,
                          "EventDataNoti.HandleRoleHeartbeatLevelUpgradeEvent"),
            HasSubscriber(EventManager::OnUserActionsEvent, "EventDataNoti.HandleUserActionsEvent"),
            HasSubscriber(EventManager::OnIntegrateUserActionsDataEvent,
                          "EventDataNoti.HandleIntegrateUserActionsDataEvent"),
            HasSubscriber(EventManager::OnReportTrackingPointEvent,
                          "EventDataNoti.HandleReportTrackingPointEvent"),
            HasSubscriber(EventManager::OnImgPackUnlockEvent, "EventDataNoti.HandleImgPackUnlockEvent"),
            HasSubscriber(EventManager::OnUserAssetsServiceExpireEvent,
                          "EventDataNoti.HandleUserAssetsServiceExpireEvent"),
            HasSubscriber(EventManager::OnCheckUserAssetsServiceExpireEvent,
                          "EventDataNoti.HandleCheckUserAssetsServiceExpireEvent"),
            HasSubscriber(EventManager::OnUnlockEvent, "EventDataNoti.HandleUnlockEvent"),
            HasSubscriber(EventManager::OnShowRewardsView, "EventDataNoti.HandleShowRewardsView")};
    };
    EXPECT_EQ(all(), std::vector<bool>(11, true));
    // Disabling has to drop all eleven at once. The SignIn announced next leaves no record, which
    // shows that recording hangs on the subscription alone; enabling again must restore the full
    // set.
    notifier_->SetEnabled(false);
    EXPECT_EQ(all(), std::vector<bool>(11, false));
    EventManager::UserActionsEvent(UserActionsType::SignIn, 1, "", "", false);
    EXPECT_TRUE(Logged(UserActionsType::SignIn).empty()) << "nobody records while it is disabled";
    notifier_->SetEnabled(true);
    EXPECT_EQ(all(), std::vector<bool>(11, true));
}

TEST_F(EventDataNotiTest, AnnouncedActionsAreRecordedWithoutTheBusinessEventContent) {
    // The last argument asks for an unlock scan after the recording: true for this Login, false
    // for the Eliminate below.
    EventManager::UserActionsEvent(UserActionsType::Login, 1, "", "", true);
    EventManager::UserActionsEvent(UserActionsType::Eliminate, 3, "1001", "", false);
    // One Login announcement on an empty log leaves two records, a Register and a Login.
    EXPECT_EQ(Logged(UserActionsType::Register).size(), 1u);
    EXPECT_EQ(Logged(UserActionsType::Login).size(), 1u);
    ASSERT_EQ(Logged(UserActionsType::Eliminate).size(), 1u);
    EXPECT_EQ(Logged(UserActionsType::Eliminate)[0].Key, "1001");
    // Ready() was not called, so the scan stops at its ready check. The records above show that
    // recording does not wait for the configuration.
    EXPECT_TRUE(log_->Contains("[EventDataNoti] Skipping unlock scan before configuration is ready."))
        << "the Login's scan before the configuration is ready";
    EXPECT_FALSE(Holds("B5"));
}

TEST_F(EventDataNotiTest, EveryLevelUpScansOnceAndGrantsWhatLevelFiveOpensButNeverAMainPack) {
    Ready();
    // A grant inside the scan that asks for another scan: recorded, but no second scan starts.
    bool nested = false;
    EventManager::OnUpdateRoleMainImgPackList.Subscribe([this, &nested] {
        // Acts only while a scan is running, and once. The flag is set before the event is raised,
        // so if that event led back here the handler would return at once instead of recursing.
        if (!notifier_->IsHandlingUnlockEvent() || nested) return;
        nested = true;
        EventManager::UserActionsEvent(UserActionsType::SignIn, 1, "nested", "", true);
    });
    auto level = [] { return std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false)); };
    int ups = 0;
    // The cap of 10 ends the loop if the level stops rising; the ASSERT after it then reports the
    // wrong level instead of the test hanging.
    while (level() < 5 && ups < 10) {
        SCOPED_TRACE(level());
        // Checked before each level-up, so a grant at any level below 5 fails here, with the level
        // in the trace.
        EXPECT_FALSE(Holds("B5"));
        EXPECT_FALSE(ImagePackGameController::GetUserRoleOrTheme("R5"));
        EXPECT_FALSE(ElementController::GetUserElementConfig(1004));
        EventManager::UserLevelUpgradeEvent(UserLevelUpgradeType::WinSubLevel);
        ++ups;
        StepFrames(1);  // the next level-up a moment later
        EXPECT_EQ(scans_, ups) << "one scan per level-up";
        // If the flag stayed up after a scan, the next level-up's scan would be turned away as a
        // recursive call and level 5 would grant nothing.
        EXPECT_FALSE(notifier_->IsHandlingUnlockEvent());
    }
    ASSERT_EQ(level(), 5);
    EXPECT_TRUE(Holds("B5")) << "the branch pack of rule 705, after level 5";
    EXPECT_TRUE(ImagePackGameController::GetUserRoleOrTheme("R5"));
    EXPECT_TRUE(ElementController::GetUserElementConfig(1004)) << "the UserLevel 5 gift, after level 5";
    const auto gifts = Logged(UserActionsType::ElementUnlock);
    ASSERT_EQ(gifts.size(), 1u) << "1001 was granted at load, before the notifier listened";
    EXPECT_EQ(gifts[0].Key, "1004");
    EXPECT_FALSE(Holds("M0")) << "a main pack is never granted by the scan";
    const auto levelUps = Logged(UserActionsType::PlayerLevelUp);
    // Each level-up has its own record, whose Count is the level reached. The first entry carries
    // 5, the level reached last, so the newest record comes first.
    ASSERT_EQ(levelUps.size(), static_cast<std::size_t>(ups));
    EXPECT_EQ(levelUps[0].Count, engine::Decimal(5));
    ASSERT_TRUE(nested);
    // The configuration is ready here, so it is the re-entry flag that turns the inner scan away.
    // The action is still recorded, and the skip is logged exactly once because the subscriber
    // asks only once.
    EXPECT_EQ(Logged(UserActionsType::SignIn).size(), 1u) << "asked for from inside a scan: recorded";
    EXPECT_EQ(log_->Count("[EventDataNoti] HandleUnlockEvent already in progress, skipping recursive call"),
              1);
}

// A heartbeat level costs 10 and the only configured source gives 10, with no growth. Of the two
// events below, one raises the role to level 2 and the other changes nothing.
TEST_F(EventDataNotiTest, AHeartbeatLevelUpIsLoggedWithItsRole) {
    Ready();
    std::vector<int> views;
    EventManager::OnRoleHeartbeatLevelUpgradeViewEvent.Subscribe(
        [&](RoleHeartbeatLevelUpgradeType, bool rose, int level) { views.push_back(rose ? level : -level); });
    EventManager::RoleHeartbeatLevelUpgradeEvent(RoleHeartbeatLevelUpgradeType::UnlockRes, "Guide");
    EventManager::RoleHeartbeatLevelUpgradeEvent(RoleHeartbeatLevelUpgradeType::WinSubLevel, "Guide");
    // The handler captures the local vector, and TearDown does not clear this event, so it must go
    // before the test returns.
    EventManager::OnRoleHeartbeatLevelUpgradeViewEvent.Clear();
    EXPECT_EQ(views, (std::vector<int>{2})) << "a source without a row adds nothing";
    const auto ups = Logged(UserActionsType::RoleHeartbeatLevelUp);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].Key, "Guide");
    EXPECT_EQ(ups[0].Count, engine::Decimal(2));
}

// Adds a canvas with the layer manager and its screens, for the handlers whose result is seen on
// screen: the expiry toast and the rewards popup.
class EventDataNotiScreensTest : public EventDataNotiTest {
  protected:
    void SetUp() override {
        EventDataNotiTest::SetUp();
        engine::ConstructionScope scope;
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        pages_ = BuildPagesRoot(canvas->transform());
        BuildScreenCards(pages_);
    }
    // Call it before a test opens a screen, or the hiding at start would also close the one just
    // opened.
    void Started() { StepFrames(2); }  // the layer manager hides its screens when it starts
    void TearDown() override {
        // The toast handler captures a local of its test, so it is removed before the base class
        // resets the rest.
        ToastsManager::OnToastHidden.Clear();
        EventDataNotiTest::TearDown();
    }
    Pages* pages_ = nullptr;
};

TEST_F(EventDataNotiScreensTest, AnExpiredVipServiceIsRemovedWithOneToast) {
    Ready();
    Started();
    std::vector<std::string> toasts;
    ToastsManager::OnToastHidden.Subscribe([&](ToastMessage m) { toasts.push_back(m.Content); });
    UserAssetsServiceModel vip;
    vip.serviceType = ServiceType::VIP;
    vip.serviceLevel = 1;
    // One hour before the server's present time, so the service has already run out when the first
    // check comes.
    vip.serviceExpireTime = Utils::ServerDateTime().AddHours(-1);
    UserAssetsManager::Instance().serviceData().push_back(vip);
    ASSERT_TRUE(UserAssetsManager::Instance().SaveUserAssetsServiceDatas());

    EventManager::CheckUserAssetsServiceExpireEvent();  // the home screen enabled
    // The first check removes the service, so the second finds nothing to expire. Two checks must
    // still give one toast and one record.
    EventManager::CheckUserAssetsServiceExpireEvent();  // and again
    // The list is filled when a toast goes away, not when it appears, so time has to pass before
    // it is compared.
    StepSeconds(4);
    EXPECT_EQ(toasts, (std::vector<std::string>{"VIP has expired. Please renew to continue using."}));
    EXPECT_FALSE(UserAssetsManager::Instance().GetUserAssetsServiceDatas(ServiceType::VIP));
    const auto removed = Logged(UserActionsType::RemoveServiceExpire);
    ASSERT_EQ(removed.size(), 1u);
    // The record names the service type in Key and holds its level, as text, in KeyValue.
    EXPECT_EQ(removed[0].Key, "VIP");
    EXPECT_EQ(removed[0].KeyValue, "1");
}

// Runs without Ready(): opening the popup does not depend on the configuration being ready, unlike
// the unlock scan.
TEST_F(EventDataNotiScreensTest, AnnouncedRewardsOpenThePopupWithCopiesOfTheirLines) {
    Started();
    ASSERT_FALSE(pages_->IsLayerActive(LAYERS::ShowRewardsView));
    auto coins = std::make_shared<NormalRewardModel>();
    coins->rewardType = PrizeType::CURRENCY;
    coins->childKey = "COIN";
    coins->rewardNumber = 20;
    EventManager::ShowRewardsView({coins}, false, false, LAYERS::TaskPanel);
    // No frame is stepped after the event, so the popup has to be open by the time the call
    // returns.
    EXPECT_TRUE(pages_->IsLayerActive(LAYERS::ShowRewardsView));
    auto* view = engine::GameObject::Find("ShowRewardsView")->GetComponent<ShowRewardsView>();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->rewards.size(), 1u);
    // Compares the pointers, not the contents. With its own copy, the popup is not affected when
    // the caller later changes or reuses its model.
    EXPECT_NE(view->rewards[0], coins) << "the popup keeps a copy";
    EXPECT_EQ(view->layFrom(), LAYERS::TaskPanel);
    EXPECT_FALSE(view->isNeedClaim);
}

}  // namespace
}  // namespace game
