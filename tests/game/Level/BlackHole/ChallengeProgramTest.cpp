// The game program's black-hole challenge against the local services: entered after the boot, played
// by the developers' autoplay, given up after its play time, settled and paid; the saved coins rise by
// the settlement's amount.
#include "engine/resources/Resources.h"
#include "tests/support/GameProgramTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadWholeFile;

// Runs the game once from the command line and judges it by its printed output and by the save it
// leaves. The base fixture supplies the scratch directory, the local server and the runner. The
// score in the autoplay's result line has to reappear in the settlement line, and the saved coins
// have to rise by the coins that same result line reports.
class ChallengeProgramTest : public testing_support::GameProgramTest {
  protected:
    ChallengeProgramTest() : GameProgramTest("challenge-program") {}
};

TEST_F(ChallengeProgramTest, TheAutoplayedChallengeIsSettledPaidAndExitsWithZero) {
    const fs::path data = dir_.path() / "data";
    const int status = RunGame({"--headless", "--frames", "5400", "--data-dir", data.string(), "--services",
                                server_.BaseUrl(), "--challenge", "--autoplay", "--challenge-seconds", "15"},
                               dir_.path() / "play.txt");
    const std::string out = ReadWholeFile(dir_.path() / "play.txt");
    // Failure messages carry at most the last 6000 characters. The size test comes first because
    // subtracting from a shorter unsigned length would wrap.
    const std::string tail = out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
    ASSERT_EQ(status, 0) << tail;
    EXPECT_NE(out.find("[LevelEntry] Entering the black-hole challenge"), std::string::npos);
    EXPECT_NE(out.find("[Autoplay] touching the settlement"), std::string::npos) << tail;
    // The matches hold iterators into out, so that string must stay alive and unchanged while they
    // are read.
    std::smatch result, first, settled;
    ASSERT_TRUE(std::regex_search(out, result,
                                  std::regex(R"(\[Autoplay\] result CHALLENGE score (\d+) coins (\d+))")))
        << tail;
    ASSERT_TRUE(std::regex_search(
        out, settled, std::regex(R"(\[PointsSettlementPanel\] score (\d+) x ([0-9.]+) -> (\d+) coins)")));
    const int score = std::stoi(result[1]), coins = std::stoi(result[2]);
    EXPECT_GT(score, 0) << "the challenge scored its picks";
    EXPECT_EQ(std::stoi(settled[1]), score);
    // Fractions are dropped, not rounded: a score of 33 at 1.5 is 49.5 and pays 49.
    EXPECT_EQ(coins, static_cast<int>(std::trunc(score * std::stod(settled[2]))));
    // The search stops at the first match, so the earliest printed balance is the starting point.
    ASSERT_TRUE(std::regex_search(out, first, std::regex(R"re("coins":(\d+))re")));
    EXPECT_EQ(Coins(data), std::stoi(first[1]) + coins) << "the saved coins rose by the settlement's amount";
}

}  // namespace
