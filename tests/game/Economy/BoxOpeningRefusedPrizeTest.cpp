// A prize the rules refuse (a role the configuration no longer has, a gift outside the catalogue, a
// service below the level held) is left out of its opening with one line, and the rest is paid and
// recorded; only a store that refuses a write undoes the opening.
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/ElementController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Toasts/ToastItem.h"
#include "tests/game/Economy/BoxScreensFixture.h"

#include "engine/core/DeviceClock.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

namespace game {
namespace {

// Every box pays 10 coins and one prize of the kind under test.
constexpr const char* kBoxes = R"([
  {"Id":30001,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}},
    {"IsGuaranteed":true,"Reward":{"Type":4,"Key":"RoleNoLongerConfigured","Value":"0"}}]},
  {"Id":30002,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}},
    {"IsGuaranteed":true,"Reward":{"Type":5,"Key":"99999","Value":"0"}}]},
  {"Id":30003,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}},
    {"IsGuaranteed":true,"Reward":{"Type":6,"Key":"VIP","Value":"1"}}]},
  {"Id":30004,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}},
    {"IsGuaranteed":true,"Reward":{"Type":7,"Key":"gone-roles","Value":"0"}}]}])";

// Looks through the toasts that exist at this moment for one with exactly this text, passing over
// those without a text field. A toast already removed is not found, so call it before stepping
// further frames.
bool ToastShown(const std::string& text) {
    for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
        if (item->messageText && item->messageText->text() == text) return true;
    return false;
}

// Adds to the box screens a configuration whose second prize is always refused, a fixed clock, and
// a wait for the end of the reveal.
class BoxOpeningRefusedPrize : public box_testing::BoxScreensTest {
  protected:
    // The built-in configuration with the test's boxes, a pool of a role no longer configured, and no
    // substitute for services (so a VIP below the level held is paid as it is, and refused).
    std::string Config() const override {
        // Starting from the built-in file keeps the sections these tests do not replace. If the
        // file cannot be read the text is empty and parse throws, so a test cannot run on half a
        // configuration.
        std::ifstream in(engine::Resources::ContentDir() / "Json/GameCommonConfig/0.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json common = nlohmann::json::parse(text.str());
        common["boxConfig"] = nlohmann::json::parse(kBoxes);
        // Box 30004 names this pool by its Id. The pool has a single role, so the draw can only
        // end at "RoleGone".
        common["rewardPoolConfig"] =
            nlohmann::json::parse(R"([{"Id":"gone-roles","RewardType":4,"RewardIds":["RoleGone"]}])");
        auto& substitutes = common["onceRewardTurnOtherRewardConfig"];
        // erase returns the element after the removed one, so the loop steps forward only when it
        // keeps an entry. end() is asked for again on each pass because erasing invalidates the
        // old one.
        for (auto it = substitutes.begin(); it != substitutes.end();)
            it = (*it)["PrizeType"] == 6 ? substitutes.erase(it) : it + 1;
        return common.dump();
    }
    void SetUp() override {
        BoxScreensTest::SetUp();
        // A fixed date keeps the free opening of the day from depending on when the tests run.
        engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 5, 4, 10, 0, 0, engine::DateTimeKind::Utc));
    }
    bool Active(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }
    // Steps the screen in frames of 0.02 seconds until the close button appears. Running out of
    // time is not reported: 40 seconds are about 2000 frames, after which the caller must check
    // the button itself.
    void UntilRevealEnds(double seconds) {
        for (double t = 0; t < seconds && !Active(Opener()->CloseButton); t += 0.02) StepFrames(1, 0.02f);
    }
};

// Ten openings for each of the four refusals. In each opening the 10 coins are paid and the other
// prize is dropped, without failing the request or showing the player an error.
TEST_F(BoxOpeningRefusedPrize, TenDrawsOfEachRefusalKindPayTheRestAndRecordEveryOpening) {
    struct Case {
        const char* kind;
        int boxId;
        const char* line;  // the prize's refusal line
    };
    const Case cases[] = {
        {"a role the configuration no longer has", 30001,
         "the ROLE prize \"RoleNoLongerConfigured\" is refused"},
        {"a gift outside the catalogue", 30002, "the ELEMENT prize \"99999\" is refused"},
        {"a service below the level held", 30003, "the SERVICE prize \"VIP\" is refused"},
        {"a role drawn from a pool", 30004, "the ROLE prize \"RoleGone\" is refused"},
    };
    // Holding VIP at level 2 is what makes the VIP prize of box 30003, with its value of 1, one to
    // refuse.
    UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType::VIP, 2, {});
    ASSERT_EQ(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP)->serviceLevel, 2);
    std::size_t openings = Openings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Give(CURRENCY::COIN, 1000);
        // Read after the gift of 1000, which the ten draws use up. With 10 coins back from each,
        // the balance ends 900 below this number.
        const int coins = Balance(CURRENCY::COIN);
        // The log is not emptied between cases, so the ten new lines are counted as a difference.
        const int refusals = log_->Count(c.line);
        Request(LotteryType::COIN, c.boxId, 10);
        UntilRevealEnds(40);
        ASSERT_TRUE(Active(Opener()->CloseButton));
        EXPECT_EQ(Balance(CURRENCY::COIN), coins - 1000 + 10 * 10) << "the coins of all ten are paid";
        EXPECT_EQ(Openings(), openings + 10) << "every opening is recorded with what it paid";
        // Walks all the records so far, those of earlier cases included, so anything but a
        // currency prize fails here whichever case wrote it.
        for (const UserOpenBoxModel& record : RewardController::GetUserOpenBoxDatas())
            for (const IsHasRewardModel& prize : record.Rewards)
                EXPECT_EQ(prize.Reward.Type, PrizeType::CURRENCY) << "a refused prize is not recorded";
        EXPECT_EQ(log_->Count(c.line) - refusals, 10) << "one line per refused prize";
        // One unit per opening: twenty prizes were drawn, and only the ten that were paid are
        // shown.
        EXPECT_EQ(Opener()->RewardUnitContainer->childCount(), 10);
        EXPECT_FALSE(ToastShown(LocaleManager::Text("RewardsNotSaved")));
        EXPECT_FALSE(ToastShown("Failed to open the box."));
        // Carries the total into the next case, which expects 10 more: 10, 20, 30 and 40 above the
        // start.
        openings = Openings();
        // The screen is closed and given two frames, so that the next case opens it anew and does
        // not find the old close button still active.
        pages_->Hide(LAYERS::OpenBoxView, true);
        StepFrames(2);
    }
    // Neither the role nor the gift may have been left behind by its refused prize, and the VIP
    // level must not have dropped to the prize's.
    EXPECT_FALSE(ImagePackGameController::GetUserRoleOrTheme("RoleNoLongerConfigured"));
    EXPECT_FALSE(ElementController::GetUserElementConfig(99999));
    EXPECT_EQ(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP)->serviceLevel, 2);
}

TEST_F(BoxOpeningRefusedPrize, AnAdvertOpeningWithARefusedPrizeRevealsTheRest) {
    RewardedAdManager::AdResultCallback answer;
    // The hook keeps the callback in place of showing an advert, so the test decides when and how
    // the advert ends.
    RewardedAdManager::SetShowHookForTests(
        [&](RewardedAdManager::AdResultCallback cb) { answer = std::move(cb); });
    Request(LotteryType::ADS, 30001, 1);
    UntilRevealEnds(12);  // the free opening of the day
    pages_->Hide(LAYERS::OpenBoxView, true);
    StepFrames(2);
    // Read after the free opening, so the 10 coins expected below belong to the advert's opening
    // alone.
    const int coins = Balance(CURRENCY::COIN);
    Request(LotteryType::ADS, 30001, 1);
    StepMs(1100);
    // The second request must have asked for an advert by now; without this check the next line
    // could call an empty callback.
    ASSERT_TRUE(answer);
    answer(AdStatus::Completed, "", 1);
    UntilRevealEnds(12);
    EXPECT_EQ(Balance(CURRENCY::COIN), coins + 10);
    // The free opening and the one paid for by the advert.
    EXPECT_EQ(Openings(), 2u);
    EXPECT_EQ(Opener()->RewardUnitContainer->childCount(), 1);
    EXPECT_FALSE(ToastShown(LocaleManager::Text("RewardsNotSaved")));
}

// Sets a failed write apart from a refused prize: here the coins must not be paid either, and the
// caller learns of it through an exception.
TEST_F(BoxOpeningRefusedPrize, AStoreThatRefusesAWriteStillUndoesTheWholeOpening) {
    Give(CURRENCY::COIN, 100);
    const int coins = Balance(CURRENCY::COIN);
    // ENOSPC is the system's error for a full disk. The faults stay in force until the empty set
    // is injected below, which has to happen before the opening is tried again.
    engine::Storage::SaveGames().InjectFaults({0, ENOSPC, 0});
    EXPECT_THROW((void)RewardController::OpenBoxReward(30001, GetBoxWay::BOXBLIND, "COIN", true),
                 engine::InvalidOperationException);
    engine::Storage::SaveGames().InjectFaults({});
    EXPECT_EQ(Balance(CURRENCY::COIN), coins);
    EXPECT_EQ(Openings(), 0u);
    // Space back: the same opening pays its coins and leaves the role out.
    const auto paid = RewardController::OpenBoxReward(30001, GetBoxWay::BOXBLIND, "COIN", true);
    // The box holds two prizes and the returned list has only the one that was paid. The direct
    // call takes no price, so the balance simply rises by 10.
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Reward.Key, "COIN");
    EXPECT_EQ(Balance(CURRENCY::COIN), coins + 10);
    EXPECT_EQ(Openings(), 1u);
}

}  // namespace
}  // namespace game
