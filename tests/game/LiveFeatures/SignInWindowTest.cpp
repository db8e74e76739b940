// The seven-day sign-in window, opened by itself on the home as the player finds it: the round and the
// day of the server clock's local calendar, the claims with their pay, the advert double, the seventh
// day's bonus, and claims that cannot be paid or have gone stale.
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/DevTools/DebugManager.h"
#include "game/LiveFeatures/SignIn.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/UserElementManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/Home/HomePopupQueue.h"
#include "game/LiveFeatures/RewardSignInUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace live_testing {
namespace {

using game::SignIn;
using game::SignInController;

// The refresh toast as the English table words it.
constexpr const char* kRefreshed = "The data has changed and has been refreshed.";

// Works the window through its buttons and reads the result from cells, toasts and balances. A day
// runs in a fixed order: StartOn sets the clock and builds the home, PressClaim claims, and
// NextStart comes before the following day. Window() looks the component up at each call, since
// StartOn builds the home anew.
class SignInWindowTest : public LiveFeaturesTest {
  protected:
    SignIn* Window() { return Screen("DAO")->GetComponent<SignIn>(); }
    bool Open() { return Screen("DAO")->activeSelf(); }
    // How many cells show their claimed mark.
    int Marked() {
        // A cell without a mark object counts as unclaimed. The mark's own active flag is read, so
        // the number does not depend on whether the window is open.
        int n = 0;
        for (game::RewardSignInUnit* cell : Window()->Cells())
            if (cell->claimed && cell->claimed->gameObject()->activeSelf()) ++n;
        return n;
    }
    void PressClaim() {
        Window()->signInButton->onClick().Invoke();
        // Some tests press twice in a row; without this wait the second press could be swallowed
        // and look like a refused claim.
        StepSeconds(1.2);  // past the button's cooldown
    }
    // Compares the whole text with each toast in the list, so a negative check fails on one shown
    // earlier as well.
    bool Toasted(const std::string& text) {
        auto all = Toasts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // A new day at 10:00 UTC: the home is built again, as the next start shows it.
    void StartOn(DateTime utc) {
        // The clock comes first because the home decides while it starts whether today's sign-in
        // should open; the second afterwards gives it time to do so.
        SetNow(utc);
        BuildHome();
        StepSeconds(1);
    }
    // Each case is another player's day: the home opens the sign-in by itself once a day.
    static void ForgetSignInOpening() {
        // Needed when several cases share one date: after the first case the stored day would keep
        // the window closed for the others.
        engine::Storage::Prefs().DeleteKey(game::HomePopupQueue::kSignInOpenedDayKey);
    }
    // Answers adverts as the player finishing or leaving them.
    void AnswerAdverts(game::AdStatus status) {
        // The hook calls back at once, inside the request to show the advert, and stays installed
        // until ResetForTests.
        game::RewardedAdManager::SetShowHookForTests(
            [status](game::RewardedAdManager::AdResultCallback done) { done(status, "", 1); });
    }
};

TEST_F(SignInWindowTest, OpensByItselfWithASilentFirstRoundDayOnePulsingAndClosesBackToTheHome) {
    StartOn(DateTime(2030, 3, 4, 10, 0, 0, DateTimeKind::Utc));
    ASSERT_TRUE(Open()) << "today's claim is open";
    // A round is named after the date it starts on. Rounds start on the 1st and the 15th, so 4
    // March belongs to 20300301.
    EXPECT_EQ(SignInController::GetUserSignIn().SignInRound, "20300301");
    EXPECT_FALSE(Toasted(kRefreshed)) << "the first round starts silently";
    EXPECT_EQ(Marked(), 0);
    SignIn* window = Window();
    ASSERT_TRUE(window->claimablePulseTarget);
    // With no claim made, the next one is day 1, which is cell 0.
    EXPECT_EQ(window->claimablePulseTarget.get(), window->Cells()[0]->rewardUnit->transform());
    // The pulse: 1 + 0.08 sin(2π 1.25 t) on unscaled time.
    StepSeconds(0.3);
    // Time is measured from the window's own start stamp, not from the step above. At t = 0.3 the
    // formula gives 1 + 0.08 sin(2.356), about 1.057.
    const double t = engine::Time::unscaledTime() - window->claimablePulseTimer;
    EXPECT_NEAR(window->claimablePulseTarget->localScale().x, 1 + 0.08 * std::sin(2 * M_PI * 1.25 * t), 0.02);
    EXPECT_FALSE(window->TestSignInBtn->gameObject()->activeSelf()) << "the click test is a developer tool";
    // The window has to be closed here, because the override below is checked by opening it again.
    EXPECT_TRUE(CloseBack("DAO"));
    // A developer's run (`--dev-tools`) shows it.
    game::Corvanta::DebugBox::DebugManager::toolsActiveOverride = true;
    game::Pages::Instance()->Open(game::LAYERS::DAO);
    StepSeconds(0.5);
    EXPECT_TRUE(window->TestSignInBtn->gameObject()->activeSelf());
    // The override is static and would otherwise show the developer button in later tests.
    game::Corvanta::DebugBox::DebugManager::toolsActiveOverride.reset();
}

TEST_F(SignInWindowTest, ClaimsTakeTheNextDayOncePerLocalDayAndANewRoundStartsOnThe15th) {
    struct Step {
        const char* what;
        DateTime utc;
        bool opensByItself;
        int claimedAfter;  // marks after pressing claim
        int coinsGained;
    };
    // The order of the rows matters, as each builds on the claims saved by those before it. The
    // day paid is the number of claims in the round plus one, so Wednesday pays day 2 (20 coins)
    // although Tuesday was missed, and the 15th starts over at day 1 (10 coins).
    const Step steps[] = {
        {"Monday", DateTime(2030, 3, 4, 10, 0, 0, DateTimeKind::Utc), true, 1, 10},
        {"Wednesday, Tuesday skipped", DateTime(2030, 3, 6, 10, 0, 0, DateTimeKind::Utc), true, 2, 20},
        {"Wednesday again: claimed today", DateTime(2030, 3, 6, 18, 0, 0, DateTimeKind::Utc), false, 2, 0},
        {"the 15th: a new round", DateTime(2030, 3, 15, 10, 0, 0, DateTimeKind::Utc), true, 1, 10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int coins = Coins();
        StartOn(step.utc);
        EXPECT_EQ(Open(), step.opensByItself);
        // A day already claimed does not open the window, so it is opened by hand to show that a
        // further press is refused with a toast.
        if (!Open()) pages_->Open(game::LAYERS::DAO);
        StepSeconds(0.5);
        PressClaim();
        // The marks on screen and the stored count must agree, also after the refused press.
        EXPECT_EQ(Marked(), step.claimedAfter);
        EXPECT_EQ(SignInController::GetSignInDays(), step.claimedAfter);
        EXPECT_EQ(Coins() - coins, step.coinsGained);
        if (step.coinsGained == 0) {
            EXPECT_TRUE(Toasted(game::LocaleManager::Text("Claimed_today")));
        }
        NextStart();
    }
    EXPECT_EQ(SignInController::GetUserSignIn().SignInRound, "20300315");
}

TEST_F(SignInWindowTest, TheDayIsTheServerClocksLocalDate) {
    // 04:00 UTC on the 15th is 20:00 on the 14th at UTC-8: still the round of the 1st.
    SetTimeZone("PST8");
    SetNow(DateTime(2030, 3, 15, 4, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(game::Utils::GenerateSignInRoundId(), "20300301");
    // The device's clock does not count: only the last server answer does.
    engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 16, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(game::Utils::GenerateSignInRoundId(), "20300301");
}

TEST_F(SignInWindowTest, OpenedOnThe14thAndClaimedOnThe15thPaysNothingAndShowsTheNewRound) {
    StartOn(DateTime(2030, 3, 13, 10, 0, 0, DateTimeKind::Utc));
    // One claim in the old round gives the window a mark, so that the drop to 0 after the refresh
    // can be seen.
    PressClaim();
    NextStart();
    StartOn(DateTime(2030, 3, 14, 23, 59, 0, DateTimeKind::Utc));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Marked(), 1);
    const int coins = Coins();
    // Only the clock moves; the home is not rebuilt, so the open window still shows the round that
    // ended at midnight.
    SetNow(DateTime(2030, 3, 15, 0, 1, 0, DateTimeKind::Utc));
    PressClaim();
    EXPECT_EQ(Coins(), coins) << "the stale window pays nothing";
    EXPECT_TRUE(Toasted(kRefreshed));
    EXPECT_EQ(Marked(), 0) << "rebuilt on the new round";
    EXPECT_EQ(SignInController::GetSignInDays(), 0);
    // The first press only refreshed the window. This one claims from the rebuilt round, in the
    // same window and without a restart.
    PressClaim();
    EXPECT_EQ(Coins() - coins, 10) << "the new round's day 1";
}

TEST_F(SignInWindowTest, SevenClaimsPayEachDayAndTheBonusOnceThenNothingPulses) {
    const int coins = Coins();
    const int gems = Gems();
    for (int day = 0; day < 7; ++day) {
        // Days 1 to 7 March all lie in the round of the 1st, so the claims run through without a
        // reset.
        StartOn(DateTime(2030, 3, 1 + day, 10, 0, 0, DateTimeKind::Utc));
        ASSERT_TRUE(Open()) << day;
        PressClaim();
        NextStart();
    }
    EXPECT_EQ(Coins() - coins, 10 + 20 + 30 + 40 + 50 + 60 + 70);
    EXPECT_EQ(Gems() - gems, 20) << "the bonus with the seventh claim";
    // The 8th is still in the same round, whose seven claims are used up; the next would start on
    // the 15th.
    StartOn(DateTime(2030, 3, 8, 10, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(Open()) << "nothing is left to claim in this round: the home does not open it again";
    game::Pages::Instance()->Open(game::LAYERS::DAO);  // the player's tap on its icon
    StepSeconds(0.5);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Marked(), 7);
    EXPECT_FALSE(Window()->claimablePulseTarget);
    // No claim was made on the 8th, yet a full round answers with the same toast as a day already
    // claimed.
    PressClaim();
    EXPECT_TRUE(Toasted(game::LocaleManager::Text("Claimed_today")));
    EXPECT_EQ(Coins() - coins, 280);
}

TEST_F(SignInWindowTest, ACompletedAdvertPaysTwiceTheDayButTheBonusOnceAndAFailedOneNothing) {
    struct Case {
        const char* name;
        game::AdStatus status;
        int dayCoins;  // day 7 pays 70 a claim
        int bonusGems;
        int claims;
    };
    // Day 7 pays 70, so a completed advert gives 2 × 70 = 140 coins, while the 20 gems are not
    // doubled. The other outcomes leave the record at six claims, with the day still open.
    const Case cases[] = {
        {"completed", game::AdStatus::Completed, 140, 20, 7},
        {"skipped", game::AdStatus::Skipped, 0, 0, 6},
        {"failed to show", game::AdStatus::ShowFailed, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::UserSignInModel six;
        six.SignInRound = "20300301";
        // Noon in local time keeps each record on its intended calendar day, since claims are
        // compared by local date.
        for (int d = 1; d <= 6; ++d)
            six.SignInRecords.push_back({DateTime(2030, 3, d, 12, 0, 0, DateTimeKind::Local), d});
        // Saved before the home is built, so the window starts from six claims. It also overwrites
        // the seventh claim left by the completed case.
        ASSERT_TRUE(game::SaveRecords::Save(SignInController::kSaveKey, six));
        NextStart();
        ForgetSignInOpening();
        const int coins = Coins();
        const int gems = Gems();
        StartOn(DateTime(2030, 3, 7, 10, 0, 0, DateTimeKind::Utc));
        ASSERT_TRUE(Open());
        // Must be in place before the click, because the answer is given during the click's own
        // handling.
        AnswerAdverts(c.status);
        Window()->watchADButton->onClick().Invoke();
        StepSeconds(0.5);
        EXPECT_EQ(Coins() - coins, c.dayCoins);
        EXPECT_EQ(Gems() - gems, c.bonusGems);
        EXPECT_EQ(SignInController::GetSignInDays(), c.claims);
        // Removes the hook, so that the next case or test does not inherit this case's answer.
        game::RewardedAdManager::ResetForTests();
    }
}

TEST_F(SignInWindowTest, ARewardThatCannotBePaidRecordsNothingAndAShortFileOffersNoClaim) {
    struct Case {
        const char* name;
        std::string file;
        bool claimable;
    };
    std::string badDay = SignInFile();
    // The 12 characters are the length of "Value":"10", and the first match is day 1. "1x" begins
    // with a digit on purpose: a parser that stops at the first bad character would read 1 and pay
    // it.
    badDay.replace(badDay.find(R"("Value":"10")"), 12, R"("Value":"1x")");
    std::string shortFile = SignInFile();
    // Cuts the last day together with the comma before it, hence the + 1; the remaining text is
    // still valid JSON with six days.
    shortFile.erase(shortFile.find(R"(,{"Type":1,"Value":"70")"), RewardJson(1, "70", "COIN").size() + 1);
    const Case cases[] = {{"an amount that is no integer", badDay, true}, {"six days", shortFile, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(game::AppConfig::Data().SignInConfig, c.file);
        // Resetting after the new configuration is loaded keeps the manager from answering with
        // the days of the previous case.
        game::SignInManager::Instance().ResetForTests();
        ForgetSignInOpening();
        const int coins = Coins();
        StartOn(DateTime(2030, 3, 4, 10, 0, 0, DateTimeKind::Utc));
        ASSERT_TRUE(Open());
        // A bad amount is only found when it is to be paid, so the claim is offered and then
        // refused. A file of the wrong length already closes the claim when the window opens.
        EXPECT_EQ(Window()->CanClaim(), c.claimable);
        EXPECT_EQ(Window()->signInButton->interactable(), c.claimable);
        PressClaim();
        EXPECT_EQ(Coins(), coins);
        // An unpaid claim must not use up the day: no record is written, so the player can still
        // claim it later.
        EXPECT_EQ(SignInController::GetSignInDays(), 0);
        if (c.claimable) {
            EXPECT_TRUE(log_->Contains("[SignIn] The day's reward cannot be paid"));
        }
        NextStart();
    }
}

TEST_F(SignInWindowTest, ASeventhDayRoleOrGiftThePlayerOwnsBecomesShardsOrCoins) {
    // Two gift cards in the catalogue; the player owns the first.
    Load(
        game::AppConfig::Data().ElementConfig,
        R"({"elementConfigModels":[{"Id":101,"ModelId":"g1","Sort":1,"Status":1,"ElementUpgradeId":1,"UnlockId":999},)"
        R"({"Id":102,"ModelId":"g2","Sort":2,"Status":1,"ElementUpgradeId":1,"UnlockId":999}]})");
    // Ownership is written straight into the save files. The resets below then make the managers
    // read it, where cached data would hide the change.
    engine::Storage::SaveGames().WriteText("LocalUserRoleOrThemeGameDatas", R"([{"Id":"R1"}])");
    engine::Storage::SaveGames().WriteText(game::UserElementManager::kSaveKey, R"([{"Id":101,"Level":1}])");
    game::UserImagePackGameManager::Instance().ResetCacheForTests();
    game::UserElementManager::Instance().ResetForTests();
    game::ElementController::ResetForTests();
    struct Case {
        const char* name;
        game::Reward bonus;
        game::PrizeType type;
        const char* key;
        const char* value;
        const char* image;
    };
    auto reward = [](game::PrizeType type, const char* key, const char* value) {
        game::Reward r;
        r.Type = type;
        r.Key = key;
        r.Value = value;
        // The image starts out equal to the key, so a bonus that passes through unchanged can be
        // told from a converted one, which gets another image.
        r.ImageKey = key;
        return r;
    };
    // An owned role R1 turns into 3 shards of that same role, and an owned card 101 into 200
    // coins. Anything not owned, and any currency, comes back with type, key, value and image as
    // given.
    const Case cases[] = {
        {"an owned role", reward(game::PrizeType::ROLE, "R1", "1"), game::PrizeType::ROLESHARDS, "R1", "3",
         "ROLESHARDSSMALL_1"},
        {"a role not owned", reward(game::PrizeType::ROLE, "R2", "1"), game::PrizeType::ROLE, "R2", "1",
         "R2"},
        {"an owned gift card", reward(game::PrizeType::ELEMENT, "101", "1"), game::PrizeType::CURRENCY,
         "COIN", "200", "COINSMALL_2"},
        {"a gift card not owned", reward(game::PrizeType::ELEMENT, "102", "1"), game::PrizeType::ELEMENT,
         "102", "1", "102"},
        {"gems", reward(game::PrizeType::CURRENCY, "GEM", "20"), game::PrizeType::CURRENCY, "GEM", "20",
         "GEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called directly, without window or payment: the conversion is a step of its own and its
        // result is what would be paid.
        const game::Reward paid = SignInController::PrepareBonus(c.bonus);
        EXPECT_EQ(paid.Type, c.type);
        EXPECT_EQ(paid.Key, c.key);
        EXPECT_EQ(paid.Value, c.value);
        // The image is optional; falling back to an empty text turns a missing one into a failed
        // comparison.
        EXPECT_EQ(paid.ImageKey.value_or(""), c.image);
    }
}

}  // namespace
}  // namespace live_testing
