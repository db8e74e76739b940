/*
 * Locates a program of the build, runs it as a child process, and reads files back whole.
 * RunBuiltProgram gets its path from BuiltProgram and turns an empty one into -1 before spawning
 * anything.
 */
#include "tests/support/BuiltProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace testing_support {

std::filesystem::path BuiltProgram(std::string_view relative) {
    std::filesystem::path bin;
    // A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("ZEPHRIN_BIN_DIR"); dir && *dir) {
        bin = dir;
    } else {
        std::error_code ec;
        // Drops the file name, then its folder: /b/tests/t gives /b, so app/zephrin resolves to
        // /b/app/zephrin.
        bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
    }
    std::filesystem::path program = bin / relative;
    std::error_code ec;
    return std::filesystem::exists(program, ec) ? program : std::filesystem::path();
}

int RunBuiltProgram(std::string_view relative, std::vector<std::string> args,
                    const std::filesystem::path& output) {
    const std::string program = BuiltProgram(relative).string();
    if (program.empty()) return -1;
    args.insert(args.begin(), program);
    // These pointers refer to the strings in args, so args must stay unchanged from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: actions run in order, and sharing one descriptor's offset keeps errors
    // from overwriting output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
