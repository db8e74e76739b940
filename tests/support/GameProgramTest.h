// Tests of the game program run as a process against in-process local services with the build's
// sample media: the services started for each test, a temporary folder for its data and outputs, the
// game run to its end with its output written to a file, and the saved records read back. Skipped
// where zephrin is not built. Header only: the test programs that use it link the services.
#pragma once

#include "services/src/ServicesServer.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/ServicesWithMedia.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class GameProgramTest : public ::testing::Test {
  protected:
    // `folder` names the test's temporary folder.
    explicit GameProgramTest(std::string_view folder) : dir_(folder) {}

    void SetUp() override {
        if (BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built";
        ASSERT_TRUE(server_.Start(0));
    }

    // Runs the game to its end; answers its exit status, its output in `output`.
    static int RunGame(std::vector<std::string> args, const std::filesystem::path& output) {
        return RunBuiltProgram("app/zephrin", std::move(args), output);
    }

    // The end of a program's output, for a failure's message.
    static std::string Tail(const std::string& out, size_t size = 4000) {
        return out.substr(out.size() > size ? out.size() - size : 0);
    }

    // The coins saved in a data folder; -1 without a record.
    static int Coins(const std::filesystem::path& dataDir) {
        auto records = nlohmann::json::parse(
            ReadWholeFile(dataDir / "persistent" / "LocalUserAssetsCurrencyDatas"), nullptr, false);
        if (records.is_array())
            for (const auto& r : records)
                if (r.value("currencyType", -1) == 0) return r.value("currencyCount", -1);
        return -1;
    }

    services::ServicesServer server_{ServicesWithMedia()};
    TempDir dir_;
};

}  // namespace testing_support
