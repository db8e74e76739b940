// Energy regeneration on the energy counter, against a stepped device clock: the first check, the
// period's edge, an absence, a full counter, a clock set back, a time past 2038, the periodic check and
// the counter's roll.
#include "tests/game/Economy/EconomyFixture.h"

#include "game/Economy/HeartPanel.h"
#include "game/Economy/NormalRewardModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Time.h"
#include "engine/json/DateTime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <cstdint>
#include <string>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::GetRewardWay;
using game::HeartPanel;
using game::UserAssetsController;
using game::Utils;

// The times and amounts in the tests below are built on these two numbers: a period of 25 minutes,
// and a cap of 10 energy at which a passed period grants nothing more.
constexpr const char* kInit =
    R"({"gameInitConfig":{"HpValueRestoreMinutes":25,"HpValueRestoreOfflineLimit":10}})";

// Whole seconds since 1970, the unit the panel stores. The division drops any part of a second,
// and the 64-bit result holds dates past January 2038, which a 32-bit one could not.
std::int64_t Seconds(const DateTime& utc) {
    return (utc.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

// Tests reach the panel in two ways: CheckAt sets the clock and calls the check directly while the
// counter stays inactive, and the later tests enable the counter and step time so that the panel
// checks by itself. The period's start lives in the preferences and the energy in the save-game
// store, so a test can make one fail without the other.
class HeartPanelTest : public economy_testing::EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        LoadCommonConfig(kInit);
        UserAssetsController::Init();  // 5 energy
        engine::DeviceClock::SetUtcNow(start_);
        {
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
            text_ = engine::UIFactory::CreateLabel(canvas->transform(), "", 30, engine::Color::white());
            counter_ = text_->gameObject();
            counter_->SetActive(false);  // enabled by each test once its clock and energy are set
            // Because the object is already inactive, adding the panel does not run the check that
            // enabling triggers. Such a check would store a time during set-up, and the first test
            // expects to find none.
            panel_ = counter_->AddComponent<HeartPanel>();
            panel_->txtHeart = text_;
        }
    }
    // The store takes changes, not totals, so the target is reached by the difference: from the
    // initial 5, SetEnergy(3) adds -2. A target equal to the current energy adds 0.
    void SetEnergy(int energy) {
        UserAssetsController::AddUserAssetsEnergyDatas(
            energy - UserAssetsController::GetUserAssetsEnergyDatas(), GetRewardWay::TEST);
    }
    static std::int64_t Stored() {
        return engine::Storage::Prefs().GetInt64(HeartPanel::kLastRestoreEnergyTime);
    }
    static void Store(const DateTime& utc) {
        engine::Storage::Prefs().SetInt64(HeartPanel::kLastRestoreEnergyTime, Seconds(utc));
    }
    // One check at `now` on the device clock.
    int CheckAt(const DateTime& now) {
        engine::DeviceClock::SetUtcNow(now);
        panel_->CalcAndShowHeart();
        return UserAssetsController::GetUserAssetsEnergyDatas();
    }

    const DateTime start_{2026, 3, 14, 9, 0, 0, engine::DateTimeKind::Utc};
    engine::Text* text_ = nullptr;
    engine::GameObject* counter_ = nullptr;
    HeartPanel* panel_ = nullptr;
};

// Without a stored time there is no period to measure, so the check grants nothing and makes the
// current second the start of the first period.
TEST_F(HeartPanelTest, TheFirstCheckOnlyStoresTheTime) {
    SetEnergy(3);
    EXPECT_FALSE(engine::Storage::Prefs().HasKey(HeartPanel::kLastRestoreEnergyTime));
    EXPECT_EQ(CheckAt(start_), 3);
    EXPECT_EQ(Stored(), Seconds(start_));
    EXPECT_EQ(std::string(text_->text()), "3");
}

TEST_F(HeartPanelTest, APassedPeriodGrantsOneUnitBelowTheCapAndStartsTheNextPeriodEvenAtTheCap) {
    struct Row {
        const char* name;
        int energy;
        TimeSpan away;
        int expected;
        bool restarted;  // the period starts again at the check
    };
    // The edge is inclusive: 24:59 gives nothing, 25:00 gives one. Five hours hold twelve periods
    // of 25 minutes but still give one unit, because a check grants at most one and then starts
    // over.
    const Row rows[] = {
        {"25:10 grants", 3, TimeSpan(0, 25, 10), 4, true},
        {"24:59 does not", 3, TimeSpan(0, 24, 59), 3, false},
        {"exactly 25:00 grants", 3, TimeSpan(0, 25, 0), 4, true},
        {"5 h away grants 1, not 12", 3, TimeSpan(5, 0, 0), 4, true},
        {"9 becomes 10", 9, TimeSpan(0, 30, 0), 10, true},
        {"at the cap nothing, the period restarts", 10, TimeSpan(0, 30, 0), 10, true},
        {"12 after a purchase never grows", 12, TimeSpan(3, 0, 0), 12, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row sets both the energy and the period's start, so no row depends on the result of
        // the one before it.
        SetEnergy(row.energy);
        Store(start_);
        const DateTime now = start_.Add(row.away);
        EXPECT_EQ(CheckAt(now), row.expected);
        // A restarted period begins at the check, not at the moment the old one ended: after 25:10
        // the ten extra seconds are dropped, not carried over.
        EXPECT_EQ(Stored(), Seconds(row.restarted ? now : start_));
    }
}

// The period starts at 9:00 and the clock goes back to 7:00. The check stores 7:00, so 7:24 gives
// nothing and 7:25 gives a unit; had 9:00 been kept, the player would have waited until 9:25.
TEST_F(HeartPanelTest, EnergyRegenerationAClockSetBackRestartsThePeriodFromTheNewTime) {
    SetEnergy(3);
    Store(start_);
    const DateTime back = start_.AddHours(-2);
    EXPECT_EQ(CheckAt(back), 3);
    EXPECT_EQ(Stored(), Seconds(back)) << "a stored second in the future starts a new period now";
    EXPECT_EQ(CheckAt(back.AddMinutes(24)), 3);
    EXPECT_EQ(CheckAt(back.AddMinutes(25)), 4) << "one period later, not two hours and a period";
    EXPECT_EQ(Stored(), Seconds(back.AddMinutes(25)));
}

TEST_F(HeartPanelTest, EnergyRegenerationAGrantTheStoreRefusesKeepsItsPeriodAndComesAtTheNextCheck) {
    SetEnergy(3);
    Store(start_);
    // The fault hits the save games alone; the preferences still accept writes. An unchanged
    // stored time therefore shows that the panel chose not to move the period on, not that it was
    // unable to.
    engine::Storage::SaveGames().InjectFaults({0, 28 /* ENOSPC */, 0});
    EXPECT_EQ(CheckAt(start_.AddMinutes(30)), 3);
    EXPECT_EQ(Stored(), Seconds(start_)) << "the period that earned the unit is kept";
    EXPECT_EQ(CheckAt(start_.AddMinutes(31)), 3);
    engine::Storage::SaveGames().InjectFaults({});
    // The period from 9:00 is still open, so the check at 9:32 grants its unit and restarts there.
    // At 9:33 one minute has passed, so the two refused checks do not add up to further units.
    EXPECT_EQ(CheckAt(start_.AddMinutes(32)), 4) << "the owed unit, once the store takes it";
    EXPECT_EQ(Stored(), Seconds(start_.AddMinutes(32)));
    EXPECT_EQ(CheckAt(start_.AddMinutes(33)), 4) << "and only that one";
    // Closing the storage and dropping the cache forces the next read to come from the file, which
    // proves the unit was saved and not just held in memory.
    Restart();
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4);
}

TEST_F(HeartPanelTest, SecondsPast2038AreStoredWhole) {
    const DateTime later(2040, 6, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    SetEnergy(3);
    EXPECT_EQ(CheckAt(later), 3);
    EXPECT_EQ(Stored(), Seconds(later));
    // Guards the test itself: the chosen date must lie beyond the 32-bit range. A second wrapped
    // to a negative number would look like a very old start and make the check at 24 minutes
    // grant.
    EXPECT_GT(Stored(), std::int64_t{INT32_MAX});
    EXPECT_EQ(CheckAt(later.AddMinutes(24)), 3) << "no wrapped second makes every check grant";
    EXPECT_EQ(CheckAt(later.AddMinutes(25)), 4);
    EXPECT_EQ(Stored(), Seconds(later.AddMinutes(25)));
}

TEST_F(HeartPanelTest, WhileEnabledItChecksAboutOnceASecondOfUnscaledTimeAndRollsTheCounter) {
    SetEnergy(3);
    // The period began 24:58 before the clock's time, two seconds short of a unit, so the check on
    // enabling gives nothing and the edge falls within the steps below.
    Store(start_.Add(TimeSpan(0, -24, -58)));
    engine::Time::SetTimeScale(0);  // a paused game does not stop it
    counter_->SetActive(true);
    EXPECT_EQ(std::string(text_->text()), "3") << "checked and shown at once";
    StepSeconds(1.0);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 3) << "24:59 after one second";
    // Slightly more than a second, so that the next periodic check surely falls inside this step.
    StepSeconds(1.05);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4) << "25:00 at the next check";
    EXPECT_EQ(log_->Count("[HeartPanel] Current Energy Count: 3, Change Amount: 1, After Change: 4, Event: "),
              1);
    // The store already holds 4 while the text still shows 3: the grant is immediate and just the
    // display lags behind it, first waiting and then rolling.
    StepSeconds(0.7);
    EXPECT_EQ(std::string(text_->text()), "3") << "the roll waits 0.85 s";
    StepSeconds(0.5);
    EXPECT_EQ(std::string(text_->text()), "4");
    EXPECT_FALSE(engine::Tweens::IsTweening(text_));
    engine::Time::SetTimeScale(1);

    // Disabled, nothing regenerates and no check runs.
    counter_->SetActive(false);
    engine::DeviceClock::SetUtcNow(engine::DeviceClock::UtcNow().AddHours(1));
    StepSeconds(3);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4);
    // An hour passed while the counter was disabled, which is two full periods, yet enabling it
    // grants a single unit: 4 becomes 5, not 6.
    counter_->SetActive(true);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5) << "enabling checks at once";
}

TEST_F(HeartPanelTest, AUnitDueWhenTheCounterShowsRollsUpFromTheEnergyHeld) {
    SetEnergy(3);
    text_->SetText("0");  // what the scene data leaves in the text
    Store(start_.AddHours(-1));
    counter_->SetActive(true);
    EXPECT_EQ(log_->Count("[HeartPanel] Current Energy Count: 3, Change Amount: 1, After Change: 4"), 1);
    // The leftover 0 is replaced by the 3 held before the grant, so the roll runs from 3 to 4 and
    // not from 0.
    EXPECT_EQ(std::string(text_->text()), "3");
    StepSeconds(1.2);
    EXPECT_EQ(std::string(text_->text()), "4");
}

TEST_F(HeartPanelTest, TheCounterShowsTheRealEnergyLessWhatAPopupHoldsBack) {
    SetEnergy(3);
    Store(start_);
    counter_->SetActive(true);
    auto line = std::make_shared<game::NormalRewardModel>();
    {
        // Energy granted inside this scope and attached to the line counts in the store at once,
        // but is kept out of the counter until the line's presentation finishes. The store goes
        // from 3 to 8 here while 5 stay held back.
        auto scope = game::RewardPresentation::Begin();
        UserAssetsController::AddUserAssetsEnergyDatas(5, GetRewardWay::TASK);
        game::RewardPresentation::AttachCurrent({line});
    }
    // The regenerated unit brings the store to 9. It is not part of the held-back 5, so the
    // counter may show it: 9 - 5 = 4.
    EXPECT_EQ(CheckAt(start_.AddMinutes(26)), 9);
    StepSeconds(1.3);
    EXPECT_EQ(std::string(text_->text()), "4") << "9 held, 5 of them held back";
    line->Presentation->FinishSilently();
    EXPECT_EQ(std::string(text_->text()), "9") << "the silent redraw shows it at once";
}

}  // namespace
