// A broken asset claim journal found at the start: it is kept aside byte for byte under
// "<name>.corrupt-<UTC time>" with one error line, not one record is written, and the next many-record
// claim pays as on any start.
#include "tests/game/Economy/RewardFixture.h"

#include "game/Core/ClaimJournal.h"
#include "game/Core/LocalKeyData.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using economy_testing::RewardTest;
using game::CURRENCY;
using game::GetRewardWay;
using game::LocalUserSGFKey;
using game::PrizeType;
using game::RewardController;
using game::UserAssetsClaimJournal;
using game::UserAssetsController;

// The same key names the saved record and its member in the journal.
constexpr const char* kCoins = LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey;

std::string Base64(std::string_view bytes) {
    return engine::Base64::Encode(bytes);
}

// Every file of the save folder but the journal's own, with its bytes.
std::map<std::string, std::string> Records(const fs::path& folder) {
    // A sorted map of name to bytes, so two snapshots compare with == and a record added, removed
    // or changed makes them differ.
    std::map<std::string, std::string> records;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The prefix also matches the ".corrupt-" copies, whose appearance is expected and must
        // not count as a change.
        if (name.starts_with(UserAssetsClaimJournal::kFileName) || !entry.is_regular_file()) continue;
        records[name] = engine::Storage::SaveGames().ReadText(name).value_or("");
    }
    return records;
}

// Each case plants one kind of broken journal, restarts, recovers, and compares the folder with a
// snapshot taken before. A claim then follows, to show that the broken journal does not block
// later ones.
TEST_F(RewardTest, BrokenJournalOfEveryKindIsKeptAsideWithRecordsUntouchedAndTheNextClaimPays) {
    Boot();
    bool added = false;
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 677, GetRewardWay::TEST,
                                                     [&](bool ok) { added = ok; });
    ASSERT_TRUE(added);
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    const fs::path folder = engine::Storage::SaveGames().folder();
    const fs::path journal = UserAssetsClaimJournal::Journal().Journal();

    // A sound journal of this folder, to cut short.
    nlohmann::ordered_json sound;
    // A journal is a JSON object with one member per record, holding the record's bytes in Base64.
    // Half of this text is the truncated case.
    sound[kCoins] = Base64(engine::Storage::SaveGames().ReadText(kCoins).value());
    sound[LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey] = nullptr;
    const std::string soundText = sound.dump();

    struct Case {
        const char* name;
        std::string bytes;  // the journal's bytes (unused for the folder)
        bool folder = false;
    };
    // The garbage gives its length of 10 because it contains a zero byte, which would otherwise
    // end the string. The case with a key outside the folder also has a valid coins member:
    // applying members before all are checked would empty the coins record.
    const Case cases[] = {
        {"garbage", std::string("\x8f\x00\xffGIF89a\x01", 10)},
        {"truncated", soundText.substr(0, soundText.size() / 2)},
        {"empty", ""},
        {"a folder", "", true},
        {"not an object", "[\"" + Base64("[]") + "\"]"},
        {"a non-text member", R"({"UserData":7})"},
        {"bad Base64", R"({"LocalUserAssetsCurrencyDatas":"not base64!"})"},
        {"a key outside the save folder",
         nlohmann::json{{kCoins, Base64("[]")}, {"../UserData", Base64("{}")}}.dump()},
        {"valid Base64 of garbage over a good record",
         nlohmann::json{{kCoins, Base64(std::string("\x01\x02 coins? \xfe", 12))}}.dump()},
    };
    int paid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder) {
            // A file inside the folder shows later that the folder was moved with its contents.
            fs::create_directories(journal / "inside");
            dataDir_.WriteFile("persistent/.user-assets-claim/inside/note", "kept");
        } else {
            dataDir_.WriteFile("persistent/.user-assets-claim", c.bytes);
        }
        // Taken before the restart, so a change made by either the restart or the recovery is
        // caught.
        const auto before = Records(folder);
        Restart();
        // Only lines from the recovery itself may count towards the single error expected.
        log_->Clear();

        EXPECT_FALSE(UserAssetsClaimJournal::Recover());
        EXPECT_EQ(
            log_->Count("[UserAssetsClaimJournal] The journal of an interrupted claim cannot be applied",
                        engine::LogLevel::Error),
            1);
        int errors = 0;
        // Counts every record at Error or above, so a second complaint with another wording fails
        // too.
        for (const auto& record : log_->Records()) errors += record.level >= engine::LogLevel::Error;
        EXPECT_EQ(errors, 1) << "one error line";
        // symlink_status does not follow a link, so even a dangling link left at this path would
        // count as present.
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal)));
        std::string aside;
        // The name ends in a time the test cannot know, so it is found by its prefix. Each case
        // deletes its copy at the end, which leaves one match.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(std::string(UserAssetsClaimJournal::kFileName) + ".corrupt-")) aside = name;
        }
        ASSERT_FALSE(aside.empty()) << "kept aside";
        EXPECT_TRUE(log_->Contains(aside)) << "the line names where it went";
        if (c.folder)
            EXPECT_EQ(dataDir_.ReadFile("persistent/" + aside + "/inside/note"), "kept");
        else
            EXPECT_EQ(dataDir_.ReadFile("persistent/" + aside), c.bytes) << "byte for byte";
        EXPECT_EQ(Records(folder), before) << "nothing was put back";
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);

        // The next many-record claim pays: a VIP service writes the service and its privileges.
        bool granted = false;
        // From the second case on VIP is already held, and the claim must still answer true.
        RewardController::Prize(PrizeType::SERVICE, 1, "VIP", GetRewardWay::TEST,
                                [&](bool ok, int) { granted = ok; });
        EXPECT_TRUE(granted);
        EXPECT_TRUE(UserAssetsController::GetUserAssetsServiceDatas(game::ServiceType::VIP));
        // A journal left here would be taken for an interrupted claim at the next start.
        EXPECT_FALSE(fs::exists(journal)) << "the claim committed";
        ++paid;
        fs::remove_all(folder / aside);
    }
    // One for each entry of the case list, so adding a case means raising this number.
    EXPECT_EQ(paid, 9);
}

}  // namespace
