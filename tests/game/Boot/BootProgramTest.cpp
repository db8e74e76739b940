// The game program itself, headless: against the local services the boot scene reaches "MainScene" and
// sends the Login action; with no services it ends in the network failure text with Retry.
#include "engine/resources/Resources.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesServer.h"
#include "tests/support/TempDir.h"

#include "tests/support/BuiltProgram.h"
#include "tests/support/ServicesWithMedia.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

namespace {

// The path is empty when the program has not been built, and each test here skips in that case
// rather than fails.
std::filesystem::path GamePath() {
    return testing_support::BuiltProgram("app/zephrin");
}

// The output of one headless run; `exitCode` gets the program's exit status.
std::string RunGame(const std::filesystem::path& program, const testing_support::TempDir& data,
                    const std::string& servicesUrl, int seconds, int& exitCode,
                    const std::string& extra = "") {
    // The captured output sits beside the program's own data folder "d", so it does not mix with
    // the files that the program writes.
    std::filesystem::path output = data.path() / "out.txt";
    std::string command = program.string() + " --headless --seconds " + std::to_string(seconds) + extra +
                          " --data-dir " + (data.path() / "d").string() + " --services " + servicesUrl +
                          " > " + output.string() + " 2>&1";
    // The call blocks until the program ends, so the output file is complete when it is read
    // below.
    int status = std::system(command.c_str());
    // A program ended by a signal has no exit status and gives -1, which matches neither the 0 nor
    // the 1 that the tests expect.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(BootProgramTest, AgainstTheLocalServicesTheBootReachesMainSceneAndSendsLogin) {
    std::filesystem::path program = GamePath();
    if (program.empty()) GTEST_SKIP() << "zephrin is not built";
    services::ServicesServer server(
        testing_support::ServicesWithMedia());
    // Port 0 lets the system choose a free port, so BaseUrl is only meaningful after Start has
    // succeeded.
    ASSERT_TRUE(server.Start(0));
    testing_support::TempDir data("boot-program");
    int exitCode = -1;
    std::string text = RunGame(program, data, server.BaseUrl(), 8, exitCode);
    // The server has to stay up for the whole run; RunGame returns only after the program has
    // ended.
    server.Stop();
    EXPECT_EQ(exitCode, 0);
    // The exit status alone does not show how far the boot came, so the log lines of its stages
    // are checked too.
    EXPECT_EQ(text.find("zephrin: the boot failed"), std::string::npos);
    EXPECT_NE(text.find("[SBootLoader] Current user ID: "), std::string::npos) << text.substr(0, 4000);
    EXPECT_NE(text.find("[MainScene] scene ready"), std::string::npos) << text.substr(0, 4000);
    EXPECT_NE(text.find("[Loading] User action Login recorded"), std::string::npos);
    EXPECT_EQ(text.find("[Loading] Config load error"), std::string::npos);
    // The gift catalogue was made before the content update and loaded its records when it succeeded;
    // the previews read the gift list once the configuration was there.
    EXPECT_NE(text.find("✅ 共加载 8 个礼物配置"), std::string::npos) << text.substr(0, 4000);
    EXPECT_NE(text.find("Element ID: 1001, Status: 1"), std::string::npos);

    // The notifier made at boot recorded the Login (after its Register), and the online-time loop its
    // first tick, in the player's action log.
    std::ifstream saved(data.path() / "d" / "persistent" / "LocalUserActionsDatas");
    // Checked before parsing, because the parser throws on an empty stream and would hide the
    // plain reason.
    ASSERT_TRUE(saved) << "no action log";
    const nlohmann::json log = nlohmann::json::parse(saved);
    std::vector<int> kinds;
    int online = 0;
    // The kinds are kept in file order so that their sequence can be compared below; the counts of
    // kind 3 are added up separately.
    for (const auto& record : log) {
        kinds.push_back(record.at("type").get<int>());
        if (record.at("type") == 3) online += record.at("Count").get<int>();
    }
    // Two records are the least that can hold both the Register and the Login.
    ASSERT_GE(kinds.size(), 2u) << log.dump();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 2), 1) << "one Register";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 0), 1) << "one Login";
    // Compares positions in the file: the first record of kind 2 has to come before the first of
    // kind 0.
    EXPECT_LT(std::find(kinds.begin(), kinds.end(), 2), std::find(kinds.begin(), kinds.end(), 0));
    // The sum is exact, so a second tick recorded during the run would fail here as well.
    EXPECT_EQ(online, 30) << log.dump();
    // The business event's records, pictures and dialogues arrived after the content update.
    EXPECT_NE(text.find("[DialogueAddressableManager] 7 日活动资源就绪，共 4 个对话配置。"),
              std::string::npos)
        << text.substr(0, 6000);
    EXPECT_NE(text.find("[BizEventEnterAddressableManager] ✅ 共加载 1 个活动入口配置"), std::string::npos);
    EXPECT_NE(text.find("[BizEventControllerAddressableManager] ✅ 共加载 4 个活动配置"), std::string::npos);
    // This line would mean that the home had looked for the event before its configuration was
    // there.
    EXPECT_EQ(text.find("[Home] No business-event entry in the configuration; the poll stops"),
              std::string::npos);
}

TEST(BootProgramTest, WithALevelTheBootEntersTheLevelSceneInPlaceOfTheHome) {
    std::filesystem::path program = GamePath();
    if (program.empty()) GTEST_SKIP() << "zephrin is not built";
    services::ServicesServer server(
        testing_support::ServicesWithMedia());
    ASSERT_TRUE(server.Start(0));
    testing_support::TempDir data("boot-program-level");
    int exitCode = -1;
    // The extra argument begins with a space because RunGame appends it directly to the number of
    // seconds.
    std::string text = RunGame(program, data, server.BaseUrl(), 8, exitCode, " --level Guide");
    server.Stop();
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(text.find("[GameScene] scene ready"), std::string::npos) << text.substr(0, 4000);
    EXPECT_NE(text.find("[GameManager] Initial startup ready. totalMs="), std::string::npos)
        << text.substr(0, 6000);
    EXPECT_NE(text.find("models=18, yieldedFrames="), std::string::npos);
    // The level takes the place of the home, so the home scene must not have opened even briefly
    // before it.
    EXPECT_EQ(text.find("[MainScene] scene ready"), std::string::npos);
    EXPECT_EQ(text.find("Initial startup failed"), std::string::npos);
}

TEST(BootProgramTest, WithoutServicesTheBootFailsWithTheNetworkTextAndANonZeroStatus) {
    std::filesystem::path program = GamePath();
    if (program.empty()) GTEST_SKIP() << "zephrin is not built";
    testing_support::TempDir data("boot-program-down");
    // Port 9 (discard) has no listener here: every request is refused at once. The run ends as soon as
    // the failure screen shows, long before the 30 seconds.
    int exitCode = -1;
    // A steady clock is used so that a change of the system time during the run cannot distort the
    // measurement.
    auto started = std::chrono::steady_clock::now();
    std::string text = RunGame(program, data, "http://127.0.0.1:9", 30, exitCode);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // The status must be exactly 1, the program's own report of a failed boot; a crash would give
    // -1 from RunGame.
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(
        text.find("zephrin: the boot failed: Network unavailable. Please check your Wi-Fi or mobile data, "
                  "then tap Retry."),
        std::string::npos)
        << text.substr(0, 4000);
    EXPECT_NE(text.find("[Loading] Config load error (Network): "), std::string::npos)
        << text.substr(0, 4000);
    EXPECT_EQ(text.find("[MainScene] scene ready"), std::string::npos);
    std::ifstream report(data.path() / "d" / "error_reports.log");
    std::string line;
    // Fails for a missing file as well as an empty one, and leaves the first report in line for
    // the checks below.
    ASSERT_TRUE(std::getline(report, line));
    EXPECT_NE(line.find("N=false"), std::string::npos) << line;
    EXPECT_NE(line.find("ConfigLoadException"), std::string::npos) << line;
}

TEST(BootProgramTest, AHostileMetaAnswerLeavesOneLogLinePerEntry) {
    std::filesystem::path program = GamePath();
    if (program.empty()) GTEST_SKIP() << "zephrin is not built";
    // The real services still supply the content; the second server only answers the configuration
    // request and the meta file.
    services::ServicesServer real(
        testing_support::ServicesWithMedia());
    ASSERT_TRUE(real.Start(0));
    // A peer that answers the configuration and the meta file itself, with a control-laden URL.
    httplib::Server hostile;
    // The port is bound before the thread starts, because the address has to be known when the
    // answers are put together.
    int port = hostile.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // The text holds a line break followed by what looks like a complete log entry, then terminal
    // sequences that clear the screen and set the window title, ended by a bell character.
    const std::string forged = "\n2026-01-01 00:00:00.000 ERROR [Zephrin] forged line\x1b[2J\x1b]0;title\x07";
    hostile.Post("/", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            nlohmann::json{
                {"Product", {{"Domain", base}, {"AccessKey", "k"}, {"MetaUrl", base + "/meta0.json"}}}}
                .dump(),
            "application/json");
    });
    hostile.Get("/meta0.json", [&](const httplib::Request&, httplib::Response& res) {
        // The meta file is otherwise a valid one that points to the real services, so the changed
        // level URL is the only unusual value the boot meets.
        nlohmann::json meta = services::MetaFile::Build(services::ServicesSettings{}, real.BaseUrl(), false);
        meta["levelUrl"] = real.BaseUrl() + "/Json/GameLevel/9.json" + forged;
        res.set_content(meta.dump(), "application/json");
    });
    // Listening blocks until stop is called, so it needs a thread of its own while the program
    // runs here.
    std::thread serving([&] { hostile.listen_after_bind(); });
    testing_support::TempDir data("boot-program-hostile");
    int exitCode = -1;
    std::string text = RunGame(program, data, base, 20, exitCode);
    // The handlers use local variables by reference, so the thread is stopped and joined before
    // any of those go away. The real server stops last because the meta handler asks it for its
    // address.
    hostile.stop();
    serving.join();
    real.Stop();

    std::ifstream in(data.path() / "d" / "zephrin.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The raw control bytes must be gone, and the line break must not have opened a new line in
    // the log.
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(log.find('\x07'), std::string::npos);
    EXPECT_EQ(log.find("\n2026-01-01 00:00:00.000 ERROR [Zephrin] forged"), std::string::npos);
    // The text is kept, not dropped: the line break appears as a backslash and n, and the escape
    // byte as \x1b in plain characters.
    EXPECT_NE(log.find("9.json\\n2026-01-01 00:00:00.000 ERROR [Zephrin] forged line\\x1b[2J"),
              std::string::npos)
        << log.substr(0, 6000);
    // An entry is a date, a time with milliseconds, one of four levels and the message; a message
    // that ran over several lines would leave a line that does not match.
    std::regex entry(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (DEBUG|INFO|WARN|ERROR) .*)");
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(std::regex_match(line, entry)) << "a line that is no entry: " << line;
    // Without a lower bound, an empty log would pass the loop above without a single check.
    EXPECT_GT(count, 10);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "nor on the console";
}

}  // namespace
