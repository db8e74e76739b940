// The game program's developer autoplay against the local services: the tutorial pack's level played
// through to a win (the leftover gifts' conversion and the reward panel confirmed), its exit status,
// the coins paid by the panel, and the pack moved to its second chapter across a restart.
#include "engine/resources/Resources.h"
#include "services/src/ServicesServer.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the game to its end; answers its exit status, its output in `output`.
int RunGame(std::vector<std::string> args, const fs::path& output) {
    const std::string program = testing_support::BuiltProgram("app/zephrin").string();
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Coins(const fs::path& dataDir) {
    auto records = nlohmann::json::parse(ReadAll(dataDir / "persistent" / "LocalUserAssetsCurrencyDatas"),
                                         nullptr, false);
    if (records.is_array())
        for (const auto& r : records)
            if (r.value("currencyType", -1) == 0) return r.value("currencyCount", -1);
    return -1;
}

int GuideSubLevel(const fs::path& dataDir) {
    auto records = nlohmann::json::parse(ReadAll(dataDir / "persistent" / "LocalUserImagePackGameDatas"),
                                         nullptr, false);
    if (records.is_array())
        for (const auto& r : records)
            if (r.value("Id", "") == "Guide") return r.value("CurrentSubLevel", -1);
    return -1;
}

class AutoplayProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing_support::BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built";
        ASSERT_TRUE(server_.Start(0));
    }
    services::ServicesServer server_{
        services::ServicesOptions{services::ServicesSettings{}, engine::Resources::ContentDir()}};
    testing_support::TempDir dir_{"autoplay-program"};
};

TEST_F(AutoplayProgramTest, TheGuideLevelIsWonThePanelPaysAndThePackMovesOnAfterARestart) {
    const fs::path data = dir_.path() / "data";
    // A bound on the run: two minutes of frames.
    const int status = RunGame({"--headless", "--frames", "7200", "--data-dir", data.string(), "--services",
                                server_.BaseUrl(), "--level", "Guide", "--autoplay"},
                               dir_.path() / "play.txt");
    const std::string out = ReadAll(dir_.path() / "play.txt");
    ASSERT_EQ(status, 0) << out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
    const size_t win = out.find("[Autoplay] result WIN");
    ASSERT_NE(win, std::string::npos);
    EXPECT_EQ(out.find("[Autoplay] result FAIL"), std::string::npos);
    const size_t converted = out.find("[GameManager] 剩余礼物转金币完成");
    const size_t confirmed = out.find("[Autoplay] confirming the gift-turn reward panel");
    ASSERT_NE(converted, std::string::npos);
    ASSERT_NE(confirmed, std::string::npos);
    EXPECT_LT(converted, confirmed);
    EXPECT_LT(confirmed, win);

    std::smatch claimed, first;
    ASSERT_TRUE(
        std::regex_search(out, claimed, std::regex(R"(\[GiftTurnRewardPanel\] Claimed (\d+) coins)")));
    ASSERT_TRUE(std::regex_search(out, first, std::regex(R"re("coins":(\d+))re")));
    const int paid = std::stoi(claimed[1]);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(Coins(data), std::stoi(first[1]) + paid) << "the coins rose by the panel's amount";

    // The next start of the game finds the tutorial pack at its second chapter.
    ASSERT_EQ(RunGame({"--headless", "--seconds", "5", "--data-dir", data.string(), "--services",
                       server_.BaseUrl()},
                      dir_.path() / "restart.txt"),
              0);
    EXPECT_EQ(GuideSubLevel(data), 2);
}

TEST_F(AutoplayProgramTest, AnUnknownPackFailsToLoadAndExitsWithAFailure) {
    const fs::path data = dir_.path() / "data";
    const int status = RunGame({"--headless", "--frames", "1800", "--data-dir", data.string(), "--services",
                                server_.BaseUrl(), "--level", "NoSuchPack", "--autoplay"},
                               dir_.path() / "play.txt");
    const std::string out = ReadAll(dir_.path() / "play.txt");
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("[Autoplay] result FAIL"), std::string::npos)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
}

}  // namespace
