// The game program puts back an interrupted asset claim at its start, before anything reads the saves:
// the journal a killed run left is applied by the start-up hook and removed.
#include "game/Core/LocalKeyData.h"
#include "game/Economy/UserAssetsClaimJournal.h"

#include "engine/crypto/Base64.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable. RunGame hands it to posix_spawn, which
// takes the child's environment as an argument, so the game sees the same variables as the test
// run.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using game::LocalUserSGFKey;

using testing_support::ReadWholeFile;

// Runs the game on the folder to its end; answers its output.
std::string RunGame(const fs::path& dataDir, const fs::path& output) {
    std::string program = testing_support::BuiltProgram("app/zephrin").string();
    // No services answer: the boot stops at its failure screen, long after the start-up hook.
    std::vector<std::string> args = {program,      "--headless",     "--fast",     "--frames",          "120",
                                     "--data-dir", dataDir.string(), "--services", "http://127.0.0.1:1"};
    // posix_spawn wants writable char pointers ended by a null one. These point into the strings
    // of args, so args must stay alive and unchanged until the spawn has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to the file, emptied first if it exists. File actions run
    // in the order they were added, so the next one, which copies descriptor 1 to 2, sends
    // standard error to the same file; the other way round it would still go to the test's own
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number and may leave pid undefined on failure. Putting it back
    // to -1 keeps the wait below from being called with a meaningless process id.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Waiting for the exit means the output file is complete and the game has stopped touching the
    // saves before a test looks at either. The exit status is not used; the tests judge the run by
    // its output and its files.
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return ReadWholeFile(output);
}

TEST(ClaimJournalProgramTest, TheGamePutsBackAnInterruptedClaimBeforeItReadsTheSaves) {
    if (testing_support::BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built";
    testing_support::TempDir dir("claim-program");
    const fs::path saves = dir.path() / "persistent";
    // The final check compares bytes, not parsed JSON, so this exact text goes into the journal
    // and must come back with the same spacing and field order.
    const std::string before =
        R"([{"currencyType":0,"currencyCount":777,"onboardingUpgradeGrantPaid":false}])";
    // What the killed claim had written: more coins, and a box list it created.
    dir.WriteFile("persistent/LocalUserAssetsCurrencyDatas",
                  R"([{"currencyType":0,"currencyCount":877,"onboardingUpgradeGrantPaid":false}])");
    dir.WriteFile("persistent/LocalUserAssetsBoxDatas", R"([{"boxId":1,"boxCount":1}])");
    // A journal is one JSON object with an entry per save record: the Base64 text of the bytes the
    // record held before the claim, or null when the record did not exist then. Undoing a null
    // entry means removing the file, which is why the box list must be gone at the end.
    nlohmann::ordered_json journal;
    journal[LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey] =
        engine::Base64::Encode(std::string_view(before));
    journal[LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey] = nullptr;
    dir.WriteFile(std::string("persistent/") + game::UserAssetsClaimJournal::kFileName, journal.dump());

    // The output file lies beside the persistent folder, not in it, so it is never among the saves
    // the game reads.
    const std::string output = RunGame(dir.path(), dir.path() / "run.txt");
    EXPECT_NE(output.find("[UserAssetsClaimJournal] An interrupted claim was undone"), std::string::npos)
        << output.substr(0, 3000);
    // The file held 877 coins when the game started; 777 here shows that the old bytes were
    // written back and that the rest of the boot left them as they were.
    EXPECT_EQ(ReadWholeFile(saves / "LocalUserAssetsCurrencyDatas"), before);
    EXPECT_FALSE(fs::exists(saves / "LocalUserAssetsBoxDatas"));
    EXPECT_FALSE(fs::exists(saves / game::UserAssetsClaimJournal::kFileName));
}

// The same undo through a second journal, which has its own file name and its own log tag. The
// gems on disk stand at 10 and the journal holds 5, so 5 must come back.
TEST(ClaimJournalProgramTest, TheGamePutsBackAnInterruptedOnboardingPayoutBeforeItReadsTheSaves) {
    if (testing_support::BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built";
    testing_support::TempDir dir("onboarding-payout-program");
    const fs::path saves = dir.path() / "persistent";
    const std::string before = R"([{"currencyType":1,"currencyCount":5,"onboardingUpgradeGrantPaid":false}])";
    // A free draw's payout stopped half way: its gems and its history record were written.
    dir.WriteFile("persistent/LocalUserAssetsCurrencyDatas",
                  R"([{"currencyType":1,"currencyCount":10,"onboardingUpgradeGrantPaid":false}])");
    dir.WriteFile("persistent/LocalUserOpenBoxDatas",
                  R"([{"Way":2,"BoxId":50,"Key":"onboarding-growth-diamond-v2"}])");
    nlohmann::ordered_json journal;
    journal[LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey] =
        engine::Base64::Encode(std::string_view(before));
    journal[LocalUserSGFKey::LocalUserOpenBoxDatas_SGFkey] = nullptr;
    dir.WriteFile("persistent/.onboarding-growth-payout", journal.dump());

    const std::string output = RunGame(dir.path(), dir.path() / "run.txt");
    EXPECT_NE(output.find("[OnboardingRewardJournal] An interrupted claim was undone"), std::string::npos)
        << output.substr(0, 3000);
    EXPECT_EQ(ReadWholeFile(saves / "LocalUserAssetsCurrencyDatas"), before);
    // Unlike the box list above, the history file may exist again after the run, since reading the
    // log can create an empty one. The test therefore looks for the record's key in the text and
    // takes a missing file as empty text.
    const std::string history = fs::exists(saves / "LocalUserOpenBoxDatas")
                                    ? ReadWholeFile(saves / "LocalUserOpenBoxDatas")
                                    : std::string();
    EXPECT_EQ(history.find("onboarding-growth-diamond-v2"), std::string::npos)
        << "the record it wrote is gone";
    EXPECT_FALSE(fs::exists(saves / ".onboarding-growth-payout"));
}

}  // namespace
