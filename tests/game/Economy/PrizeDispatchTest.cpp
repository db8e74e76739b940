// The prize dispatch and the one-time rule: names matched exactly, which kinds call back and how, the
// claim that a many-record grant runs in, answers that follow the save, and the substitutes of owned
// one-time prizes by quality.
#include "tests/game/Economy/RewardFixture.h"

#include "game/Core/LocalKeyData.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/ImagePacks/HeartbeatLevelController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleAddressableManager.h"

#include "engine/object/Exceptions.h"
#include "tests/support/level/KilledAfterWrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using economy_testing::RewardTest;
using game::CURRENCY;
using game::GetRewardWay;
using game::ImagePackGameController;
using game::PrizeType;
using game::Reward;
using game::RewardController;
using game::UserAssetsController;

// Builds the record form of a prize. Value stays text because the record form of Prize parses it
// itself, so malformed amounts such as "5.5" can be passed through here.
Reward Make(PrizeType type, std::string value, std::string key, int level = 0) {
    Reward r;
    r.Type = type;
    r.Value = std::move(value);
    r.Key = std::move(key);
    r.RewardLevel = level;
    return r;
}

// The callback's answers of one grant: none, or (result, count) once.
std::optional<std::pair<bool, int>> Grant(PrizeType type, int amount, const std::string& key) {
    // Stays empty when the callback never runs, which keeps "no callback" apart from an answer of
    // (false, 0).
    std::optional<std::pair<bool, int>> answer;
    int calls = 0;
    // The lambda writes to locals by reference, so an answer counts only if the callback runs
    // before Prize returns.
    RewardController::Prize(type, amount, key, GetRewardWay::TEST, [&](bool ok, int n) {
        answer = std::make_pair(ok, n);
        ++calls;
    });
    // At most one rather than exactly one, since kinds such as GIFT do not call back. Without this
    // check a second call would just overwrite the first answer unseen.
    EXPECT_LE(calls, 1);
    return answer;
}

TEST_F(RewardTest, PrizesGrantByKindAndCallBackAsEachKindSays) {
    Boot();
    using A = std::optional<std::pair<bool, int>>;
    // Expected answer of the kinds that never call back; it compares equal only to an empty
    // optional.
    const A none;
    const A yes = std::make_pair(true, 0);
    const A no = std::make_pair(false, 0);
    struct Case {
        PrizeType type;
        int amount;
        const char* key;
        A answer;
    };
    // The rows share one store and run in order. The second PA, RSR and RSR-p1 rows meet a prize
    // the row before them granted, and still answer yes; "nobody" names no role and answers no.
    const Case cases[] = {
        {PrizeType::None, 5, "COIN", none},    {PrizeType::REWARDPOOL, 5, "pool", none},
        {PrizeType::PUZZLE, 5, "", none},      {PrizeType::GIFT, 5, "", none},
        {PrizeType::CURRENCY, 50, "GEM", yes}, {PrizeType::PROP, 2, "SHUFFLE", yes},
        {PrizeType::ENERGY, 3, "", yes},       {PrizeType::EXPBONUS, 40, "", yes},  // saved, no level-up
        {PrizeType::EXPBONUS, 1000, "", yes},  {PrizeType::HEARTBEAT, 5, "RSR", yes},
        {PrizeType::BOX, 2, "10001", yes},     {PrizeType::ROLESHARDS, 7, "RSR", yes},
        {PrizeType::IMAGEPACK, 0, "PA", yes},  {PrizeType::IMAGEPACK, 0, "PA", yes},  // has it
        {PrizeType::ROLE, 0, "RSR", yes},      {PrizeType::ROLE, 0, "RSR", yes},      // has it
        {PrizeType::ROLE, 0, "nobody", no},    {PrizeType::ELEMENT, 0, "1004", yes},
        {PrizeType::SERVICE, 2, "VIP", yes},   {PrizeType::PHOTO, 0, "RSR-p1", yes},
        {PrizeType::PHOTO, 0, "RSR-p1", yes},  {PrizeType::ILLUSTRATION, 0, "RSR-i1", yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::json::EnumName(c.type) << " " << c.key);
        EXPECT_EQ(Grant(c.type, c.amount, c.key), c.answer);
    }
    // The grants really reached the records: the amounts equal those of the rows above, so GEM
    // went from 0 to 50 and nothing was paid twice.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 50);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::SHUFFLE), 2);
    EXPECT_EQ(game::HeartbeatLevelController::GetCurrentExp("RSR"), 5);
    EXPECT_TRUE(ImagePackGameController::GetUserRoleOrTheme("RSR"));
    EXPECT_TRUE(game::ElementController::GetUserElementConfig(1004));
    EXPECT_EQ(UserAssetsController::GetUserAssetsServiceDatas(game::ServiceType::VIP)->serviceLevel, 2);
    EXPECT_TRUE(ImagePackGameController::GetUserCharacterPhoto("RSR", "p1"));
    EXPECT_TRUE(ImagePackGameController::GetUserCharacterIllustration("RSR", "i1"));
    // A photo owned already answers true and changes nothing.
    const auto photos = engine::Storage::SaveGames().ReadText("LocalUserCharacterPhotoDatas");
    // Comparing the saved text before and after catches a duplicate entry that the yes answer
    // alone would not reveal.
    EXPECT_EQ(Grant(PrizeType::PHOTO, 0, "RSR-p1"), yes);
    EXPECT_EQ(engine::Storage::SaveGames().ReadText("LocalUserCharacterPhotoDatas"), photos);
    // The record form reads its Value: the default "0" pays 0.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    // The balance is compared with the one read just before, so coins held from the start do not
    // matter: 0 and then 12 must add exactly 12.
    RewardController::Prize(Make(PrizeType::CURRENCY, "0", "COIN"), GetRewardWay::TEST);
    RewardController::Prize(Make(PrizeType::CURRENCY, "12", "COIN"), GetRewardWay::TEST);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + 12);
}

TEST_F(RewardTest, APrizeThatNamesNothingIsRefusedBeforeAnythingIsGranted) {
    Boot();
    // Each row spoils one thing: letter case (gem, Coin, go1, vip), a number with a stray letter
    // (10x4), an empty box id, a picture key without its hyphen, an amount that is fractional or
    // empty, and a kind outside the enum.
    const Reward bad[] = {
        Make(PrizeType::CURRENCY, "50", "gem"),
        Make(PrizeType::CURRENCY, "50", "Coin"),
        Make(PrizeType::PROP, "1", "go1"),
        Make(PrizeType::SERVICE, "1", "vip"),
        Make(PrizeType::ELEMENT, "0", "10x4"),
        Make(PrizeType::BOX, "1", ""),
        Make(PrizeType::PHOTO, "0", "RSRp1"),
        Make(PrizeType::ILLUSTRATION, "0", "RSR"),
        Make(PrizeType::CURRENCY, "5.5", "GEM"),
        Make(PrizeType::CURRENCY, "", "GEM"),
        Make(static_cast<PrizeType>(42), "1", "GEM"),
    };
    for (const Reward& r : bad) {
        SCOPED_TRACE(r.Key + " " + r.Value);
        // Declared inside the loop so that each refusal has to give its own reason; a string kept
        // from the row before would pass the check below.
        std::string why;
        EXPECT_FALSE(RewardController::CanPrize(r, &why));
        EXPECT_FALSE(why.empty());
        // CanPrize reports the refusal and Prize throws for the same record, so a caller that
        // skips the question still cannot grant it.
        EXPECT_THROW(RewardController::Prize(r, GetRewardWay::TEST), game::InvalidRewardException);
    }
    // Three of the refused records carry the key GEM, so a balance of 0 shows the refusal came
    // before any payment.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 0);
    EXPECT_TRUE(RewardController::CanPrize(Make(PrizeType::CURRENCY, "50", "GEM")));
    EXPECT_TRUE(RewardController::CanPrize(Make(PrizeType::PHOTO, "0", "RSR-p1")));
    // An empty key is fine for GIFT, although the grant itself does nothing and never calls back.
    EXPECT_TRUE(RewardController::CanPrize(Make(PrizeType::GIFT, "0", "")));
}

TEST_F(RewardTest, AManyRecordPrizeWaitsForAnInterruptedClaimAndGrantsNothing) {
    Boot();
    // A sound journal of an interrupted claim keeps every claim waiting until it is put back.
    const auto journal = game::UserAssetsClaimJournal::Journal().Journal();
    // The entry names the box list and holds what it goes back to, which the end of this test
    // reads as []. The temporary stream closes at the end of the statement, so the text is on disk
    // before the next call looks for it.
    std::ofstream(journal) << R"({"LocalUserAssetsBoxDatas":"W10="})";
    // Plays the record the interrupted claim had already changed: one box that recovery has to
    // take away again.
    std::ofstream(journal.parent_path() / "LocalUserAssetsBoxDatas") << "[{\"boxId\":1,\"boxCount\":1}]";
    // A role touches several records and therefore needs a claim. With the journal still there it
    // answers false, and the next check shows the role was not half granted.
    EXPECT_EQ(Grant(PrizeType::ROLE, 0, "RSR"), std::make_pair(false, 0));
    EXPECT_FALSE(ImagePackGameController::GetUserRoleOrTheme("RSR"));
    EXPECT_EQ(Grant(PrizeType::CURRENCY, 5, "COIN"), std::make_pair(true, 0));  // one record: no claim

    // One the start cannot put back (the disk refuses the write) stays whole for the next start: put
    // back later in this run it would change records under the play since, so claims keep waiting.
    auto boxes = [&] {
        // Reads the file directly, so the checks see what is on disk and not a cached list.
        std::ifstream in(journal.parent_path() / "LocalUserAssetsBoxDatas");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // ENOSPC is the disk-full error. The fault is lifted right after the one Recover call, so the
    // checks that follow run against a working disk.
    engine::Storage::SaveGames().InjectFaults({0, ENOSPC, 0});
    EXPECT_FALSE(game::UserAssetsClaimJournal::Recover());
    engine::Storage::SaveGames().InjectFaults({});
    EXPECT_TRUE(std::filesystem::exists(journal));
    EXPECT_EQ(boxes(), "[{\"boxId\":1,\"boxCount\":1}]") << "nothing put back";
    // A failed write does not make the journal corrupt. Setting it aside under a .corrupt- name
    // would lose the only copy of what must be put back.
    for (const auto& entry : std::filesystem::directory_iterator(journal.parent_path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(journal.filename().string() + ".corrupt-"));
    // The disk works again, yet the answer is still false: one failed attempt settles it for the
    // whole run.
    EXPECT_FALSE(game::UserAssetsClaimJournal::Recover()) << "not in this run";
    EXPECT_EQ(Grant(PrizeType::ROLE, 0, "RSR"), std::make_pair(false, 0));

    // The next start puts it back, and claims go on.
    engine::Storage::Close();
    // Together with the closed storage this plays the restart. The Recover below then succeeds
    // where the same call was refused a few lines earlier.
    game::UserAssetsManager::Instance().ResetCacheForTests();
    EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(boxes(), "[]");
    // The same grant that was refused twice now succeeds, since the journal is gone.
    EXPECT_EQ(Grant(PrizeType::ROLE, 0, "RSR"), std::make_pair(true, 0));
    EXPECT_TRUE(ImagePackGameController::GetUserRoleOrTheme("RSR"));
}

TEST_F(RewardTest, APrizeTheStoreDidNotSaveAnswersFalseAndLeavesNothingGainedSavedAnswer) {
    Boot();
    // Taken before writes start to fail, so the comparison at the end covers whatever the failed
    // grants might have left on disk.
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    FailWrites();
    struct Case {
        PrizeType type;
        int amount;
        const char* key;
    };
    // One row for each kind that answered yes in the first test, with keys that are valid there,
    // so a false here can only come from the failed save.
    const Case cases[] = {
        {PrizeType::CURRENCY, 50, "GEM"},
        {PrizeType::PROP, 2, "SHUFFLE"},
        {PrizeType::ENERGY, 3, ""},
        {PrizeType::EXPBONUS, 1000, ""},
        {PrizeType::HEARTBEAT, 5, "RSR"},
        {PrizeType::BOX, 2, "10001"},
        {PrizeType::ROLESHARDS, 7, "RSR"},
        {PrizeType::IMAGEPACK, 0, "PA"},
        {PrizeType::ROLE, 0, "RSR"},
        {PrizeType::ELEMENT, 0, "1004"},
        {PrizeType::SERVICE, 2, "VIP"},
        {PrizeType::PHOTO, 0, "RSR-p1"},
        {PrizeType::ILLUSTRATION, 0, "RSR-i1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::json::EnumName(c.type) << " " << c.key);
        // The callback still runs, with false. An empty answer would fail too, because the caller
        // has to learn that nothing was saved.
        EXPECT_EQ(Grant(c.type, c.amount, c.key), std::make_pair(false, 0));
    }
    // Nothing shows as gained in this run, and a later save carries none of it.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 0);
    // These getters answer for the running game, so they would show a gain kept in memory after
    // its save failed.
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::SHUFFLE), 0);
    EXPECT_EQ(game::UserLevelController::GetCurrentExp(), 0);
    EXPECT_EQ(game::HeartbeatLevelController::GetCurrentExp("RSR"), 0);
    EXPECT_FALSE(ImagePackGameController::GetUserRoleOrTheme("RSR"));
    EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("PA"));
    EXPECT_FALSE(game::ElementController::GetUserElementConfig(1004));
    EXPECT_FALSE(UserAssetsController::GetUserAssetsServiceDatas(game::ServiceType::VIP));
    EXPECT_FALSE(ImagePackGameController::GetUserCharacterPhoto("RSR", "p1"));
    EXPECT_FALSE(ImagePackGameController::GetUserCharacterIllustration("RSR", "i1"));
    FailWrites(false);
    // Compared before the next grant, which changes the records rightfully.
    EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
    // A working save after the failures: had the refused 50 GEM stayed in memory, this is where it
    // could reach the disk, so GEM is read once more below.
    EXPECT_EQ(Grant(PrizeType::CURRENCY, 5, "COIN"), std::make_pair(true, 0));
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 0);
}

TEST_F(RewardTest, APaidOpeningWhosePrizeIsNotSavedIsRefusedWholeSavedAnswer) {
    // The coins save, the prop list refuses: the opening neither pays the coins nor logs itself.
    Boot(R"([{"Id":10001,"IsOpen":true,"BoxRewardModels":[
        {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10"}},
        {"IsGuaranteed":true,"Reward":{"Type":2,"Key":"GO1","Value":"1"}}]}])");
    // Read after Boot and before the opening, as the box's first prize would add 10 to it.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    EXPECT_TRUE(game::RewardController::GetUserOpenBoxDatas().empty());
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    // Only the prop list refuses writes. The COIN prize could be saved by itself, which makes this
    // a test of undoing the part that worked.
    engine::Storage::SaveGames().Protect(game::LocalUserSGFKey::LocalUserAssetsItemDatas_SGFkey);
    // The opening throws instead of returning the prizes it managed, so no caller can show a
    // partial result.
    EXPECT_THROW((void)RewardController::OpenBoxReward(10001, game::GetBoxWay::BOXBLIND, "AD", true),
                 engine::InvalidOperationException);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 0);
    EXPECT_TRUE(game::RewardController::GetUserOpenBoxDatas().empty());
    EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
    // The log names the kind and key that failed, which is how a maintainer tells the culprit in a
    // box of several prizes.
    EXPECT_TRUE(log_->Contains("the PROP prize \"GO1\" could not be saved"));
}

TEST_F(RewardTest, OwnedOneTimePrizesBecomeTheirSubstitutesScaledByQuality) {
    Boot();
    // The role configuration lists p1 and i1 but not p2, which gives the photo rows below one
    // configured picture and one without a rarity.
    auto role = std::make_shared<game::RoleSO>();
    role->RoleId = "RSR";
    game::CharacterPhotoItem photo;
    photo.CharacterPhotoId = "p1";
    photo.CharacterPhotoRarity = game::Rarity::N;
    role->CharacterPhotos.push_back(photo);
    game::CharacterIllustrationItem illustration;
    illustration.RoleIllustrationId = "i1";
    illustration.RoleIllustrationRarity = game::Rarity::N;
    role->CharacterIllustrations.push_back(illustration);
    game::RoleAddressableManager::Instance()->AddRoleSO(role);
    // Ownership is set up through real grants. RX is left out on purpose of the cases: it must
    // come back unchanged.
    for (const char* id : {"RSR", "RN"}) RewardController::Prize(PrizeType::ROLE, 0, id, GetRewardWay::TEST);
    for (const char* key : {"RSR-p1", "RSR-p2"})
        RewardController::Prize(PrizeType::PHOTO, 0, key, GetRewardWay::TEST);
    RewardController::Prize(PrizeType::ILLUSTRATION, 0, "RSR-i1", GetRewardWay::TEST);

    struct Case {
        Reward prize;
        bool owned;
        const char* value;  // of the answer
    };
    // The substitute pays 100 plus 50 for each step of quality: -1 gives 50, 0 gives 100, 1 gives
    // 150. Photos count one step above their rarity, so N pays 100 for p1 while the N illustration
    // pays 50.
    const Case cases[] = {
        {Make(PrizeType::ROLE, "0", "RSR", 2), true, "150"},  // SR: quality 1
        {Make(PrizeType::ROLE, "0", "RN", 2), true, "50"},    // N: quality -1
        {Make(PrizeType::ROLE, "0", "RX", 2), false, "0"},
        {Make(PrizeType::ELEMENT, "0", "1001"), true, "100"},  // curve 1: quality 0
        {Make(PrizeType::ELEMENT, "0", "1004"), false, "0"},
        {Make(PrizeType::IMAGEPACK, "0", "PA"), true, "100"},        // RSR's main pack came with it
        {Make(PrizeType::PHOTO, "0", "RSR-p1"), true, "100"},        // N + 1 = 0
        {Make(PrizeType::PHOTO, "0", "RSR-p2"), true, "100"},        // no configuration: quality 0
        {Make(PrizeType::ILLUSTRATION, "0", "RSR-i1"), true, "50"},  // N: -1
        {Make(PrizeType::PROP, "1", "GO1"), false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize.Key);
        // ProcessOneTimeReward must answer with a new record; this copy is compared as JSON at the
        // end of the loop to show the prize passed in was left alone.
        const Reward before = c.prize;
        auto [owned, prize] = RewardController::ProcessOneTimeReward(c.prize);
        EXPECT_EQ(owned, c.owned);
        EXPECT_EQ(prize.Value, c.value);
        // The level is carried over to the substitute too, so the ROLE rows keep their 2 after
        // turning into currency.
        EXPECT_EQ(prize.RewardLevel, c.prize.RewardLevel);
        if (owned) {
            EXPECT_EQ(prize.Type, PrizeType::CURRENCY);
            // The label follows the scaled amount, for example "x150", and not the original prize.
            EXPECT_EQ(prize.RewardNumberDesc, std::string("x") + c.value);
        } else {
            EXPECT_EQ(prize.Type, c.prize.Type);
        }
        EXPECT_EQ(game::Utils::ToJson(c.prize), game::Utils::ToJson(before));
    }
    EXPECT_TRUE(log_->Contains("[OpenBox]一次性奖励重复: "));

    // VIP: owned when the held level is above the prize's, or is 3; quality = the prize's level - 1.
    struct Vip {
        int held;
        const char* prize;
        bool owned;
        const char* value;  // quality = the prize's level - 1
    };
    // Held 1 or 2 against a prize of 2 is not above it, so the prize stays. Held 3 against 2 is
    // owned with quality 1, 100 + 50 = 150; held 3 against 3 is owned by the top-level rule with
    // quality 2, which gives 200.
    const Vip vips[] = {
        {1, "2", false, "2"}, {2, "2", false, "2"}, {3, "2", true, "150"}, {3, "3", true, "200"}};
    for (const Vip& v : vips) {
        SCOPED_TRACE(testing::Message() << v.held << " " << v.prize);
        UserAssetsController::UpdateUserAssetsServiceDatas(game::ServiceType::VIP, v.held);
        auto [owned, prize] =
            RewardController::ProcessOneTimeReward(Make(PrizeType::SERVICE, v.prize, "VIP"));
        EXPECT_EQ(owned, v.owned);
        EXPECT_EQ(prize.Value, v.value);
    }
    // A photo key that cannot be split into role and picture throws, rather than passing as a
    // prize not yet owned.
    EXPECT_THROW((void)RewardController::ProcessOneTimeReward(Make(PrizeType::PHOTO, "0", "nohyphen")),
                 game::InvalidRewardException);
}

}  // namespace
