// Selecting a pack for its level, over the small image-pack catalogue: a pack the player may play is
// focused as the home does (its record added) and made current; an unknown pack or one locked for the
// player is refused with one line and leaves the current pack as it was, since a level without the
// pack's record can never be won; so is a pack with every chapter played.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Level/Director/LevelEntry.h"

namespace game {
namespace {

using testing_image_packs::ImagePackTest;
using Selection = LevelEntry::Selection;

TEST_F(ImagePackTest, TheLevelEntrySelectsAPackOnlyWithItsRecordAndRefusesTheOthers) {
    Boot();
    ASSERT_EQ(LevelEntry::Select("M1"), Selection::Selected);
    struct Case {
        const char* pack;
        Selection selection;
        const char* line;
    };
    const Case refused[] = {
        {"XX", Selection::Unknown, "[LevelEntry] No image pack XX in the configuration"},
        {"B2", Selection::Locked, "[LevelEntry] Image pack B2 is locked for this player (rule 201: Manual"},
        {"B4", Selection::Locked, "[LevelEntry] Image pack B4 is locked for this player (rule 201: Manual"},
        // Player level 1 is not known before the configuration is ready.
        {"B5", Selection::Locked, "[LevelEntry] Image pack B5 is locked for this player (rule 701"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.pack);
        EXPECT_EQ(LevelEntry::Select(c.pack), c.selection);
        EXPECT_FALSE(LevelEntry::SelectPack(c.pack));
        EXPECT_EQ(log_->Count(c.line, engine::LogLevel::Error), 2);
        EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig(c.pack));
        EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "M1");
    }

    // A pack whose every chapter is played has nothing left to win: refused as the home's start button does.
    Stand("B1", 3, 0);
    EXPECT_EQ(LevelEntry::Select("B1"), Selection::Complete);
    EXPECT_EQ(log_->Count("[LevelEntry] Image pack B1 is complete: no chapter left to play",
                          engine::LogLevel::Error),
              1);
    EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "M1");

    // Once its rule holds, the pack without a record is added on selection and becomes current.
    AppConfig::Manager().MarkReadyForTesting();
    LocalUserLevelManager::Instance().GrowExp(100);  // from level 0 to 1
    ASSERT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("B5"));
    EXPECT_EQ(LevelEntry::Select("B5"), Selection::Selected);
    EXPECT_TRUE(ImagePackGameController::GetUserImagePackGameConfig("B5"));
    EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "B5");
}

}  // namespace
}  // namespace game
