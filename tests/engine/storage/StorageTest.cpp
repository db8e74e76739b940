// The process-wide stores follow the runtime's data folder.
#include "engine/core/Application.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class StorageTest : public testing_support::RuntimeTest {};

TEST_F(StorageTest, StoresLiveBesideAndInsideThePersistentFolder) {
    engine::Storage::Prefs().SetString("k", "v");
    // Saved explicitly before the checks, because the test looks for the file on disk and not for
    // the value in memory.
    engine::Storage::Prefs().Save();
    engine::Storage::SaveGames().WriteText("UserData", "{}");
    namespace fs = std::filesystem;
    // The two stores split here: preferences sit in the data root, save games one level apart in
    // the persistent data path.
    EXPECT_TRUE(fs::exists(fs::path(engine::Application::dataRoot()) / "preferences.db"));
    EXPECT_TRUE(fs::exists(fs::path(engine::Application::persistentDataPath()) / "UserData"));
    EXPECT_FALSE(fs::exists(fs::path(engine::Application::persistentDataPath()) / "preferences.db"));
}

TEST_F(StorageTest, ANewDataFolderGetsFreshStores) {
    // Left unsaved on purpose of the check: the key exists only in the stores of the first data
    // folder.
    engine::Storage::Prefs().SetInt("count", 3);
    testing_support::TempDir other("storage-other");
    engine::RuntimeOptions options;
    options.dataDir = other.str();
    engine::Runtime::Initialize(options);
    EXPECT_FALSE(engine::Storage::Prefs().HasKey("count"));
    // Runs before `other` leaves scope, so the stores opened on that folder are closed first.
    engine::Storage::Close();
}

}  // namespace
