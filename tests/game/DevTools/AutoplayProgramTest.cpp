// The game program's developer autoplay against the local services: the tutorial pack's level played
// through to a win (its star previews playing the chapter's video and slide transition, the leftover
// gifts' conversion and the reward panel confirmed), its exit status,
// the coins paid by the panel, and the pack moved to its second chapter across a restart; a pack the
// player may play but has no progress record of is added on entry and won; an unknown pack and one
// locked for the player are refused before any level.
#include "engine/resources/Resources.h"
#include "tests/support/GameProgramTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadWholeFile;

// The pack's saved chapter; -1 without a record.
int SubLevel(const fs::path& dataDir, const std::string& pack) {
    auto records = nlohmann::json::parse(
        ReadWholeFile(dataDir / "persistent" / "LocalUserImagePackGameDatas"), nullptr, false);
    if (records.is_array())
        for (const auto& r : records)
            if (r.value("Id", "") == pack) return r.value("CurrentSubLevel", -1);
    return -1;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class AutoplayProgramTest : public testing_support::GameProgramTest {
  protected:
    AutoplayProgramTest() : GameProgramTest("autoplay-program") {}
};

TEST_F(AutoplayProgramTest, TheGuideLevelIsWonThePanelPaysAndThePackMovesOnAfterARestart) {
    const fs::path data = dir_.path() / "data";
    // Frames back to back; a bound of ten minutes of game time.
    const int status = RunGame({"--headless", "--fast", "--frames", "36000", "--data-dir", data.string(),
                                "--services", server_.BaseUrl(), "--level", "Guide", "--autoplay"},
                               dir_.path() / "play.txt");
    const std::string out = ReadWholeFile(dir_.path() / "play.txt");
    ASSERT_EQ(status, 0) << out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
    const size_t win = out.find("[Autoplay] result WIN");
    ASSERT_NE(win, std::string::npos);
    EXPECT_EQ(out.find("[Autoplay] result FAIL"), std::string::npos);
    // The first chapter's first star unlocks a short video, which the preview prepares; each star's
    // preview is looked at, then skipped as a player taps Skip (the previews' own waits run to the
    // director's 25 s timer: StarPreviewTest plays them out).
    const size_t firstStar =
        out.find("[GamePanel] ShowNextProgress - Start showing next progress Guide###1###0");
    ASSERT_NE(firstStar, std::string::npos);
    EXPECT_NE(out.find("[VPlayer] 视频准备完成", firstStar), std::string::npos) << Tail(out);
    const size_t skipped = out.find("[Autoplay] skipping the star's preview", firstStar);
    ASSERT_NE(skipped, std::string::npos);
    EXPECT_NE(out.find("[GameManager] SkipCurrentClip Completed", skipped), std::string::npos);
    EXPECT_EQ(out.find("[GameManager] Progress preview timed out"), std::string::npos);
    EXPECT_EQ(out.find("[ImageFrame] 图片加载失败"), std::string::npos);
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
    EXPECT_EQ(SubLevel(data, "Guide"), 2);
}

// The boot's unlock scan adds a main pack only together with its role, so a player who owns the role
// without the pack's record (at player level 5, the pack asks for 3) has none until the pack is focused.
TEST_F(AutoplayProgramTest, APackThePlayerMayPlayButHasNoRecordOfIsAddedOnEntryAndWon) {
    const fs::path data = dir_.path() / "data";
    Write(data / "persistent" / "LocalUserLevelDatas", R"({"totalExp":800,"progressionVersion":1})");
    Write(data / "persistent" / "LocalUserRoleOrThemeGameDatas",
          R"([{"Id":"P002","UnlockTime":"2026-12-01T00:00:00Z","CharacterIllustrationId":""}])");
    const int status = RunGame({"--headless", "--fast", "--frames", "36000", "--data-dir", data.string(),
                                "--services", server_.BaseUrl(), "--level", "P002", "--autoplay"},
                               dir_.path() / "play.txt");
    const std::string out = ReadWholeFile(dir_.path() / "play.txt");
    ASSERT_EQ(status, 0) << Tail(out, 6000);
    EXPECT_NE(out.find("[Autoplay] result WIN"), std::string::npos);
    EXPECT_EQ(SubLevel(data, "P002"), 2) << "the record made on entry moved to the second chapter";
}

// A new player's first pack, level after level on one data folder as a player would play them in a row
// (frames back to back): each run wins and moves the pack on by one chapter, the lucky star's visitor never
// stalls a run, and once every chapter is played the pack is refused as complete.
TEST_F(AutoplayProgramTest, ANewPlayersLevelsOfTheFirstPackAreWonInARowUntilThePackIsComplete) {
    const fs::path data = dir_.path() / "data";
    int chapter = 1;
    for (int run = 1; run <= 8 && chapter <= 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path output = dir_.path() / ("level" + std::to_string(run) + ".txt");
        const int status = RunGame({"--headless", "--fast", "--frames", "36000", "--data-dir", data.string(),
                                    "--services", server_.BaseUrl(), "--level", "P001", "--autoplay"},
                                   output);
        const std::string out = ReadWholeFile(output);
        ASSERT_EQ(status, 0) << Tail(out, 6000);
        ASSERT_NE(out.find("[Autoplay] result WIN"), std::string::npos) << Tail(out);
        const int now = SubLevel(data, "P001");
        ASSERT_EQ(now, chapter + 1) << "one chapter further";
        chapter = now;
    }
    ASSERT_EQ(chapter, 7) << "the first pack has six chapters";
    const fs::path output = dir_.path() / "complete.txt";
    const int status = RunGame({"--headless", "--fast", "--frames", "3600", "--data-dir", data.string(),
                                "--services", server_.BaseUrl(), "--level", "P001", "--autoplay"},
                               output);
    const std::string out = ReadWholeFile(output);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("[LevelEntry] Image pack P001 is complete: no chapter left to play"),
              std::string::npos)
        << Tail(out);
    EXPECT_NE(out.find("[Autoplay] result FAIL pack complete"), std::string::npos);
    EXPECT_EQ(SubLevel(data, "P001"), 7);
}

// A new player started at the home: the lessons lead into the first level and through its first match
// and star bar; the next start celebrates and the second-date lesson leads into the second tutorial
// chapter, open from the start, without a stall.
TEST_F(AutoplayProgramTest, ANewPlayerFromTheHomeIsLedThroughTheFirstLessonsAndGoesOnWithoutAStall) {
    const fs::path data = dir_.path() / "data";
    auto run = [&](const std::string& name) {
        const fs::path output = dir_.path() / (name + ".txt");
        const int status = RunGame({"--headless", "--fast", "--frames", "36000", "--data-dir", data.string(),
                                    "--services", server_.BaseUrl(), "--autoplay"},
                                   output);
        return std::make_pair(status, ReadWholeFile(output));
    };
    auto inOrder = [](const std::string& out, const std::vector<std::string>& lines) {
        size_t at = 0;
        for (const std::string& line : lines) {
            at = out.find(line, at);
            if (at == std::string::npos) return line;
        }
        return std::string();
    };
    {
        const auto [status, out] = run("first");
        ASSERT_EQ(status, 0) << Tail(out, 6000);
        EXPECT_EQ(
            inOrder(out, {"[OnboardingRunner] show first-home", "[Autoplay] lesson first-home tap start",
                          "[OnboardingRunner] show first-match", "[OnboardingRunner] done first-match",
                          "[OnboardingRunner] show first-score", "[OnboardingRunner] done first-score",
                          "[Autoplay] result WIN"}),
            "")
            << Tail(out);
        EXPECT_EQ(SubLevel(data, "P001"), 2);
        // Its previews looked at and skipped, the first level lasts well under a minute of a player's
        // time (the fast run's frames are game time, as a paced run's).
        std::smatch played;
        ASSERT_TRUE(
            std::regex_search(out, played, std::regex(R"(\[Autoplay\] level played for ([0-9.]+) s)")))
            << Tail(out);
        EXPECT_LT(std::stod(played[1]), 45.0) << played[0];
    }
    const auto [status, out] = run("second");
    ASSERT_EQ(status, 0) << Tail(out, 6000);
    EXPECT_EQ(
        inOrder(out, {"[OnboardingRunner] show chapter-celebration",
                      "[OnboardingRunner] done chapter-celebration", "[OnboardingRunner] show second-date",
                      "[Autoplay] lesson second-date tap start", "[Autoplay] result WIN"}),
        "")
        << Tail(out);
    EXPECT_EQ(SubLevel(data, "P002"), 2);
    EXPECT_EQ(SubLevel(data, "P001"), 2) << "the first pack waits for the tutorial chapters";
}

TEST_F(AutoplayProgramTest, AnUnknownOrLockedPackIsRefusedBeforeAnyLevelAndExitsWithAFailure) {
    struct Case {
        const char* pack;
        const char* result;
        const char* line;
    };
    // A new player is at level 0; T001 asks for level 9.
    const Case cases[] = {
        {"NoSuchPack", "[Autoplay] result FAIL unknown pack",
         "[LevelEntry] No image pack NoSuchPack in the configuration"},
        {"T001", "[Autoplay] result FAIL pack locked",
         "[LevelEntry] Image pack T001 is locked for this player (rule 709: UserLevel 9, now 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        const fs::path data = dir_.path() / c.pack;
        const fs::path output = dir_.path() / (std::string(c.pack) + ".txt");
        const int status = RunGame({"--headless", "--frames", "1800", "--data-dir", data.string(),
                                    "--services", server_.BaseUrl(), "--level", c.pack, "--autoplay"},
                                   output);
        const std::string out = ReadWholeFile(output);
        EXPECT_NE(status, 0);
        EXPECT_NE(out.find(c.result), std::string::npos) << Tail(out);
        EXPECT_NE(out.find(c.line), std::string::npos);
        EXPECT_EQ(out.find("[Autoplay] level ready"), std::string::npos);
        EXPECT_EQ(SubLevel(data, c.pack), -1);
    }
}

}  // namespace
