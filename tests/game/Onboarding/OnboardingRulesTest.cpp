// The tutorial's rule table, the remote overrides and how the lesson in force is found, the skip keys,
// the timing floors and the texts' lookup order.
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingRule.h"
#include "tests/game/Onboarding/OnboardingFixture.h"

#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using game::FingerMoveType;
using game::OnboardingController;
using game::OnboardingPause;
using game::OnboardingRule;
using game::OnboardingRunner;
using game::OnboardingTrigger;

// Each test asks static tutorial code for its answer, so the state set up beforehand decides
// everything. The base fixture forgets the tutorial's caches before and after a test. A test then
// calls Configure with the section it wants and queries the controller and the runner. Only the
// first Configure of a test loads the common configuration; a later one swaps the onboarding
// section in the loaded data and resets the controller, which lets one test walk through many
// sections. No frames are stepped here: every check is a plain lookup.
class OnboardingRulesTest : public onboarding_testing::OnboardingTest {};

TEST_F(OnboardingRulesTest, OnboardingRulesDefaultsAreTheFifteenBuiltInRowsInOrder) {
    using T = OnboardingTrigger;
    using F = FingerMoveType;
    using P = OnboardingPause;
    // One expected rule. The pause while the lesson waits comes before the explanation's pause,
    // and both have the same type, so swapping them in a row would still compile. Enabled has no
    // column because it is expected to be true for every rule.
    struct Row {
        const char* id;
        T trigger;
        bool strong;
        int priority;
        const char* text;
        const char* target;
        F gesture;
        P pause, explanation;
        const char* completion;
    };
    // Rows are compared with the defaults by position, so a rule added to or moved in the built-in
    // list needs the same change at the same place here.
    const Row rows[] = {
        {"failure-growth", T::FailureGrowth, true, 80, "FailureGrowthIntro", "", F::None, P::None, P::None,
         ""},
        {"failure-growth-reminder", T::FailureGrowthReminder, false, 15, "FailureGrowthReminder",
         "growth-box", F::None, P::None, P::None, ""},
        {"energy-restore", T::EnergyRestore, true, 110, "EnergyRestore", "energy-restore", F::Jump, P::None,
         P::None, "energy-restored"},
        {"first-home", T::FirstHome, true, 50, "Welcome", "start", F::Jump, P::Timers, P::Full,
         "level-ready"},
        {"first-match", T::FirstMatch, true, 50, "Match", "gift", F::Jump, P::Timers, P::Full,
         "match-scored"},
        {"first-score", T::FirstScore, true, 50, "Progress", "progress", F::None, P::Full, P::Full,
         "confirm"},
        {"second-date", T::SecondDate, true, 50, "Swipe", "carousel", F::Down, P::None, P::Full,
         "level-ready"},
        {"third-date", T::ThirdDate, true, 50, "UpgradeIntro", "gift-entry", F::Jump, P::None, P::Full,
         "gift-upgraded"},
        {"lucky-star", T::LuckyStar, true, 40, "Lucky", "lucky", F::Jump, P::None, P::Full,
         "lucky-activated"},
        {"free-revive", T::Revive, true, 100, "Revive", "revive", F::Jump, P::None, P::None, "revived"},
        {"fourth-date", T::FourthDate, true, 50, "QuickSelect", "role-ready", F::Jump, P::None, P::Full,
         "level-ready"},
        {"growth", T::Growth, true, 50, "GrowthIntro", "growth-box", F::Jump, P::None, P::None,
         "growth-entered"},
        {"chapter-celebration", T::ChapterCelebration, true, 60, "CelebrateFirst", "", F::None, P::None,
         P::None, "celebration-finished"},
        {"opening-hint", T::OpeningHint, false, 5, "DateWaiting", "dock", F::None, P::None, P::None,
         "gift-picked"},
        {"dock-danger", T::DockDanger, false, 10, "Danger", "dock", F::None, P::None, P::Full,
         "danger-cleared"},
    };
    const std::vector<OnboardingRule> rules = OnboardingRule::Defaults();
    // This has to stop the test on a mismatch: the loop runs over the rules and indexes rows with
    // the same i, so a longer list would read past the table.
    ASSERT_EQ(rules.size(), std::size(rows));
    for (size_t i = 0; i < rules.size(); ++i) {
        const Row& r = rows[i];
        const OnboardingRule& got = rules[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(got.Id, r.id);
        EXPECT_EQ(got.Trigger, r.trigger);
        EXPECT_EQ(got.Strong, r.strong);
        EXPECT_EQ(got.Priority, r.priority);
        EXPECT_EQ(got.TextKey, r.text);
        EXPECT_EQ(got.Target, r.target);
        EXPECT_EQ(got.Gesture, r.gesture);
        EXPECT_EQ(got.Pause, r.pause);
        EXPECT_EQ(got.ExplanationPause, r.explanation);
        EXPECT_TRUE(got.Enabled);
        EXPECT_EQ(got.Completion, r.completion);
    }
    // A new list every call: a caller's change stays its own.
    std::vector<OnboardingRule> mine = OnboardingRule::Defaults();
    // Entry 0 is failure-growth with priority 80. The local copy gets 1, and a fresh call must
    // still answer 80.
    mine[0].Priority = 1;
    EXPECT_EQ(OnboardingRule::Defaults()[0].Priority, 80);
}

TEST_F(OnboardingRulesTest, OnboardingRulesWithoutARemoteSectionAreAllOnWithTheBuiltInTimings) {
    Configure(std::nullopt);
    EXPECT_FALSE(OnboardingController::HasRemoteConfig());
    EXPECT_FALSE(OnboardingController::Enabled()) << "entry guides stay off without a section";
    // Two separate switches: with no section the entry guides are off while the operation guides
    // are on, so the rules below can still be in force.
    EXPECT_TRUE(OnboardingController::OperationGuidesEnabled());
    for (const OnboardingRule& rule : OnboardingRule::Defaults()) {
        // Both ways of asking must agree: RuleEnabled gives a yes or no, Rule gives the rule
        // itself or nothing.
        EXPECT_TRUE(OnboardingRunner::RuleEnabled(rule.Id)) << rule.Id;
        EXPECT_TRUE(OnboardingRunner::Rule(rule.Id)) << rule.Id;
    }
    // The configuration can be read without a remote section too; it then carries the built-in
    // timings.
    const game::OnboardingConfig& config = OnboardingController::GuideConfig();
    EXPECT_FLOAT_EQ(config.ArrivalTime(), 0.55f);
    EXPECT_FLOAT_EQ(config.SuccessTime(), 0.65f);
    EXPECT_FLOAT_EQ(config.DepartureTime(), 0.35f);
    EXPECT_FLOAT_EQ(config.WeakExitTime(), 0.18f);
    EXPECT_FLOAT_EQ(config.DangerStableTime(), 0.25f);
}

TEST_F(OnboardingRulesTest, OnboardingRulesAreFoundByTriggerFirstMatchWinningAndABadEnumIsSkipped) {
    // One remote section and what a single lesson looks like under it. The name is more than a
    // label: one that starts with "bad" also makes the test expect a warning.
    struct Case {
        const char* name;
        const char* section;
        const char* id;
        bool on;
        int priority;  // of the rule in force when on
        const char* text;
    };
    // Example, "first wins": the null entry is passed over, the rule with priority 61 is taken and
    // the one with 62 is never used. The rule gives no TextKey, so the text is empty and not the
    // built-in "Welcome": a remote rule replaces the built-in one whole instead of being merged
    // with it.
    const Case cases[] = {
        // Only the dock-danger hint is off; every other lesson keeps its built-in rule.
        {"one rule off", R"({"Rules":[{"Trigger":7,"Enabled":false}]})", "dock-danger", false, 0, ""},
        {"one rule off, others built in", R"({"Rules":[{"Trigger":7,"Enabled":false}]})", "first-home", true,
         50, "Welcome"},
        // Matched by trigger, never by id; of two rules of one trigger the first wins.
        {"by trigger", R"({"Rules":[{"Id":"other","Trigger":0,"TextKey":"Hello","Priority":70}]})",
         "first-home", true, 70, "Hello"},
        {"first wins", R"({"Rules":[null,{"Trigger":0,"Priority":61},{"Trigger":0,"Priority":62}]})",
         "first-home", true, 61, ""},
        // A null text is an empty one.
        {"null text", R"({"Rules":[{"Trigger":0,"TextKey":null,"Priority":63}]})", "first-home", true, 63,
         ""},
        // A value no enumeration has: the rule is left out with a warning, the built-in one stays.
        {"bad trigger", R"({"Rules":[{"Trigger":99,"Enabled":false}]})", "dock-danger", true, 10, "Danger"},
        {"bad gesture", R"({"Rules":[{"Trigger":7,"Gesture":9,"Priority":99}]})", "dock-danger", true, 10,
         "Danger"},
        {"bad pause", R"({"Rules":[{"Trigger":7,"Pause":-1,"Priority":99}]})", "dock-danger", true, 10,
         "Danger"},
        // An empty list replaces the built-in one: every rule falls back to its baseline.
        {"empty list", R"({"Rules":[]})", "lucky-star", true, 40, "Lucky"},
        {"null list", R"({"Rules":null})", "lucky-star", true, 40, "Lucky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Warnings are counted per case, so those of the case before must go first.
        log_->Clear();
        Configure(std::string(c.section));
        EXPECT_EQ(OnboardingRunner::RuleEnabled(c.id), c.on);
        const auto rule = OnboardingRunner::Rule(c.id);
        // A lesson that is off yields no rule at all, so its priority and text in the table are
        // not compared.
        ASSERT_EQ(rule.has_value(), c.on);
        if (rule) {
            EXPECT_EQ(rule->Priority, c.priority);
            EXPECT_EQ(rule->TextKey, c.text);
        }
        // A skipped rule must be reported exactly once, although the lesson has been looked up
        // twice by now; the other cases must not warn, not even for the null entry in "first
        // wins".
        const bool bad = std::string(c.name).starts_with("bad");
        EXPECT_EQ(
            log_->Count("[OnboardingController] A remote onboarding rule with an unknown value is skipped",
                        engine::LogLevel::Warning),
            bad ? 1 : 0);
    }
}

TEST_F(OnboardingRulesTest, OnboardingRulesSkipKeysAreTheIdsPerPackageForTheHintsAndTheRevive) {
    Configure(std::nullopt);
    // The package becomes part of some skip keys, so it has to be set before the keys are asked
    // for.
    game::OnboardingAttempt::Package = "P002";
    struct Case {
        const char* id;
        const char* key;
    };
    // With the package P002 the two hints and the revive get ":P002" after their id. The reminder
    // takes the key of the failure-growth lesson, without a package, and the last two use their
    // bare id.
    const Case cases[] = {{"dock-danger", "dock-danger:P002"},
                          {"opening-hint", "opening-hint:P002"},
                          {"free-revive", "free-revive:P002"},
                          {"failure-growth-reminder", "failure-growth"},
                          {"chapter-celebration", "chapter-celebration"},
                          {"first-home", "first-home"}};
    for (const Case& c : cases) EXPECT_EQ(OnboardingRunner::LessonKey(c.id), c.key) << c.id;

    // Skipping the danger hint in the second chapter leaves it on in the third.
    Progress().SkippedGuides = {"dock-danger:P002"};
    EXPECT_FALSE(OnboardingRunner::Rule("dock-danger"));
    EXPECT_FALSE(OnboardingRunner::RuleEnabled("dock-danger"));
    // The key asked for is now "dock-danger:P003", which is not in the skipped list, so the same
    // lesson is on again without any change to the player's data.
    game::OnboardingAttempt::Package = "P003";
    EXPECT_TRUE(OnboardingRunner::Rule("dock-danger"));
    // Skipping the reminder's key skips the failure-growth lesson with it.
    Progress().SkippedGuides = {"failure-growth"};
    EXPECT_FALSE(OnboardingRunner::RuleEnabled("failure-growth-reminder"));
    EXPECT_FALSE(OnboardingRunner::RuleEnabled("failure-growth"));
    // The package is static and Forget does not touch it, so it is unset here to keep it out of
    // later tests.
    game::OnboardingAttempt::Package.reset();
}

TEST_F(OnboardingRulesTest, OnboardingRulesTimingsKeepTheirFloors) {
    // Zero, a negative value and a small positive one all end at a floor: an arrival of 0 becomes
    // 0.1, a departure of -1 becomes 0.05 and a weak exit of 0.01 becomes 0.05.
    Configure(
        std::string(R"({"ArrivalSeconds":0,"SuccessSeconds":0,"DepartureSeconds":-1,"WeakExitSeconds":0.01,
                             "DangerStableSeconds":0,"Enabled":true})"));
    const game::OnboardingConfig& config = OnboardingController::GuideConfig();
    // The entry guides need the section to say so; compare the test without a section, where they
    // are off.
    EXPECT_TRUE(OnboardingController::Enabled());
    EXPECT_FLOAT_EQ(config.ArrivalTime(), 0.1f);
    EXPECT_FLOAT_EQ(config.SuccessTime(), 0.1f);
    EXPECT_FLOAT_EQ(config.DepartureTime(), 0.05f);
    EXPECT_FLOAT_EQ(config.WeakExitTime(), 0.05f);
    EXPECT_FLOAT_EQ(config.DangerStableTime(), 0.05f);
    EXPECT_TRUE(config.Rules) << "absent rules keep the built-in list";
    EXPECT_EQ(config.Rules->size(), 15u);
}

TEST_F(OnboardingRulesTest, OnboardingRulesTextsArePrefixedOnceAndLookedUpInOrder) {
    const std::filesystem::path dir = dataDir_.path() / "content";
    std::filesystem::create_directories(dir / "Locales");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(dir / "Locales" / "fr.json")
        << R"({"Onboarding.Own":"own fr","Onboarding.Loaded":"own fr too","Onboarding.Empty":""})";
    std::ofstream(dir / "Locales" / "en.json")
        << R"({"Onboarding.Own":"own en","Onboarding.English":"own en only","Onboarding.Empty":"en for empty"})";
    // The override has to be in place before the first text is asked for, because the tables are
    // read from this folder then.
    engine::Resources::SetOverrideDir(dir);
    game::LocaleManager::Reset();
    // Same holds its own key as its text and Own is empty; both must count as missing and send the
    // lookup on to the next table.
    game::LocaleManager::AddLocaleData(game::LocaleData{"fr",
                                                        {{"Onboarding.Loaded", "loaded fr"},
                                                         {"Onboarding.Same", "Onboarding.Same"},
                                                         {"Onboarding.Own", ""}}});
    game::LocaleManager::AddLocaleData(game::LocaleData{"en", {}});
    game::LocaleManager::ChangeLocale("fr");
    ASSERT_EQ(game::LocaleManager::CurrentLocale(), "fr");
    // Drops tables read earlier, so that the first Get below reads the two files just written.
    game::OnboardingLocalization::ResetForTests();

    struct Case {
        const char* suffix;
        const char* text;
    };
    // Example, "Empty": the loaded texts lack it, the French table holds an empty string, and so
    // the English table answers with "en for empty". For "Own" the French table already answers,
    // and "own en" is never reached.
    const Case cases[] = {
        {"Loaded", "loaded fr"},             // 1. the current language's loaded texts
        {"Onboarding.Loaded", "loaded fr"},  // the prefix is not given twice
        {"Own", "own fr"},                   // 2. an empty loaded text: the tutorial's own table
        {"Same", "Onboarding.Same"},         // a loaded text equal to its key counts as missing: nowhere
        {"English", "own en only"},          // 3. the English table
        {"Empty", "en for empty"},           // an empty own text is missing too
        {"Nowhere", "Onboarding.Nowhere"},   // 4. the full key
    };
    for (const Case& c : cases) EXPECT_EQ(game::OnboardingLocalization::Get(c.suffix), c.text) << c.suffix;
    EXPECT_EQ(game::OnboardingLocalization::Key("Onboarding.X"), "Onboarding.X");

    // The tables are read once per process.
    std::ofstream(dir / "Locales" / "fr.json") << R"({"Onboarding.Own":"changed"})";
    // The file now says "changed", yet the old text is returned: editing a table has no effect
    // until ResetForTests.
    EXPECT_EQ(game::OnboardingLocalization::Get("Own"), "own fr");
    // The folder override and the locale are process-wide and are put back by the test itself.
    engine::Resources::SetOverrideDir(std::nullopt);
    game::LocaleManager::Reset();
}

}  // namespace
