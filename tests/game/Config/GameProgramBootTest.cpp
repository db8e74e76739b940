// The game program itself, headless, against the local services: it completes the configuration
// sequence, leaves the configuration caches with their versions in its preferences and saves the gifts
// a new player starts with.
#include "engine/storage/Preferences.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesServer.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"

#include "tests/support/BuiltProgram.h"
#include "tests/support/ServicesWithMedia.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::filesystem::path GamePath() {
    return testing_support::BuiltProgram("app/zephrin");
}

TEST(GameProgramBootTest, TheHeadlessGameCompletesTheConfigurationAgainstTheLocalServices) {
    std::filesystem::path program = GamePath();
    if (program.empty()) GTEST_SKIP() << "zephrin is not built";
    services::ServicesServer server(testing_support::ServicesWithMedia());
    ASSERT_TRUE(server.Start(0));
    testing_support::TempDir data("game-boot");
    std::filesystem::path output = data.path() / "out.txt";
    std::string command = program.string() + " --headless --seconds 6 --data-dir " +
                          (data.path() / "d").string() + " --services " + server.BaseUrl() + " > " +
                          output.string() + " 2>&1";
    int status = std::system(command.c_str());
    server.Stop();
    EXPECT_EQ(status, 0);
    std::ifstream in(output);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[ConfigurationManager] Configuration initialization completed successfully"),
              std::string::npos)
        << text.substr(0, 4000);
    // The built-in files, served as the remote copies, read whole: no entry is left out.
    const std::size_t leftOut = text.find("[Json]");
    EXPECT_EQ(leftOut, std::string::npos) << text.substr(leftOut == std::string::npos ? 0 : leftOut, 400);

    engine::Preferences prefs(data.path() / "d" / "preferences.db");
    EXPECT_TRUE(prefs.HasKey("cfg_V3_Json_GameLevel_0"));
    EXPECT_EQ(prefs.GetString("cfg_V3_Json_GameLevel_0_ver"),
              services::MetaFile::VersionOf(server.settings().Meta, "GameLevel", false));
    EXPECT_EQ(prefs.GetInt("cfg_utype", -1), 0);

    // A first boot grants the gifts whose rules hold at player level 0, with the Gifts tab's badge.
    std::ifstream giftsFile(data.path() / "d" / "persistent" / "LocalUserElementData");
    const auto gifts = nlohmann::json::parse(giftsFile, nullptr, false);
    ASSERT_TRUE(gifts.is_array()) << "no gift list saved";
    std::vector<int> owned;
    for (const auto& gift : gifts) {
        owned.push_back(gift.value("Id", 0));
        EXPECT_EQ(gift.value("Level", 0), 1);
    }
    EXPECT_EQ(owned, (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(prefs.GetInt("GiftPanel", 0), 3);
}

}  // namespace
