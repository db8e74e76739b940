// A new player's tutorial played for real: the game program from the home against the local services,
// one autoplay run after another on one folder, as a player comes back level after level. The lessons of
// the four tutorial chapters come once each and in their order, then the growth lesson at the first Hard
// chapter; a player who then loses for weak gifts (one who gave up on the score does) meets the
// failure-growth lesson and is paid its free draw once. Every payout of the tutorial is paid once.
#include "services/src/ServicesServer.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/ServicesWithMedia.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadWholeFile;

nlohmann::json Record(const fs::path& data, const std::string& key) {
    return nlohmann::json::parse(ReadWholeFile(data / "persistent" / key), nullptr, false);
}

std::string Tail(const std::string& out, size_t size = 5000) {
    return out.substr(out.size() > size ? out.size() - size : 0);
}

// The lines of a run that tell the lesson story, in order.
std::vector<std::string> StoryLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        for (const char* marker : {"[OnboardingRunner] show ", "[OnboardingRunner] done ",
                                   "[Autoplay] result", "[OnboardingGrowth] growth completed"})
            if (const size_t m = line.find(marker); m != std::string::npos) lines.push_back(line.substr(m));
        at = end + 1;
    }
    return lines;
}

class FailureGrowthLessonJourneyProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing_support::BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built";
        ASSERT_TRUE(server_.Start(0));
    }
    services::ServicesServer server_{testing_support::ServicesWithMedia()};
    testing_support::TempDir dir_{"tutorial-journey"};
};

TEST_F(FailureGrowthLessonJourneyProgramTest, ANewPlayerMeetsEveryLessonOnceInOrderAndThenTheFailureLesson) {
    const fs::path data = dir_.path() / "data";
    std::vector<std::string> story;
    bool failurePage = false;
    int wins = 0;
    for (int run = 1; run <= 40 && !failurePage; ++run) {
        SCOPED_TRACE(run);
        const nlohmann::json game = Record(data, "UserGameData");
        const bool growthDone =
            game.is_object() && game.contains("onboarding") &&
            std::ranges::count(game["onboarding"].value("CompletedGuides", std::vector<std::string>{}),
                               "growth");
        std::vector<std::string> args = {"--headless", "--fast",          "--data-dir", data.string(),
                                         "--services", server_.BaseUrl(), "--autoplay"};
        // Once the growth lesson is over, the player gives up on the score: weak gifts lose the level.
        if (growthDone) args.emplace_back("--autoplay-give-up");
        const fs::path output = dir_.path() / ("run" + std::to_string(run) + ".txt");
        const int status = testing_support::RunBuiltProgram("app/zephrin", args, output);
        const std::string out = ReadWholeFile(output);
        for (std::string& line : StoryLines(out)) story.push_back(std::move(line));
        if (out.find("[Autoplay] result WIN") != std::string::npos) {
            ASSERT_EQ(status, 0);
            ++wins;
            continue;
        }
        // A level may be lost, as a player loses one (a Hard level with weak gifts); the run never stalls.
        ASSERT_TRUE(out.find("[Autoplay] result FAIL no gifts left") != std::string::npos ||
                    out.find("[Autoplay] result FAIL dock full") != std::string::npos)
            << Tail(out);
        // Lost for weak gifts once the growth lesson is over: the failure lesson was due, and its draw paid.
        const nlohmann::json after = Record(data, "UserGameData");
        failurePage = after.is_object() && after.contains("onboarding") &&
                      after["onboarding"].value("FailureGrowthDrawSettled", false);
    }
    ASSERT_TRUE(failurePage) << "the failure lesson was never due";
    EXPECT_GE(wins, 24) << "the tutorial chapters and the packs after them";

    // The lessons in their order (their first steps; the saved record below holds each completed once).
    auto firstShow = [&](const std::string& id) {
        const auto it = std::ranges::find_if(story, [&](const std::string& l) {
            return l.starts_with("[OnboardingRunner] show " + id + " ");
        });
        return it == story.end() ? -1 : static_cast<int>(it - story.begin());
    };
    const std::vector<std::string> order = {"first-home", "first-match", "first-score", "second-date",
                                            "third-date", "fourth-date", "growth",      "failure-growth"};
    int last = -1;
    for (const std::string& id : order) {
        const int at = firstShow(id);
        EXPECT_GT(at, last) << id << " out of order or never shown";
        last = std::max(last, at);
    }
    for (const char* id : {"energy-restore", "lucky-star", "chapter-celebration"})
        EXPECT_GE(firstShow(id), 0) << id;
    EXPECT_EQ(std::ranges::count(story, "[OnboardingRunner] done chapter-celebration"), 3)
        << "one per tutorial chapter";

    // Saved: every lesson completed once, in the order the chapters go.
    const nlohmann::json progress = Record(data, "UserGameData")["onboarding"];
    const auto completed = progress.value("CompletedGuides", std::vector<std::string>{});
    for (const char* id : {"first-home", "first-match", "first-score", "celebrate-P001", "second-date",
                           "lucky-star", "celebrate-P002", "gift-upgraded", "third-date", "celebrate-P003",
                           "fourth-date", "energy-restore", "growth", "failure-growth"})
        EXPECT_EQ(std::ranges::count(completed, id), 1) << id;
    const std::vector<std::string> chain = {
        "first-home", "celebrate-P001", "second-date", "celebrate-P002", "gift-upgraded",
        "third-date", "celebrate-P003", "fourth-date", "growth",         "failure-growth"};
    EXPECT_TRUE(std::ranges::is_sorted(chain, {}, [&](const std::string& id) {
        return std::ranges::find(completed, id) - completed.begin();
    })) << progress.dump();

    // Each payout once: both free draws paid and recorded once, the upgrade grant and the energy top-up.
    EXPECT_TRUE(progress.value("GrowthDrawSettled", false));
    EXPECT_TRUE(progress.value("FailureGrowthDrawSettled", false));
    int growthDraws = 0, failureDraws = 0;
    for (const auto& opening : Record(data, "LocalUserOpenBoxDatas")) {
        growthDraws += opening.value("Key", "") == "onboarding-growth-diamond-v2";
        failureDraws += opening.value("Key", "") == "onboarding-failure-growth-diamond-v1";
    }
    EXPECT_EQ(growthDraws, 1);
    EXPECT_EQ(failureDraws, 1);
    bool grantPaid = false;
    for (const auto& currency : Record(data, "LocalUserAssetsCurrencyDatas"))
        grantPaid = grantPaid || currency.value("onboardingUpgradeGrantPaid", false);
    EXPECT_TRUE(grantPaid);
    EXPECT_TRUE(Record(data, "LocalUserAssetsEnergyDatas").value("onboardingRestoreClaimed", false));
}

}  // namespace
