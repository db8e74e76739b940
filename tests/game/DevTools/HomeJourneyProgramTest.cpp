// A new player's journey from the home, as the game program plays it against the local services: the
// autoplay started again and again on one data folder (`--headless --fast --autoplay`), each run from the
// home through the lessons or the home's start button into one level. It must go through at least thirty
// levels without a stall, meeting the lessons in the tutorial's order and the home's popups one after
// another in theirs (the reveals, the day's sign-in, the news, the event), buying energy as a player
// would when it runs out, until no pack is left to play.
#include "services/src/ServicesServer.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/ServicesWithMedia.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadWholeFile;

std::string Tail(const std::string& out, size_t size = 5000) {
    return out.substr(out.size() > size ? out.size() - size : 0);
}

// The first of `lines` missing from `out` in this order, or "" when all follow one another.
std::string FirstOutOfOrder(const std::string& out, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = out.find(line, at);
        if (at == std::string::npos) return line;
    }
    return "";
}

constexpr int kMostRuns = 40;
constexpr int kLevelsAtLeast = 30;

TEST(HomeJourney, HomeJourneyANewPlayerPlaysThirtyLevelsFromTheHomeMeetingEveryPopupAndLessonInOrder) {
    if (testing_support::BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built";
    services::ServicesServer server(testing_support::ServicesWithMedia());
    ASSERT_TRUE(server.Start(0));
    testing_support::TempDir dir("home-journey");
    const fs::path data = dir.path() / "data";
    const auto began = std::chrono::steady_clock::now();

    std::string journey;  // every run's output, in order
    std::vector<std::string> results;
    std::vector<std::string> levels;  // each run's level and its game time
    int wins = 0;
    for (int run = 1; run <= kMostRuns; ++run) {
        const fs::path output = dir.path() / ("run" + std::to_string(run) + ".txt");
        const int status =
            testing_support::RunBuiltProgram("app/zephrin",
                                             {"--headless", "--fast", "--frames", "200000", "--data-dir",
                                              data.string(), "--services", server.BaseUrl(), "--autoplay"},
                                             output);
        const std::string out = ReadWholeFile(output);
        std::smatch result;
        ASSERT_TRUE(std::regex_search(out, result, std::regex(R"(\[Autoplay\] result ([^\n]*))")))
            << "run " << run << " ended without a result\n"
            << Tail(out);
        results.push_back(result[1]);
        std::smatch level;
        levels.push_back(
            std::regex_search(out, level, std::regex(R"(\[Autoplay\] level played for ([^\n]*))"))
                ? std::string(level[1])
                : std::string("no level"));
        fs::remove(output);
        if (results.back() == "FAIL no pack left to play") break;
        journey += out;
        if (results.back() == "WIN") {
            ++wins;
            EXPECT_EQ(status, 0);
            continue;
        }
        // A level may be lost, as a player loses one; the home and the level never stand still.
        EXPECT_TRUE(results.back() == "FAIL dock full" || results.back() == "FAIL no gifts left")
            << "run " << run << ": " << results.back() << "\n"
            << Tail(out);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::string list;
    for (size_t i = 0; i < results.size(); ++i)
        list += std::to_string(i + 1) + " " + results[i] + " (" + levels[i] + ")\n";
    RecordProperty("journey_seconds", std::to_string(static_cast<int>(seconds)));
    std::printf("[HomeJourney] %d levels won in %zu runs, %.0f s\n%s", wins, results.size(), seconds,
                list.c_str());

    EXPECT_GE(wins, kLevelsAtLeast) << list;
    EXPECT_EQ(journey.find("[Autoplay] result FAIL stalled"), std::string::npos);
    EXPECT_EQ(journey.find("the home's popups did not settle"), std::string::npos);
    // The tutorial's lessons, each at its place in the journey: the chapters' one after another's first
    // level; the energy lesson whenever the energy first runs out, before the growth lesson.
    EXPECT_EQ(
        FirstOutOfOrder(journey,
                        {"[OnboardingRunner] show first-home", "[OnboardingRunner] show first-match",
                         "[OnboardingRunner] show first-score", "[OnboardingRunner] show chapter-celebration",
                         "[OnboardingRunner] show second-date", "[OnboardingRunner] show third-date",
                         "[OnboardingRunner] show fourth-date", "[OnboardingRunner] show growth"}),
        "");
    EXPECT_EQ(FirstOutOfOrder(
                  journey, {"[OnboardingRunner] show first-score", "[OnboardingRunner] show energy-restore",
                            "[OnboardingRunner] show growth"}),
              "");
    // The home's popups of the first day, after the first level: the sign-in's icon revealed, the sign-in
    // claimed, the icons it opens revealed, the news read, the event's opening page; one after another.
    EXPECT_EQ(FirstOutOfOrder(
                  journey,
                  {"[OnboardingRunner] done first-score", "[HomeOnboardingView] reveal SignInIcon",
                   "[HomePopupQueue] opening the day's sign-in",
                   "[Autoplay] home: claiming the day's sign-in", "[Autoplay] home: closing DAO",
                   "[HomeOnboardingView] reveal BizEventIcon", R"("page_name":"ANNouncementPopupPanel")",
                   "[Autoplay] home: closing ANNouncementPopupPanel", R"("page_name":"BizEventEnterPanel")",
                   "[Autoplay] home: closing BizEventEnterPanel", "[HomePopupQueue] nothing more to show"}),
              "");
    // Out of energy, the store sells it for coins or a free advert.
    EXPECT_NE(journey.find("[Autoplay] home: buying 5 energy for 100 coins"), std::string::npos);
}

}  // namespace
