// The game program itself, headless: against the local services the boot scene reaches "MainScene" and
// sends the Login action; with no services it ends in the network failure text with Retry.
#include "engine/resources/Resources.h"
#include "services/src/ServicesServer.h"
#include "tests/support/TempDir.h"

#include "tests/support/BuiltProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::filesystem::path GamePath() {
    return testing_support::BuiltProgram("app/zephrin");
}

std::string RunGame(const std::filesystem::path& program, const testing_support::TempDir& data,
                    const std::string& servicesUrl, int seconds) {
    std::filesystem::path output = data.path() / "out.txt";
    std::string command = program.string() + " --headless --seconds " + std::to_string(seconds) +
                          " --data-dir " + (data.path() / "d").string() + " --services " + servicesUrl +
                          " > " + output.string() + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0);
    std::ifstream in(output);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(BootProgramTest, AgainstTheLocalServicesTheBootReachesMainSceneAndSendsLogin) {
    std::filesystem::path program = GamePath();
    if (program.empty()) GTEST_SKIP() << "zephrin is not built";
    services::ServicesServer server(
        services::ServicesOptions{services::ServicesSettings{}, engine::Resources::ContentDir()});
    ASSERT_TRUE(server.Start(0));
    testing_support::TempDir data("boot-program");
    std::string text = RunGame(program, data, server.BaseUrl(), 5);
    server.Stop();
    EXPECT_NE(text.find("[SBootLoader] Current user ID: "), std::string::npos) << text.substr(0, 4000);
    EXPECT_NE(text.find("[MainScene] scene ready"), std::string::npos) << text.substr(0, 4000);
    EXPECT_NE(text.find("[Loading] User action Login recorded"), std::string::npos);
    EXPECT_EQ(text.find("[Loading] Config load error"), std::string::npos);
    // The shipped configuration has no business-event entry: the home's poll ends instead of running on.
    EXPECT_NE(text.find("[Home] No business-event entry in the configuration; the poll stops"),
              std::string::npos);
}

TEST(BootProgramTest, WithoutServicesTheBootShowsTheNetworkFailureAndReportsIt) {
    std::filesystem::path program = GamePath();
    if (program.empty()) GTEST_SKIP() << "zephrin is not built";
    testing_support::TempDir data("boot-program-down");
    // Port 9 (discard) has no listener here: every request is refused at once.
    std::string text = RunGame(program, data, "http://127.0.0.1:9", 5);
    EXPECT_NE(text.find("[Loading] Config load error (Network): "), std::string::npos)
        << text.substr(0, 4000);
    EXPECT_EQ(text.find("[MainScene] scene ready"), std::string::npos);
    std::ifstream report(data.path() / "d" / "error_reports.log");
    std::string line;
    ASSERT_TRUE(std::getline(report, line));
    EXPECT_NE(line.find("N=false"), std::string::npos) << line;
    EXPECT_NE(line.find("ConfigLoadException"), std::string::npos) << line;
}

}  // namespace
