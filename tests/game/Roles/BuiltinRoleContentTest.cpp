// The game's own role content: every configured role has its record, every picture, video and music
// key and every unlock rule of the records resolves, their texts are in both locale tables, every set
// for sale costs something, and the loaded records give a new player exactly the free items once.
#include "game/Core/PlayerGameDataManager.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/Roles/PhotoStorePricing.h"

#include "engine/content/ContentCatalog.h"
#include "engine/json/Json.h"
#include "engine/meta/EnumNames.h"
#include "engine/resources/Resources.h"
#include "tests/game/Roles/RoleContentFixture.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include <nlohmann/json.hpp>

#include <set>

namespace game {
namespace {

using testing_roles::RoleContentTest;

// Holds the shipped role records to the configuration, the content index and the locale tables,
// then counts what a new player is given. SetUp starts the content system with a cache folder
// inside the test's own data directory, installs the role loaders and loads the three built-in
// configurations. That comes before LoadCatalogue, because the tests read rules, role lists and
// granted items through the controllers. The first test walks the loaded records and gathers the
// unlock kinds and clips it meets for two totals at the end. The second goes through the same
// loads again on a rebuilt catalogue and repeats its counts.
class BuiltinRoleContentTest : public RoleContentTest {
  protected:
    void SetUp() override {
        RoleContentTest::SetUp();
        // This follows the base SetUp, so an override directory set there no longer applies when
        // the records, tables and pictures are looked up.
        engine::Resources::SetOverrideDir(std::nullopt);
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("content-cache");
        engine::ContentSystem::Initialize(settings);
        ContentLoaders::RegisterDefaults();
        RoleContent::Install();
        // The built-in configuration files, as the boot loads them.
        LoadBuiltin(AppConfig::Data().GameCommonConfig);
        LoadBuiltin(AppConfig::Data().ChapterPackagesConfig);
        LoadBuiltin(AppConfig::Data().ImagePackGameConfig);
        testing_support::BootChapterPackages();
    }
    // Pumps the runtime until the load ends, because the task needs the main loop to advance. On a
    // timeout ASSERT_TRUE leaves this helper before Result is asked of an unfinished task. It
    // returns from the helper alone, so the caller goes on to its next line; in SetUp the fatal
    // failure then keeps gtest from running the test body.
    template <class Loader>
    void LoadBuiltin(Loader& loader) {
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    // A missing table is recorded as a failure and replaced by an empty object, so the key checks
    // that follow still run and report instead of dereferencing nothing.
    static nlohmann::json Table(const char* code) {
        auto text = engine::Resources::LoadText(std::string("Locales/") + code);
        EXPECT_TRUE(text.has_value()) << code;
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }
    // Checks a key in three steps: the index has an entry, the entry is of the wanted kind, and
    // its location leads to a real resource. The null check must be an ASSERT, as the next lines
    // read the entry; it ends this helper and lets the test go on to the next key.
    static void ExpectKind(const std::string& key, engine::ContentKind kind) {
        const engine::ContentEntry* entry = engine::ContentSystem::FindEntry(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->kind, kind) << key;
        EXPECT_TRUE(engine::Resources::Resolve(entry->location).has_value()) << key;
    }
};

TEST_F(BuiltinRoleContentTest, EveryConfiguredRoleHasARecordWhoseKeysRulesAndTextsResolve) {
    RoleAddressableManager* catalogue = LoadCatalogue();
    ASSERT_TRUE(catalogue->IsLoaded());
    // The loader must report 7 role configurations loaded and log no "role not found" line, so a
    // record that was passed over shows here before the sets are compared.
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] ✅ 共加载 7 个角色配置"));
    EXPECT_FALSE(log_->Contains("未找到角色"));

    const nlohmann::json en = Table("en");
    const nlohmann::json zh = Table("zh-Hans");
    auto expectText = [&](const std::string& key) {
        EXPECT_TRUE(en.contains(key)) << "en: " << key;
        EXPECT_TRUE(zh.contains(key)) << "zh-Hans: " << key;
    };
    // This text key is named by none of the records walked below, so it is asked for by hand.
    expectText("SpendDiamond");

    std::set<std::string> configured;
    for (const RoleOrThemeModel& role : ImagePackGameController::GetAllRoleOrTheme())
        configured.insert(role.Id.value_or(""));
    // A set drops repeated ids, so a size of 7 means seven different ones. Comparing it with the
    // loaded set then fails on a missing role as well as on an extra one, whatever their order.
    ASSERT_EQ(configured.size(), 7u);
    std::set<std::string> loaded;
    std::set<UnlockType> kinds;
    int videos = 0;
    for (const auto& role : catalogue->GetAllRoleSO()) loaded.insert(role->RoleId);
    EXPECT_EQ(loaded, configured);

    for (const auto& role : catalogue->GetAllRoleSO()) {
        SCOPED_TRACE(role->RoleId);
        // An ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(role->CharacterIllustrations.empty());
        // Each role's first illustration is free.
        EXPECT_EQ(role->CharacterIllustrations.front().UnlockId, 0);
        for (const CharacterIllustrationItem& item : role->CharacterIllustrations) {
            SCOPED_TRACE(item.RoleIllustrationId);
            for (const std::string* key :
                 {&item.RoleIllustration, &item.RoleIllustrationIcon, &item.Background})
                ExpectKind(*key, engine::ContentKind::Sprite);
            ExpectKind(item.RoleIllustrationBGM, engine::ContentKind::Audio);
            // An owned role's page shows only a video: every illustration has its clip.
            EXPECT_FALSE(item.IllustrationVideo.empty());
            // An empty clip has already failed on the line above. The guard spares a second
            // failure for the same item and keeps it out of the video count.
            if (!item.IllustrationVideo.empty()) {
                ExpectKind(item.IllustrationVideo, engine::ContentKind::Video);
                ++videos;
            }
            const UnlockModel* rule = GameCommonController::GetUnlockConfig(item.UnlockId);
            // In the test body ASSERT ends the whole test, which is needed because the rule is
            // dereferenced next.
            ASSERT_NE(rule, nullptr) << item.UnlockId;
            kinds.insert(rule->Type);
            expectText(rule->UnlockDesc.value_or(""));
            expectText(rule->UnlockSimpleDesc.value_or(""));
        }
        for (const CharacterPhotoItem& item : role->CharacterPhotos) {
            SCOPED_TRACE(item.CharacterPhotoId);
            ExpectKind(item.CharacterPhoto, engine::ContentKind::Sprite);
            ExpectKind(item.CharacterPhotoIcon, engine::ContentKind::Sprite);
            // A set holds 3 to 6 pictures, both ends included.
            EXPECT_GE(item.CharacterPhotoChildren.size(), 3u);
            EXPECT_LE(item.CharacterPhotoChildren.size(), 6u);
            // The preview names a picture "set-child" and splits at the first "-".
            EXPECT_EQ(item.CharacterPhotoId.find('-'), std::string::npos);
            // Child ids are kept free of "-" for the same reason as set ids. A set "A-B" with
            // child "C1" would be named "A-B-C1" and split into "A" and "B-C1", which match
            // neither.
            for (const CharacterPhotoItemChild& child : item.CharacterPhotoChildren) {
                ExpectKind(child.CharacterPhotoSprite, engine::ContentKind::Sprite);
                EXPECT_EQ(child.CharacterPhotoChildId.find('-'), std::string::npos) << child.CharacterPhotoChildId;
            }
            expectText(item.CharacterPhotoDesc);
            const UnlockModel* rule = GameCommonController::GetUnlockConfig(item.UnlockId);
            ASSERT_NE(rule, nullptr) << item.UnlockId;
            kinds.insert(rule->Type);
            expectText(rule->UnlockDesc.value_or(""));
            // The pricing takes a player's photo model, not a record, so one is put together here
            // from the role id, the rule's detail and a copy of the record.
            CharacterPhoto photo;
            photo.RoleId = role->RoleId;
            photo.UnlockDetail = GameCommonController::GetUnlockDetail(item.UnlockId);
            photo.photoData = std::make_shared<CharacterPhotoItem>(item);
            // Sets whose rule cannot be bought have no price to check. For the others the set's
            // own discount is applied first, so a discount that brings the price down to 0 fails
            // too.
            if (PhotoStorePricing::SupportsPurchase(photo.UnlockDetail.get())) {
                EXPECT_GT(PhotoStorePricing::GetGemPrice(&photo, item.Discount), 0);
            }
        }
    }
    // One clip for each illustration over the seven roles. Adding or removing an illustration in
    // the records changes this number.
    EXPECT_EQ(videos, 17);
    // The kinds were gathered from illustrations and photo sets together, so a kind passes if
    // either of them uses it.
    for (UnlockType kind : {UnlockType::None, UnlockType::UserLevel, UnlockType::Coin, UnlockType::Gem,
                            UnlockType::RoleShard, UnlockType::VIP, UnlockType::BizEventComplete})
        EXPECT_TRUE(kinds.count(kind)) << engine::EnumName(kind);
}

// Reads the granted items after a first catalogue load, then takes the catalogue down, loads the
// configurations again in the order of SetUp and counts once more.
TEST_F(BuiltinRoleContentTest, ANewPlayerGetsEachFreeItemOnceAndASecondStartAddsNone) {
    LoadCatalogue();
    auto illustrations = ImagePackGameController::GetAllCharacterIllustration();
    auto photos = ImagePackGameController::GetAllCharacterPhoto();
    EXPECT_EQ(illustrations.size(), 7u) << "one free illustration a role";
    std::set<std::string> seen;
    for (const auto& i : illustrations) {
        // insert gives false in second when the role and item pair is already there, so a doubled
        // grant fails even if the total happened to be right.
        EXPECT_TRUE(seen.insert(i.RoleId.value_or("") + "/" + i.Id.value_or("")).second);
        EXPECT_EQ(i.Id.value_or(""), "I1");
    }
    EXPECT_TRUE(photos.empty()) << "no photo set is free to a new player";

    // The old catalogue object is destroyed and a frame passes before anything is loaded anew, so
    // that LoadCatalogue does not start beside the earlier one.
    engine::Object::Destroy(RoleAddressableManager::Instance()->gameObject());
    StepFrames(1);
    Forget();
    LoadBuiltin(AppConfig::Data().GameCommonConfig);
    LoadBuiltin(AppConfig::Data().ChapterPackagesConfig);
    LoadBuiltin(AppConfig::Data().ImagePackGameConfig);
    testing_support::BootChapterPackages();
    HotUpdateManager::Reset();
    LoadCatalogue();
    // Still one for each of the seven roles; a grant repeated in full would make it 14.
    EXPECT_EQ(ImagePackGameController::GetAllCharacterIllustration().size(), 7u);
    EXPECT_TRUE(ImagePackGameController::GetAllCharacterPhoto().empty());
}

}  // namespace
}  // namespace game
