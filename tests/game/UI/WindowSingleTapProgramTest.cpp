// The game in a real window (under the test's display), as a player who has played the first levels finds the
// home: once the home's own popups are done, one tap on each tab and each side icon opens its tab or page,
// and the page closes again with one tap beside it (the event's full-screen page with its close button), so
// the next tap reaches the home. The taps are the window's own mouse events, each a press with no motion
// before it at a point the game has not seen yet (the hardest a mouse or a touch screen gives). The run is
// the game as players get it: no developer panel at boot.
#include "services/src/ServicesServer.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/ServicesWithMedia.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadWholeFile;

int RunGame(std::vector<std::string> args, const fs::path& output) {
    return testing_support::RunBuiltProgram("app/zephrin", std::move(args), output);
}

std::string Tail(const std::string& out, size_t size = 5000) {
    return out.substr(out.size() > size ? out.size() - size : 0);
}

// One tap of the script, and the log line it must bring (a tab switch or a page's first view).
struct Tap {
    const char* what;
    int x, y;
    const char* expect;  // null: a tap that closes the page before it
};

// The home of the 405 x 720 window after the seed: the tab bar at the bottom; the side columns stack
// their shown icons from the top (Challenge, Sign-in, Tasks, News, Puzzle, Profile on the left; Mini
// Pack, No Ads, Mystery, the daily chest and the event on the right); the settings cog in the top bar.
const std::vector<Tap> kScript = {
    {"Gifts tab", 102, 690, "切换到GiftPanel"},
    {"Shop tab", 169, 690, "切换到ShopPanel"},
    {"Gallery tab", 235, 690, "切换到Gallery"},
    {"VIP tab", 301, 690, "切换到VIPPanel"},
    {"Roles tab", 368, 690, "切换到Roles"},
    {"Home tab", 35, 690, "切换到MainPanel"},
    {"settings cog", 379, 82, R"("page_name":"SETTING")"},
    {"beside the settings", 5, 5, nullptr},
    {"Challenge", 42, 150, R"("page_name":"CHALLENGESTART")"},
    {"beside the challenge", 5, 5, nullptr},
    {"Sign-in", 42, 235, R"("page_name":"DAO")"},
    {"beside the sign-in", 5, 5, nullptr},
    {"Tasks", 42, 318, R"("page_name":"TaskPanel")"},
    {"beside the tasks", 5, 5, nullptr},
    {"News", 42, 403, R"("page_name":"ANNouncementPopupPanel")"},
    {"beside the news", 5, 5, nullptr},
    {"Puzzle", 42, 487, R"("page_name":"PuzzlePanel")"},
    {"beside the puzzle", 5, 5, nullptr},
    {"Profile", 42, 572, R"("page_name":"UserProfilePanel")"},
    {"beside the profile", 5, 5, nullptr},
    {"No Ads", 362, 235, R"("page_name":"BUY_PACKAGE")"},
    {"beside the no-ads pack", 5, 5, nullptr},
    {"Mystery", 362, 318, R"("page_name":"BoxesShowPage")"},
    {"beside the boxes", 5, 5, nullptr},
    {"daily chest", 362, 403, R"("page_name":"FreeChestPanel")"},
    {"beside the chest", 5, 5, nullptr},
    {"Event", 362, 488, R"("page_name":"BizEventEnterPanel")"},
    {"the event's close button", 365, 84, nullptr},
    {"Mini Pack", 362, 150, "切换到ShopPanel"},
    {"Home tab again", 35, 690, "切换到MainPanel"},
};

constexpr double kTapSpacing = 1.0;  // seconds between two taps: the page's entrance is over by then

// A window is needed: without a display the test is skipped, or fails where the GL tests must run.
#define ZEPHRIN_WINDOW_OR_SKIP()                                                                          \
    do {                                                                                                  \
        if (testing_support::BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built"; \
        if (!std::getenv("DISPLAY")) {                                                                    \
            if (std::getenv("ZEPHRIN_REQUIRE_GL")) FAIL() << "no display for the window";                 \
            GTEST_SKIP() << "no display";                                                                 \
        }                                                                                                 \
    } while (false)

TEST(WindowSingleTap, WindowSingleTapOpensEveryTabAndSideIconOfTheHomeWithOneTap) {
    ZEPHRIN_WINDOW_OR_SKIP();
    services::ServicesServer server(testing_support::ServicesWithMedia());
    ASSERT_TRUE(server.Start(0));
    testing_support::TempDir dir("window-single-tap");
    const fs::path data = dir.path() / "data";
    // A new player's first levels from the home until the home's popups have had their turn: the
    // tutorial chapters' lessons come first (they hold the popups back), then the day's sign-in claimed,
    // the news read and the event's opening page seen, as the autoplay meets them.
    bool settled = false;
    for (int run = 1; run <= 6 && !settled; ++run) {
        const fs::path output = dir.path() / ("seed" + std::to_string(run) + ".txt");
        ASSERT_EQ(RunGame({"--headless", "--fast", "--frames", "60000", "--data-dir", data.string(),
                           "--services", server.BaseUrl(), "--autoplay"},
                          output),
                  0)
            << Tail(ReadWholeFile(output));
        settled = ReadWholeFile(output).find("[HomePopupQueue] nothing more to show") != std::string::npos;
    }
    ASSERT_TRUE(settled) << "the home's popups never had their turn";

    std::vector<std::string> args = {
        "--data-dir",   data.string(),
        "--services",   server.BaseUrl(),
        "--taps-after", "[HomePopupQueue] nothing more to show",
        "--seconds",    std::to_string(18 + kTapSpacing * static_cast<double>(kScript.size()))};
    for (size_t i = 0; i < kScript.size(); ++i)
        args.insert(args.end(),
                    {"--tap", std::to_string(kScript[i].x) + "," + std::to_string(kScript[i].y) + "@" +
                                  std::to_string(1.0 + kTapSpacing * static_cast<double>(i))});
    const fs::path output = dir.path() / "window.txt";
    ASSERT_EQ(RunGame(args, output), 0) << Tail(ReadWholeFile(output));
    const std::string out = ReadWholeFile(output);
    const size_t quiet = out.find("[HomePopupQueue] nothing more to show");
    ASSERT_NE(quiet, std::string::npos) << "the home's popups never settled\n" << Tail(out);

    // Each tap in turn: what it opens follows it, and before the next tap.
    size_t at = quiet;
    for (const Tap& tap : kScript) {
        SCOPED_TRACE(tap.what);
        const std::string line =
            "[Runner] Scripted tap at " + std::to_string(tap.x) + "," + std::to_string(tap.y);
        const size_t tapped = out.find(line, at);
        ASSERT_NE(tapped, std::string::npos) << Tail(out);
        const size_t next = out.find("[Runner] Scripted tap at ", tapped + line.size());
        if (tap.expect) {
            const size_t shown = out.find(tap.expect, tapped);
            EXPECT_TRUE(shown != std::string::npos && shown < next) << "one tap is enough\n"
                                                                    << Tail(out.substr(0, next));
        }
        at = tapped + line.size();
    }
    // As players get the game: no developer panel or code pad at boot.
    EXPECT_EQ(out.find("[DebugPanel]"), std::string::npos);
}

// The developer panel comes only with the run's switch: the boot then waits on it (its code pad).
TEST(WindowDevTools, WindowDevToolsOnlyWithTheRunsSwitch) {
    ZEPHRIN_WINDOW_OR_SKIP();
    services::ServicesServer server(testing_support::ServicesWithMedia());
    ASSERT_TRUE(server.Start(0));
    testing_support::TempDir dir("window-dev-tools");
    const fs::path output = dir.path() / "window.txt";
    ASSERT_EQ(RunGame({"--data-dir", (dir.path() / "data").string(), "--services", server.BaseUrl(),
                       "--dev-tools", "--seconds", "6"},
                      output),
              0);
    const std::string out = ReadWholeFile(output);
    if (out.find("This build has no developer tools") != std::string::npos)
        GTEST_SKIP() << "a build without them";
    EXPECT_NE(out.find("[DebugPanel] AwaitDebugPanelFinished start"), std::string::npos) << Tail(out);
}

}  // namespace
