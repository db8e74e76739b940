/*
 * Checks how a badge count travels: a write through the manager is clamped, stored under its key
 * and then announced to that key's listeners, among them the badge views. The key builders are
 * pinned to exact strings, because those strings are also the names the counts are stored under.
 * The manager is a singleton shared by the tests, so the fixture empties its listeners before and
 * after each one. The last test covers announcements: who they are addressed to, how they are
 * marked as viewed and which screen they lead to.
 */
#include "game/LiveFeatures/GameAnnouncementController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianKeys.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/RedDot.h"

#include "game/Core/UserGameDataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::HongdianChangedEvent;
using game::HongdianKeyController;
using game::HongdianManager;

// The smallest concrete RedDot: the base asks Key() which count to follow and RedDotObj() which
// object to switch, so a test can give a view its key late just by writing the field.
class BadgeView : public engine::ComponentBase<BadgeView, game::RedDot> {
  public:
    std::string key;
    engine::Ref<engine::GameObject> badge;
    std::string Key() const override { return key; }
    engine::GameObject* RedDotObj() const override { return badge.get(); }
};

class RedDotTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        HongdianManager::Instance().RemoveAllListeners();
    }
    void TearDown() override {
        // The listeners in these tests capture locals by reference. One that outlived its test
        // would write to dead variables at the next change of its key.
        HongdianManager::Instance().RemoveAllListeners();
        RuntimeTest::TearDown();
    }
    BadgeView* MakeView(const std::string& key) {
        engine::ConstructionScope scope;
        engine::GameObject* go = engine::GameObject::Create("Cell");
        auto* view = go->AddComponent<BadgeView>();
        // Key and badge are both assigned before the construction scope ends on return, so the
        // caller gets a fully wired view.
        view->key = key;
        // The badge is a child object of its own, so switching it off leaves the view's cell
        // active and still able to hear the next change.
        view->badge = engine::GameObject::Create("Badge", go->transform());
        return view;
    }
    HongdianManager& hd() { return HongdianManager::Instance(); }
};

TEST_F(RedDotTest, CountsAreStoredNeverNegativeAndEmptyKeysNeverReachTheStore) {
    std::vector<int> heard;
    // The listener records the count after clamping: -5 is heard as 0, adding 3 gives 3, and
    // taking 10 from 3 gives 0, not -7. The first write raises an event although it stores 0 for a
    // key that had no count yet.
    hd().AddListener("Task_1", HongdianManager::Callback(
                                   [&](const HongdianChangedEvent& e) { heard.push_back(e.count); }));
    hd().SetHongdianCount("Task_1", -5);
    EXPECT_EQ(hd().GetHongdianCount("Task_1"), 0);
    hd().IncreaseHongdian("Task_1", 3);
    hd().DecreaseHongdian("Task_1", 10);
    EXPECT_EQ(heard, (std::vector<int>{0, 3, 0}));
    hd().IncreaseHongdian("Task_1", 2);
    EXPECT_EQ(engine::Storage::Prefs().GetInt("Task_1"), 2) << "stored under the key itself";

    hd().SetHongdianCount("", 4);
    EXPECT_FALSE(engine::Storage::Prefs().HasKey(""));
    EXPECT_EQ(hd().GetHongdianCount(""), 0);
    // A missing id yields no key at all instead of a bare prefix that unrelated callers would
    // share.
    EXPECT_FALSE(HongdianKeyController::GetElementKey(std::nullopt).has_value());
    EXPECT_EQ(HongdianKeyController::GetElementKey("12").value(), "Element_12");
    EXPECT_EQ(HongdianKeyController::GetImagePackChapterResKey("3", "2", "7").value(),
              "ImagePackGame_3_Chapter2_Res7");
    // Enum arguments enter the key by name, so renaming an enumerator would detach the counts
    // already stored under the old text.
    EXPECT_EQ(HongdianKeyController::TaskTabKey(game::StatsWay::Daily), "TaskTab_Daily");
    EXPECT_EQ(HongdianKeyController::GetFunctionIconKey(game::FunctionEnum::TaskIcon),
              "FunctionIcon_TaskIcon");
    EXPECT_EQ(HongdianKeyController::GetRewardInSignInKey(3), "RewardSignIn_3");
    // Integer ids give their decimal digits, in both key schemes.
    EXPECT_EQ(HongdianKeyController::GetElementKey(1001), "Element_1001");
    EXPECT_EQ(HongdianKeyController::GetImagePackChapterResKey("P001", 2, 7),
              "ImagePackGame_P001_Chapter2_Res7");
    // For the same ids both schemes must give the same text, since the text alone decides which
    // stored count is meant.
    EXPECT_EQ(game::HongdianKeys::GetImagePackKey(3), "ImagePackGame_3");
    EXPECT_EQ(game::HongdianKeys::GetImagePackChapterKey(3, 2), "ImagePackGame_3_Chapter2");
    EXPECT_EQ(game::HongdianKeys::GetImagePackChapterKey(3, 2, 7), "ImagePackGame_3_Chapter2_Res7");
    EXPECT_EQ(game::HongdianKeys::AlbumKey(), "Album");
}

// One listener that throws must not silence the others of its key.
class BadgeListenerGuard : public RedDotTest {};

TEST_F(BadgeListenerGuard, EachListenerRunsInItsOwnGuardAndEachFailureIsLoggedWithItsKey) {
    std::string trace;
    // The callbacks are named because two of them are handed to RemoveListener later, which needs
    // the same callback to find the entry.
    HongdianManager::Callback a([&](const HongdianChangedEvent&) {
        trace += "a;";
        throw std::runtime_error("bad");
    });
    HongdianManager::Callback b(
        [&](const HongdianChangedEvent& e) { trace += "b" + std::to_string(e.count) + ";"; });
    HongdianManager::Callback c([&](const HongdianChangedEvent&) {
        trace += "c;";
        // A handler for std::exception alone would let this int through and d would never run; it
        // is logged as "unknown error" because there is no message to read.
        throw 7;  // not an exception type
    });
    HongdianManager::Callback d([&](const HongdianChangedEvent&) { trace += "d;"; });
    for (const auto* callback : {&a, &b, &c, &d}) hd().AddListener("K", *callback);
    hd().SetHongdianCount("K", 1);
    EXPECT_EQ(trace, "a;b1;c;d;") << "every listener ran, in order";
    EXPECT_EQ(log_->Count("[HongdianManager] Error triggering event for key 'K': bad"), 1);
    EXPECT_EQ(log_->Count("[HongdianManager] Error triggering event for key 'K': unknown error"), 1);
    EXPECT_EQ(hd().GetHongdianCount("K"), 1) << "the count was stored before the listeners ran";

    hd().RemoveListener("K", a);
    hd().RemoveListener("K", c);
    trace.clear();
    hd().SetHongdianCount("K", 2);
    EXPECT_EQ(trace, "b2;d;");
    // The shorter text matches both earlier failures, so a total of 2 means the second change
    // added none.
    EXPECT_EQ(log_->Count("[HongdianManager] Error triggering event for key"), 2) << "no new failure";
}

TEST_F(BadgeListenerGuard, ABadgeViewAfterAThrowingListenerStillFollowsItsCount) {
    // Registered before the view exists, so it runs first and would cut the view off if its
    // exception escaped.
    hd().AddListener("Element_5", HongdianManager::Callback([](const HongdianChangedEvent&) {
                         throw std::runtime_error("broken view");
                     }));
    BadgeView* view = MakeView("Element_5");
    StepFrames(2);
    ASSERT_FALSE(view->badge->activeSelf());
    hd().SetHongdianCount("Element_5", 3);
    EXPECT_TRUE(view->badge->activeSelf());
    hd().ClearHongdian("Element_5");
    EXPECT_FALSE(view->badge->activeSelf());
    // Two failures, one for the change to 3 and one for the clear: clearing raises an event too.
    EXPECT_EQ(log_->Count("[HongdianManager] Error triggering event for key 'Element_5': broken view"), 2);
}

TEST_F(RedDotTest, ViewsShowTheStoredCountOnceTheyHaveAKeyAndFollowOnlyWhileEnabled) {
    hd().SetHongdianCount("Element_5", 2);  // stored while nobody listens
    BadgeView* early = MakeView("");
    // Switched on by hand, so that "left alone" can be told from "switched off".
    early->badge->SetActive(true);
    StepFrames(3);
    EXPECT_TRUE(early->badge->activeSelf()) << "without a key the badge is left as it is";
    // The key arrives after the view has started, with no call to announce it; the view must pick
    // it up within the next frames.
    early->key = "Element_7";
    StepFrames(2);
    EXPECT_FALSE(early->badge->activeSelf()) << "count 0 under the new key";

    BadgeView* first = MakeView("Element_5");
    BadgeView* second = MakeView("Element_5");
    // No event comes after these views are made, so they can only show the 2 by reading the store.
    StepFrames(2);
    EXPECT_TRUE(first->badge->activeSelf());
    EXPECT_TRUE(second->badge->activeSelf());

    second->SetEnabled(false);
    hd().ClearHongdian("Element_5");
    EXPECT_FALSE(first->badge->activeSelf());
    EXPECT_TRUE(second->badge->activeSelf()) << "a disabled view hears nothing";

    // Destroyed within the call, so its listener must be gone before the next change. The other
    // view of this key is disabled, which leaves the key without listeners.
    engine::Object::DestroyImmediate(first->gameObject());
    hd().SetHongdianCount("Element_5", 1);  // no listener left to reach a dead view
    // The entry itself goes with the last listener; an empty list is not kept behind.
    EXPECT_TRUE(hd().listeners.find("Element_5") == hd().listeners.end());
}

TEST_F(RedDotTest, AnnouncementsAreAddressedMarkedSeenAndLeadToTheirScreens) {
    game::UserGameDataController::InitUserGameData();
    // An empty user list addresses everyone, while a filled one admits only the ids it names.
    auto make = [](std::string id, game::AnnouncementEnum kind, std::vector<std::string> users) {
        auto a = std::make_shared<game::GameAnnouncementModel>();
        a->AnnouncementId = std::move(id);
        a->AnnouncementEnum = kind;
        a->UserId = std::move(users);
        return a;
    };
    auto& manager = game::GameAnnouncementManager::Instance();
    manager.SetAnnouncements({make("A1", game::AnnouncementEnum::Role, {}),
                              make("A2", game::AnnouncementEnum::Event, {"1001"}),
                              make("A3", game::AnnouncementEnum::System, {})});
    EXPECT_EQ(manager.GetAllAnnouncementConfigs("1001").size(), 3u);
    EXPECT_EQ(manager.GetAllAnnouncementConfigs("2002").size(), 2u) << "A2 is for player 1001 only";
    // The controller asks on behalf of the current player, who is not 1001, so the only Event
    // announcement is filtered out.
    EXPECT_EQ(game::GameAnnouncementController::GetAnnouncementsByGroup(game::AnnouncementEnum::Event).size(),
              0u);

    ASSERT_TRUE(game::GameAnnouncementController::HasUnviewedAnnouncement());
    game::GameAnnouncementController::UpdateAnnouncementViewed("A1");
    game::GameAnnouncementController::UpdateAnnouncementViewed("A3");
    EXPECT_FALSE(game::GameAnnouncementController::HasUnviewedAnnouncement()) << "A2 is not this player's";
    EXPECT_EQ(engine::Storage::Prefs().GetInt("AnnouncementViewed_A1"), 1);

    EXPECT_EQ(game::GameAnnouncementController::CheckAnnouncementClickJump("A1"),
              game::LAYERS::RolesMainPagePanel);
    EXPECT_EQ(game::GameAnnouncementController::CheckAnnouncementClickJump("A3"), game::LAYERS::None);
    // An unknown id leads nowhere, just like a kind without a screen, and is not an error.
    EXPECT_EQ(game::GameAnnouncementController::CheckAnnouncementClickJump("missing"), game::LAYERS::None);
    manager.SetAnnouncements({});
}

}  // namespace
