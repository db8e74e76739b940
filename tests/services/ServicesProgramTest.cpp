// The zephrin-services program as ./dev run starts it: it prints its address, answers there (the
// analytics collector into the folder of --analytics, the fault mode of --media-faults) and ends
// cleanly on SIGTERM.
#include "tests/support/TempDir.h"

#include "tests/support/BuiltProgram.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built program as a child process and judges it from outside: by its standard output,
// its HTTP answers and its exit status. The first test depends on its order: create the pipe,
// spawn, read the port from the printed address, send the requests, then signal and reap the
// child. The second passes bad command lines through the shell and expects exit status 2 for each.
// Both skip when the program has not been built. environ hands this process's environment on to
// the spawned child.
extern char** environ;

namespace {

std::filesystem::path ProgramPath() {
    return testing_support::BuiltProgram("services/zephrin-services");
}

TEST(ServicesProgramTest, PrintsItsAddressServesThereAndStopsOnSigterm) {
    std::filesystem::path program = ProgramPath();
    if (program.empty()) GTEST_SKIP() << "zephrin-services is not built";

    testing_support::TempDir content("services-program");
    content.WriteFile("Json/GameLevel/0.json", R"({"levels":[]})");
    // No 7.json is written to the content folder, so the 503 expected below can only come from
    // this table; version 4, equally absent but not in the table, gives the plain 404.
    const std::string faultsArg =
        content
            .WriteFile(
                "faults.json",
                R"({"Faults": [{"Path": "/Json/GameLevel/7.json", "Fault": "status", "Status": 503}]})")
            .string();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child gets the write end as its standard output; the read end belongs to the parent
    // alone.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string contentArg = content.str();
    const std::string analyticsArg = (content.path() / "collected").string();
    // posix_spawn needs a null-terminated array of pointers, so the strings behind c_str() are
    // named variables that outlive the call. Port 0 lets the system choose a free port, which is
    // why the address has to be read back from the output.
    const char* argv[] = {program.c_str(),
                          "--port",
                          "0",
                          "--content",
                          contentArg.c_str(),
                          "--analytics",
                          analyticsArg.c_str(),
                          "--media-faults",
                          faultsArg.c_str(),
                          nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or fgets would never see the end of the stream if
    // the child exited without printing an address.
    close(out[1]);

    // Read until the address line (the read blocks; the program writes it once it listens).
    FILE* stream = fdopen(out[0], "r");
    std::string line;
    std::smatch match;
    const std::regex address("listening on http://127\\.0\\.0\\.1:([0-9]+)");
    char buffer[1024];
    // match refers into line, so line must not change between the successful search and the
    // reading of match[1]; the break ensures that. A failed search leaves match empty, which the
    // assertion after the loop relies on.
    while (std::fgets(buffer, sizeof buffer, stream)) {
        line = buffer;
        if (std::regex_search(line, match, address)) break;
    }
    ASSERT_FALSE(match.empty()) << "no address line; last line: " << line;
    int port = std::stoi(match[1]);

    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/Json/GameLevel/1.json");  // the version the shipped settings announce
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"levels":[]})");
    auto unknown = client.Get("/Json/GameLevel/4.json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // --media-faults: the table's fault in place of the route's answer.
    auto faulty = client.Get("/Json/GameLevel/7.json");
    ASSERT_TRUE(faulty);
    EXPECT_EQ(faulty->status, 503);
    // The analytics collector keeps what it takes in the folder of --analytics.
    auto posted =
        client.Post("/analytics/events", R"({"stream":"events","device":"d","events":[{"name":"LogInfo"}]})",
                    "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_NE(content.ReadFile("collected/events.jsonl").find("\"LogInfo\""), std::string::npos);

    kill(pid, SIGTERM);
    int status = 0;
    // WIFEXITED holds only if the program ended by itself. Death by the signal's default action
    // would make it false, so this shows that SIGTERM was handled.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Closes the pipe's read end too, since the stream took it over from fdopen. It stays open
    // until the child has ended, because a write to a pipe without a reader would raise SIGPIPE
    // there.
    std::fclose(stream);
}

TEST(ServicesProgramTest, RefusesUnknownOptions) {
    std::filesystem::path program = ProgramPath();
    if (program.empty()) GTEST_SKIP() << "zephrin-services is not built";
    testing_support::TempDir folder("services-flags");
    const std::string broken = folder.WriteFile("broken.json", R"({"Faults": [{"Path": "/a"}]})").string();
    // Covers an unknown option, options without their value, a port above 65535, a port that is no
    // number, a fault table that does not exist, and one whose entry names a path but no fault.
    for (std::string flags :
         {std::string("--bogus"), std::string("--port"), std::string("--port 70000"),
          std::string("--port abc"), std::string("--media-faults"),
          "--media-faults " + folder.str() + "/missing.json", "--media-faults " + broken}) {
        std::string command = program.string() + " " + flags + " >/dev/null 2>&1";
        // std::system returns a wait status, not the exit code, so it has to be unpacked with the
        // same macros as after waitpid.
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << flags;
        EXPECT_EQ(WEXITSTATUS(status), 2) << flags;
    }
}

}  // namespace
