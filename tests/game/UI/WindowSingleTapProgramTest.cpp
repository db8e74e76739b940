// The game in a real window (under the test's display), as a player who has played the first levels finds the
// home: once the home's own popups are done, one tap on each tab and each side icon opens its tab or page,
// and the page closes again with one tap beside it (the event's full-screen page with its close button), so
// the next tap reaches the home. The taps are the window's own mouse events, each a press with no motion
// before it at a point the game has not seen yet (the hardest a mouse or a touch screen gives). The run is
// the game as players get it: no developer panel at boot.
#include "tests/support/GameProgramTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadWholeFile;

// One stop of the walk: a tap and the log line it must bring (a tab switch or a page's first view); a
// page is then closed by the tap `close` names (beside it, unless it has a close button of its own).
struct Stop {
    const char* what;
    int x, y;
    const char* expect;
    const char* close = nullptr;
    int closeX = 5, closeY = 5;
};

// The home of the 405 x 720 window after the seed: the tab bar at the bottom; the side columns stack
// their shown icons from the top (Challenge, Sign-in, Tasks, News, Puzzle, Profile on the left; Mini
// Pack, No Ads, Mystery, the daily chest and the event on the right); the settings cog in the top bar.
const std::vector<Stop> kWalk = {
    {"Gifts tab", 102, 690, "切换到GiftPanel"},
    {"Shop tab", 169, 690, "切换到ShopPanel"},
    {"Gallery tab", 235, 690, "切换到Gallery"},
    {"VIP tab", 301, 690, "切换到VIPPanel"},
    {"Roles tab", 368, 690, "切换到Roles"},
    {"Home tab", 35, 690, "切换到MainPanel"},
    {"settings cog", 379, 82, R"("page_name":"SETTING")", "beside the settings"},
    {"Challenge", 42, 150, R"("page_name":"CHALLENGESTART")", "beside the challenge"},
    {"Sign-in", 42, 235, R"("page_name":"DAO")", "beside the sign-in"},
    {"Tasks", 42, 318, R"("page_name":"TaskPanel")", "beside the tasks"},
    {"News", 42, 403, R"("page_name":"ANNouncementPopupPanel")", "beside the news"},
    {"Puzzle", 42, 487, R"("page_name":"PuzzlePanel")", "beside the puzzle"},
    {"Profile", 42, 572, R"("page_name":"UserProfilePanel")", "beside the profile"},
    {"No Ads", 362, 235, R"("page_name":"BUY_PACKAGE")", "beside the no-ads pack"},
    {"Mystery", 362, 318, R"("page_name":"BoxesShowPage")", "beside the boxes"},
    {"daily chest", 362, 403, R"("page_name":"FreeChestPanel")", "beside the chest"},
    {"Event", 362, 488, R"("page_name":"BizEventEnterPanel")", "the event's close button", 365, 84},
    {"Mini Pack", 362, 150, "切换到ShopPanel"},
    {"Home tab again", 35, 690, "切换到MainPanel"},
};

// One tap of the script, and the log line it must bring (null: a tap that closes the page before it).
struct Tap {
    std::string what;
    int x, y;
    const char* expect;
};

std::vector<Tap> Taps() {
    std::vector<Tap> taps;
    for (const Stop& stop : kWalk) {
        taps.push_back({stop.what, stop.x, stop.y, stop.expect});
        if (stop.close) taps.push_back({stop.close, stop.closeX, stop.closeY, nullptr});
    }
    return taps;
}

// Game seconds from what a tap brought (or from a closing tap) to the next tap: a page's entrance or
// exit is over by then, however slowly the frames come.
constexpr double kTapSpacing = 1.0;
// A bound of real time for the whole windowed run; it ends as soon as the last tap's line is written.
constexpr int kWindowSeconds = 180;
constexpr const char* kHomeSettled = "[HomePopupQueue] nothing more to show";

// The game in a window: skipped without a display, or failed where the GL tests must run.
class WindowProgramTest : public testing_support::GameProgramTest {
  protected:
    using GameProgramTest::GameProgramTest;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            if (std::getenv("ZEPHRIN_REQUIRE_GL")) FAIL() << "no display for the window";
            GTEST_SKIP() << "no display";
        }
        GameProgramTest::SetUp();
    }
};

class WindowSingleTap : public WindowProgramTest {
  protected:
    WindowSingleTap() : WindowProgramTest("window-single-tap") {}
};

class WindowDevTools : public WindowProgramTest {
  protected:
    WindowDevTools() : WindowProgramTest("window-dev-tools") {}
};

TEST_F(WindowSingleTap, WindowSingleTapOpensEveryTabAndSideIconOfTheHomeWithOneTap) {
    const fs::path data = dir_.path() / "data";
    // A new player's first levels from the home until the home's popups have had their turn: the
    // tutorial chapters' lessons come first (they hold the popups back), then the day's sign-in claimed,
    // the news read and the event's opening page seen, as the autoplay meets them.
    bool settled = false;
    for (int run = 1; run <= 6 && !settled; ++run) {
        const fs::path output = dir_.path() / ("seed" + std::to_string(run) + ".txt");
        ASSERT_EQ(RunGame({"--headless", "--fast", "--frames", "60000", "--data-dir", data.string(),
                           "--services", server_.BaseUrl(), "--autoplay"},
                          output),
                  0)
            << Tail(ReadWholeFile(output), 5000);
        settled = ReadWholeFile(output).find(kHomeSettled) != std::string::npos;
    }
    ASSERT_TRUE(settled) << "the home's popups never had their turn";

    // Each tap waits for what the tap before it brought, then for the page to settle, in game time.
    const std::vector<Tap> taps = Taps();
    std::vector<std::string> args = {"--data-dir",      data.string(),     "--services",
                                     server_.BaseUrl(), "--taps-after",    kHomeSettled,
                                     "--taps-in-turn",  "--seconds",       std::to_string(kWindowSeconds),
                                     "--quit-on",       taps.back().expect};
    for (size_t i = 0; i < taps.size(); ++i) {
        if (i > 0 && taps[i - 1].expect) args.insert(args.end(), {"--tap-on", taps[i - 1].expect});
        args.insert(args.end(), {"--tap", std::to_string(taps[i].x) + "," + std::to_string(taps[i].y) + "@" +
                                              std::to_string(kTapSpacing)});
    }
    const fs::path output = dir_.path() / "window.txt";
    ASSERT_EQ(RunGame(args, output), 0) << Tail(ReadWholeFile(output), 5000);
    const std::string out = ReadWholeFile(output);
    const size_t quiet = out.find(kHomeSettled);
    ASSERT_NE(quiet, std::string::npos) << "the home's popups never settled\n" << Tail(out, 5000);

    // Each tap in turn: what it opens follows it, and before the next tap.
    size_t at = quiet;
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.what);
        const std::string line =
            "[Runner] Scripted tap at " + std::to_string(tap.x) + "," + std::to_string(tap.y);
        const size_t tapped = out.find(line, at);
        ASSERT_NE(tapped, std::string::npos) << Tail(out, 5000);
        const size_t next = out.find("[Runner] Scripted tap at ", tapped + line.size());
        if (tap.expect) {
            const size_t shown = out.find(tap.expect, tapped);
            EXPECT_TRUE(shown != std::string::npos && shown < next) << "one tap is enough\n"
                                                                    << Tail(out.substr(0, next), 5000);
        }
        at = tapped + line.size();
    }
    // As players get the game: no developer panel or code pad at boot.
    EXPECT_EQ(out.find("[DebugPanel]"), std::string::npos);
}

// The developer panel comes only with the run's switch: the boot then waits on it (its code pad). The
// run ends at that line (a minute at most).
constexpr const char* kDevPanelWaits = "[DebugPanel] AwaitDebugPanelFinished start";
TEST_F(WindowDevTools, WindowDevToolsOnlyWithTheRunsSwitch) {
    const fs::path output = dir_.path() / "window.txt";
    ASSERT_EQ(RunGame({"--data-dir", (dir_.path() / "data").string(), "--services", server_.BaseUrl(),
                       "--dev-tools", "--seconds", "60", "--quit-on", kDevPanelWaits},
                      output),
              0);
    const std::string out = ReadWholeFile(output);
    if (out.find("This build has no developer tools") != std::string::npos)
        GTEST_SKIP() << "a build without them";
    EXPECT_NE(out.find(kDevPanelWaits), std::string::npos) << Tail(out, 5000);
}

}  // namespace
