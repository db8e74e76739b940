/*
 * Checks what raises of the static event hub do besides calling their subscribers: logging,
 * guarding against exceptions, finishing reward batches, gating clicks, calling service hooks and
 * writing the play state. One fixture captures the log and resets shared static state around each
 * test. The other builds on the runtime fixture, since the click gate needs scene objects and
 * stepped time. Handlers are attached for one scope at a time and, like the service hooks, often
 * capture test locals by reference. They must therefore be gone before a later test raises the
 * same event.
 */
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/EventManagerServices.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Gifts/UserLevelUpgradeType.h"
#include "game/Level/Gifts/Object.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "tests/support/OnboardingFakes.h"
#include "game/Roles/RoleDialogueScene.h"

#include "engine/core/GameObject.h"
#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"

#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::EventManager;
using game::EventManagerServices;
using game::LAYERS;

// Gives each test an empty log sink, default service hooks and a fresh cache. All of these except
// the sink object are process-wide, so a value left behind by one test would change the counts in
// the next.
class EventCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Debug::AddSink(log_);
        game::RewardPresentation::Reset();
        game::Cache::ResetForTests();
    }
    // The hooks are reset here because tests assign lambdas that capture their own locals by
    // reference. A hook that survived would write through a dangling reference the next time a
    // raise called it.
    void TearDown() override {
        engine::Debug::RemoveSink(log_);
        EventManagerServices::Reset();
        game::RewardPresentation::Reset();
        game::Cache::ResetForTests();
    }
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

// Ties a subscription to a C++ scope. The event type is deduced from the first constructor
// argument, and the lambda passed second is converted to that event's handler type, so call sites
// need no template arguments. Locals captured by the handler should be declared before the Scoped
// object, because destruction runs in reverse order.
template <class Event>
struct Scoped {
    Event& event;
    // Kept so that the destructor can hand Unsubscribe the same handler that was subscribed.
    typename Event::Handler handler;
    Scoped(Event& e, typename Event::Handler h) : event(e), handler(std::move(h)) {
        event.Subscribe(handler);
    }
    // Runs when a failed ASSERT returns early from the test as well, so the static event does not
    // keep a handler that refers to dead locals.
    ~Scoped() { event.Unsubscribe(handler); }
};

TEST_F(EventCatalogueTest, GuardedRaisesNameThemselvesAndPassTheirArguments) {
    std::string seen;
    // The handler records its argument before it throws. That way the test sees both that the
    // argument arrived and that the exception was contained.
    Scoped danger(EventManager::GameIsInDanger, [&](bool v) {
        seen += v ? "danger;" : "safe;";
        throw std::runtime_error("dock");
    });
    Scoped slide(EventManager::OnAutoSlideInAndOut, [&](bool in, int scene) {
        seen += (in ? "in" : "out") + std::to_string(scene) + ";";
        throw std::runtime_error("slide");
    });
    Scoped actions(EventManager::OnUserActionsEvent, [&](game::UserActionsType type, engine::Decimal count,
                                                         std::string key, std::string value, bool unlock) {
        seen += std::to_string(static_cast<int>(type)) + ":" + count.ToString() + ":" + key + ":" + value +
                (unlock ? ":unlock;" : ";");
    });
    Scoped update(EventManager::OnUpdateUI, [&] { seen += "ui;"; });

    EventManager::TriggerGameIsInDanger(true);
    EventManager::TriggerAutoSlideInAndOut(false, 3);
    EventManager::UserActionsEvent(game::UserActionsType::Eliminate, engine::Decimal(3), "5", "pack", false);
    EventManager::UpdateUI();

    // Eliminate prints as 10 and Decimal(3) as 3, and an unlock of false adds just a semicolon,
    // which gives "10:3:5:pack;". The first two entries are present although their handlers threw,
    // and the later raises still ran.
    EXPECT_EQ(seen, "danger;out3;10:3:5:pack;ui;");
    // The line carries the name of the raising function, not of the event member GameIsInDanger. A
    // lambda has no method name to report, hence 'UnknownSubscriber'.
    EXPECT_EQ(
        log_->Count("[EventManager] Event 'TriggerGameIsInDanger' subscriber 'UnknownSubscriber' failed: "
                    "std::runtime_error: dock"),
        1);
    EXPECT_EQ(
        log_->Count("[EventManager] Event 'TriggerAutoSlideInAndOut' subscriber 'UnknownSubscriber' failed"),
        1);
    EXPECT_EQ(log_->Count("[EventManager] Invoking event 'UpdateUI' with 1 subscribers."), 1);
    // Four raises ran but one announcement was logged: UpdateUI is the one without arguments.
    EXPECT_EQ(log_->Count("Invoking event"), 1);
}

// OpenRoleDialogue calls its handlers without a guard. The first exception leaves the raise at
// once, so handlers subscribed later are skipped and the caller has to deal with the failure.
TEST_F(EventCatalogueTest, UnguardedRaisesLetTheFailureReachTheRaiser) {
    int later = 0;
    Scoped failing(EventManager::OnOpenRoleDialogue,
                   [](std::string, game::RoleDialogueScene, int) { throw std::runtime_error("dialogue"); });
    Scoped after(EventManager::OnOpenRoleDialogue,
                 [&](std::string, game::RoleDialogueScene, int) { ++later; });
    EXPECT_THROW(EventManager::OpenRoleDialogue("d1", game::RoleDialogueScene::BizEventStart, -1),
                 std::runtime_error);
    EXPECT_EQ(later, 0);
    // An unguarded raise writes neither a failure line nor an announcement, so the exception is
    // the sole trace of the problem.
    EXPECT_FALSE(log_->Contains("[EventManager]"));
}

// With nobody to ask, the answer is false. A single subscriber that returns true is enough to turn
// it.
TEST_F(EventCatalogueTest, BoolRaisesAnswerFalseWithoutSubscribers) {
    EXPECT_FALSE(EventManager::Function1Clicked());
    EXPECT_FALSE(EventManager::Function2Clicked());
    Scoped undo(EventManager::OnFunction1Clicked, [] { return true; });
    EXPECT_TRUE(EventManager::Function1Clicked());
}

// Without a screen nobody would ever finish a batch that a reward carries, so the raise does it.
// The scope is still open at the check, which shows that the completion comes from the raise and
// not from the scope closing.
TEST_F(EventCatalogueTest, ShowRewardsViewWithoutSubscribersFinishesHeldBatches) {
    auto scope = game::RewardPresentation::Begin();
    auto batch = game::RewardPresentation::Current();
    // The hold keeps the batch open, so finding it completed afterwards means the raise finished
    // it.
    batch->Hold();
    auto carried = std::make_shared<game::NormalRewardModel>();
    carried->Presentation = batch;  // attached by its granter, as the slot box does
    auto plain = std::make_shared<game::NormalRewardModel>();

    EventManager::ShowRewardsView({carried, plain}, false, false, LAYERS::None);

    EXPECT_TRUE(batch->completed());
    EXPECT_EQ(plain->Presentation, nullptr);  // nothing is attached without a screen
    // A raise that finds no subscriber is silent: no announcement and no warning.
    EXPECT_TRUE(log_->Lines().empty());
}

// With a screen subscribed, the raise attaches the currently open batch to a reward that has none.
// The handler can then take the batch over, and from that moment neither the end of the raise nor
// the end of the granting scope completes it.
TEST_F(EventCatalogueTest, ShowRewardsViewHandsTheOpenBatchToTheScreen) {
    std::vector<std::shared_ptr<game::NormalRewardModel>> shown;
    LAYERS from = LAYERS::None;
    Scoped screen(
        EventManager::OnShowRewardsView,
        [&](std::vector<std::shared_ptr<game::NormalRewardModel>> rewards, bool, bool, LAYERS layFrom) {
            shown = rewards;
            from = layFrom;
            // The empty check must come first: the last raise of this test passes an empty list,
            // and indexing it would be out of bounds.
            if (!rewards.empty() && rewards[0]->Presentation) rewards[0]->Presentation->TakeOwnership();
        });
    auto scope = game::RewardPresentation::Begin();
    auto batch = game::RewardPresentation::Current();
    auto reward = std::make_shared<game::NormalRewardModel>();

    EventManager::ShowRewardsView({reward}, false, false, LAYERS::BizEventPanel);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(from, LAYERS::BizEventPanel);
    EXPECT_EQ(reward->Presentation, batch);
    EXPECT_FALSE(batch->completed());  // the screen owns it now
    scope.reset();
    EXPECT_FALSE(batch->completed());  // attached: closing the granting scope leaves it to the screen

    // Seeding one null entry makes the list non-empty. It can be empty at the end only if the
    // handler really ran and assigned the empty list.
    shown = {{nullptr}};
    EventManager::ShowRewardsView({}, false, false, LAYERS::None);  // an empty list still reaches the screen
    EXPECT_TRUE(shown.empty());
}

// Sets up the overlay and configuration that the onboarding runner works with, on top of the
// shared runtime fixture.
class GiftGateTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        // The base runs first because the overlay is installed under its data directory.
        RuntimeTest::SetUp();
        testing_support::InstallRecordingOverlay(dataDir_.path() / "content");
        game::AppConfig::Manager().MarkReadyForTesting();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the runner goes first, then the overlay, and the
        // base fixture last.
        game::OnboardingRunner::Reset();
        testing_support::UninstallRecordingOverlay();
        RuntimeTest::TearDown();
    }
};

// Walks the gate through its states with a single counter: no lesson, lesson presented but not yet
// waiting, lesson waiting, choice dialog open, allowed gift destroyed. The count goes 1, 1, 2, 2,
// 2 for the gift that the lesson allows.
TEST_F(GiftGateTest, ObjectClickedIsSwallowedByTheTutorialGate) {
    int clicks = 0;
    Scoped dock(EventManager::OnObjectClicked, [&](game::Object*) { ++clicks; });
    auto* gift = engine::GameObject::Create("Gift")->AddComponent<game::Object>();
    auto* other = engine::GameObject::Create("Other")->AddComponent<game::Object>();
    EventManager::ObjectClicked(gift);
    EXPECT_EQ(clicks, 1) << "no lesson: every gift";

    // A strong lesson lets only its own gift through, and only once it waits for the player.
    game::OnboardingRunner* runner = game::OnboardingRunner::Ensure();
    // The lesson families stay out: this test presents its lesson itself.
    game::OnboardingRunner::SetEvaluationForTests([](game::OnboardingRunner&) {});
    // The optional is kept as a local because Present gets a pointer to the rule inside it.
    const std::optional<game::OnboardingRule> lesson = game::OnboardingRunner::Rule("first-match");
    ASSERT_TRUE(lesson);
    runner->Present(&*lesson, "Match", "gift", nullptr, gift, false);
    ASSERT_TRUE(game::OnboardingRunner::StrongActive());
    // This is the allowed gift, but the lesson is not waiting yet, so the click is dropped. The
    // check after the next two steps covers it: the count is still 1.
    EventManager::ObjectClicked(gift);
    // Stepping time brings the lesson to WaitingForAction. The phase is asserted next, because the
    // clicks that follow mean nothing in another phase.
    StepSeconds(1.0);
    ASSERT_EQ(runner->Phase(), game::OnboardingPhase::WaitingForAction);
    EventManager::ObjectClicked(other);
    EXPECT_EQ(clicks, 1);
    EventManager::ObjectClicked(gift);
    EXPECT_EQ(clicks, 2);
    // The choice dialog swallows every click; a destroyed allowed gift allows nothing.
    {
        // The inner block closes the dialog before the next step, so the last click is judged by
        // the lesson and not by the dialog.
        testing_support::ScopedChoiceDialog dialog;
        EventManager::ObjectClicked(gift);
    }
    // Destroying the allowed gift does not open the gate for others: the click on the other gift
    // is still swallowed.
    engine::Object::DestroyImmediate(gift->gameObject());
    EventManager::ObjectClicked(other);
    EXPECT_EQ(clicks, 2);
}

// GameOver writes the loss into the cache and reports it through the FailedLevel hook whether or
// not anyone subscribes. A hook that throws is logged as an error and stops neither the raise nor
// the caller.
TEST_F(EventCatalogueTest, GameOverMarksTheLossAndSurvivesAFailingAnalyticsCall) {
    int reported = 0;
    EventManagerServices::FailedLevel = [&](int score, int stars) {
        EXPECT_EQ(score, 0);
        EXPECT_EQ(stars, 0);
        ++reported;
    };
    // Starts at true, so that finding false later proves GameOver cleared it.
    game::Cache::Game_cache::is_level_pass = true;
    EventManager::GameOver(false);  // no subscriber
    EXPECT_EQ(game::Cache::Game_cache::game_status, "FAIL");
    EXPECT_FALSE(game::Cache::Game_cache::is_level_pass);
    // A missing time becomes an empty string, which should fail the ASSERT below instead of
    // dereferencing an empty optional.
    auto ended = engine::DateTime::TryParseExact(game::Cache::Game_cache::level_end_time.value_or(""), "G");
    ASSERT_TRUE(ended);
    // Duration drops the sign, so the check accepts a difference in either direction. The window
    // leaves room for the time between the call and the check.
    EXPECT_LT((engine::DateTime::UtcNow() - *ended).Duration().TotalSeconds(), 60.0);
    EXPECT_EQ(reported, 1);

    std::vector<bool> finals;
    Scoped panel(EventManager::OnGameOver, [&](bool isFinal) { finals.push_back(isFinal); });
    // Replaces the counting hook, so the second GameOver meets a reporting call that fails while a
    // panel is subscribed.
    EventManagerServices::FailedLevel = [](int, int) { throw std::runtime_error("no session"); };
    EXPECT_NO_THROW(EventManager::GameOver(true));
    EXPECT_EQ(finals, std::vector<bool>{true});
    EXPECT_EQ(log_->Count("[EventManager] GameOver 埋点失败: std::runtime_error: no session",
                          engine::LogLevel::Error),
              1);
}

// Unlike the other raises tested here, this one warns when nobody listens. The log is not cleared
// halfway, so the final count of 1 shows that the raise with a subscriber added no second warning.
TEST_F(EventCatalogueTest, PageToldPageWithoutSubscribersOnlyWarns) {
    EventManager::PageToldPage(LAYERS::GAMEWIN, LAYERS::SETTING, true, "x");
    EXPECT_EQ(log_->Count("OnPageToldPage has no subscribers.", engine::LogLevel::Warning), 1);
    EXPECT_EQ(log_->Lines().size(), 1u);

    std::string told;
    Scoped page(EventManager::OnPageToldPage, [&](LAYERS say, LAYERS doing, bool open, std::string info) {
        told = std::string(game::LayerName(say)) + ">" + std::string(game::LayerName(doing)) +
               (open ? "+" : "-") + info;
    });
    EventManager::PageToldPage(LAYERS::GAMEWIN, LAYERS::SETTING, false, "y");
    EXPECT_EQ(told, "GAMEWIN>SETTING-y");
    EXPECT_EQ(log_->Count("OnPageToldPage has no subscribers."), 1);
}

// Raises that change the player's assets also call the SetupGlobalData hook, once per raise. Five
// raises without subscribers give 5, and a sixth whose subscriber throws still gives 6.
TEST_F(EventCatalogueTest, AssetRaisesRefreshTheSuperPropertiesWithOrWithoutSubscribers) {
    int refreshes = 0;
    EventManagerServices::SetupGlobalData = [&] { ++refreshes; };
    EventManager::UserAssetsCurrencyUpdate(5, game::CURRENCY::COIN, "claim");
    EventManager::EnergyUpdate(-1, "level");
    EventManager::ActiveVip(static_cast<game::VipLevel>(1));
    EventManager::UserLevelUpgradeEvent(game::UserLevelUpgradeType::WinSubLevel);
    EventManager::UserAssetsServiceExpireEvent(game::ServiceType::VIP);
    EXPECT_EQ(refreshes, 5);

    Scoped failing(EventManager::OnUserAssetsCurrencyUpdate,
                   [](int, game::CURRENCY, std::string) { throw std::runtime_error("counter"); });
    EventManager::UserAssetsCurrencyUpdate(5, game::CURRENCY::GEM, "claim");
    EXPECT_EQ(refreshes, 6);
    EXPECT_EQ(
        log_->Count("[EventManager] Event 'UserAssetsCurrencyUpdate' subscriber 'UnknownSubscriber' failed"),
        1);
}

TEST_F(EventCatalogueTest, StarProcessBeginLogsItsLineFirst) {
    EventManager::StarProcessBegin();
    // Comparing the whole list shows that this line is written even without subscribers, and that
    // nothing else is.
    EXPECT_EQ(log_->Lines(), std::vector<std::string>{"[测试关卡结算] 结算宝箱"});
    Scoped box(EventManager::OnStarProcessBegin, [] {});
    EventManager::StarProcessBegin();
    // With a subscriber the announcement is the last line, so the fixed line comes before it.
    EXPECT_EQ(log_->Lines().back(), "[EventManager] Invoking event 'StarProcessBegin' with 1 subscribers.");
}

// ---- The play state ---------------------------------------------------------------------------------

TEST_F(EventCatalogueTest, ImagePackIdAnnouncesOnlyChangesWhileTheChapterIndexAnnouncesEveryTime) {
    // The id raises its event when the stored value differs: empty to "pack-a" counts 1, the
    // repeat nothing, back to empty 2, the repeat nothing. The chapter index has no such
    // comparison, so storing 2 twice counts 2.
    int idChanges = 0, indexChanges = 0;
    Scoped ids(EventManager::OnCurrentImgPackIdChangeEvent, [&] { ++idChanges; });
    Scoped indices(EventManager::OnCurrentImgPackChapterIndexChangeEvent, [&] { ++indexChanges; });

    game::Cache::UpdateCacheCurrent_ImagePackGameId(std::string("pack-a"));
    game::Cache::UpdateCacheCurrent_ImagePackGameId(std::string("pack-a"));
    game::Cache::UpdateCacheCurrent_ImagePackGameId(std::nullopt);
    game::Cache::UpdateCacheCurrent_ImagePackGameId(std::nullopt);
    EXPECT_EQ(idChanges, 2);
    EXPECT_EQ(game::Cache::Game_cache::current_ImagePackGameId, std::nullopt);

    game::Cache::UpdateCachecurrent_snap_ImgPackChapter_index(2);
    game::Cache::UpdateCachecurrent_snap_ImgPackChapter_index(2);
    EXPECT_EQ(indexChanges, 2);
    EXPECT_EQ(game::Cache::current_snap_ImgPackChapter_index, 2);
    game::Cache::UpdateCachecurrent_snap_ImgPackChapterRes_index(4);
    EXPECT_EQ(game::Cache::current_snap_ImgPackChapterRes_index, 4);
    // Still 2: storing the resource index does not raise the chapter index event.
    EXPECT_EQ(indexChanges, 2);
}

TEST_F(EventCatalogueTest, InitCacheDataResetsExactlyThePerLevelMembers) {
    using G = game::Cache::Game_cache;
    // These are the values before any level has started. They differ from what InitCacheData
    // writes: the status is unset here and "PLAY" there, and the indices are -1 here and 0 there.
    EXPECT_EQ(G::game_status, std::nullopt);
    EXPECT_EQ(G::main_level, -1);
    EXPECT_EQ(G::CurrentResIndex, -1);
    EXPECT_EQ(G::TotalResCount, -1);

    // Every member away from what a reset gives.
    G::RoleId = "role";
    G::mode = game::Gamemode::BlackHolemode;
    G::game_status = "WIN";
    // All four get 9, but the reset treats them differently: the first and last go to 0, while
    // NeedExp and SubLevelExp stay 9.
    G::AccumulateEliminationExp = G::NeedExp = G::SubLevelExp = G::ElementExpThreshold = 9;
    G::main_level = G::sub_level = 4;
    G::CurrentResIndex = G::TotalResCount = G::HasUnlockResIndex = 7;
    G::current_ImagePackGameId = "pack";
    // A second handle to the list, used later to tell an emptied list from a replaced one. Code
    // that holds this list across a level start relies on the object staying the same.
    auto items = G::imgPackDatas;
    items->resize(3);
    G::level_start_time = G::level_end_time = "t";
    G::small_revive_prop_times_with_item = G::small_revive_prop_times_with_coin = 2;
    G::small_revive_prop_times_with_ads = G::small_revive_prop_times_with_vip = 2;
    G::big_revive_prop_times = G::revoke_prop_times = G::disturb_prop_times = 2;
    G::is_level_pass = true;
    G::exp_in_current_level = "40";
    G::total_card_number = G::clear_card_number = 30;
    game::Cache::AdCountDown_temp_data::count = 4;
    game::Cache::Purchase_temp_data::imgpackVedioCount = 8;
    // The reset reads the player's experience through this source, so 1234 has to show up in
    // current_UserExp.
    game::Cache::SetCurrentExpSource([] { return 1234; });

    game::Cache::InitCacheData();

    EXPECT_EQ(G::exp_in_current_level, "0");
    EXPECT_EQ(G::CurrentResIndex, 0);
    EXPECT_EQ(G::ElementExpThreshold, 0);
    for (int counter : {G::small_revive_prop_times_with_item, G::small_revive_prop_times_with_coin,
                        G::small_revive_prop_times_with_ads, G::small_revive_prop_times_with_vip,
                        G::big_revive_prop_times, G::revoke_prop_times, G::disturb_prop_times}) {
        EXPECT_EQ(counter, 0);
    }
    EXPECT_EQ(G::level_start_time, "");
    EXPECT_EQ(G::level_end_time, "");
    EXPECT_EQ(G::total_card_number, 0);
    EXPECT_EQ(G::clear_card_number, 0);
    EXPECT_FALSE(G::is_level_pass);
    // The countdown restarts at 1, not 0.
    EXPECT_EQ(game::Cache::AdCountDown_temp_data::count, 1);
    EXPECT_EQ(G::AccumulateEliminationExp, 0);
    EXPECT_EQ(G::TotalResCount, 0);
    // Goes to -1, unlike the two neighbouring indices, which go to 0. With 0 as a valid index, -1
    // can stand apart from it.
    EXPECT_EQ(G::HasUnlockResIndex, -1);
    EXPECT_EQ(G::imgPackDatas, items);  // the same list object, emptied
    EXPECT_TRUE(items->empty());
    EXPECT_EQ(G::game_status, "PLAY");
    EXPECT_EQ(G::current_UserExp, 1234);

    // Kept from the previous level.
    EXPECT_EQ(G::RoleId, "role");
    EXPECT_EQ(G::mode, game::Gamemode::BlackHolemode);
    EXPECT_EQ(G::NeedExp, 9);
    EXPECT_EQ(G::SubLevelExp, 9);
    EXPECT_EQ(G::main_level, 4);
    EXPECT_EQ(G::sub_level, 4);
    EXPECT_EQ(G::current_ImagePackGameId, "pack");
    EXPECT_EQ(game::Cache::Purchase_temp_data::imgpackVedioCount, 8);
}

}  // namespace
