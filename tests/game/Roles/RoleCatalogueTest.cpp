// The role catalogue: records loaded once after the content update, duplicates and empty ids, what the
// player is given as the records arrive, the look-ups before and after, the photo groups and the
// discount draw.
#include "tests/game/Roles/RoleContentFixture.h"

#include "game/Config/ConfigurationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/meta/EnumNames.h"

#include <algorithm>
#include <set>

namespace game {
namespace {

using testing_roles::Illus;
using testing_roles::RoleContentTest;
using testing_roles::RoleJson;
using testing_roles::Set;
using Controller = ImagePackGameController;

class RoleCatalogueTest : public RoleContentTest {
  protected:
    void SetUp() override {
        RoleContentTest::SetUp();
        Boot();  // rule 0 is met, 201 never; the player owns role M1 with no illustration shown
    }
    // M1: I1 twice (free, then manual), I2 manual; sets P1 free, P2 manual. Its duplicate would give X.
    // B: sets by rule Manual, free, Manual, player level, unconfigured, free. E has an empty id.
    // With `broken`, an unreadable record stands before B.
    void WriteStandard(bool broken = false) {
        std::vector<std::pair<std::string, std::string>> records{
            {"so/M1",
             RoleJson("M1", {{"I1", 0}, {"I1", 201, "bg/other"}, {"I2", 201}}, {{"P1", 0}, {"P2", 201}})},
            {"so/M1-again", RoleJson("M1", {{"X", 0}}, {{"X", 0}})},
            {"so/E", RoleJson("", {{"Y", 0}}, {})}};
        if (broken) records.push_back({"so/broken", "{not json"});
        records.insert(
            records.end(),
            {{"so/B",
              RoleJson("B", {}, {{"Q1", 201}, {"Q2", 0}, {"Q3", 201}, {"Q4", 701}, {"Q5", 999}, {"Q6", 0}})},
             {"so/N", RoleJson("N", {{"I1", 201}}, {})}});
        WriteContent(records);
    }
    static std::vector<std::string> Ids(const RoleAddressableManager::PhotoGroups& groups) {
        std::vector<std::string> out;
        for (const auto& [type, sets] : groups) {
            std::string line = std::string(engine::EnumName(type)) + ":";
            for (const auto& s : sets) line += s->CharacterPhotoId + ",";
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(RoleCatalogueTest, RecordsLoadOnlyAfterTheContentUpdateOnceAndTheFirstOfAnIdWins) {
    WriteStandard();
    RoleAddressableManager* manager = RoleAddressableManager::Instance();
    StepFrames(5);
    // Before the update nothing is asked for: look-ups answer null with their warnings.
    EXPECT_FALSE(manager->IsLoaded());
    EXPECT_TRUE(manager->GetAllRoleSO().empty());
    struct Miss {
        bool found;
        const char* warning;
    };
    const Miss misses[] = {
        {manager->FindSO("M1") != nullptr, "[RoleAddressableManager] 未找到角色：M1 的配置"},
        {manager->FindPhoto("B", "Q1") != nullptr, "[RoleAddressableManager] 未找到角色：B 的配置"},
        {manager->FindIllustration("N", "I1") != nullptr, "[RoleAddressableManager] 未找到角色：N 的配置"},
        {manager->FindPhotos("B").has_value(), "[RoleAddressableManager] 未找到角色：B 的配置"},
    };
    for (const Miss& m : misses) {
        EXPECT_FALSE(m.found) << m.warning;
        EXPECT_TRUE(log_->Contains(m.warning)) << m.warning;
    }
    EXPECT_TRUE(manager->FindPhotos().empty());

    LoadCatalogue();
    ASSERT_TRUE(manager->IsLoaded());
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] ✅ 共加载 3 个角色配置"));
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] 角色ID重复：M1，请检查SO配置"));
    EXPECT_FALSE(log_->Contains("角色ID重复：，"));  // the empty id is skipped silently
    std::vector<std::string> ids;
    for (const auto& role : manager->GetAllRoleSO()) ids.push_back(role->RoleId);
    EXPECT_EQ(ids, (std::vector<std::string>{"M1", "B", "N"}));
    // The first record of M1 stays, and so does the first of its two illustrations called I1.
    ASSERT_NE(manager->FindPhoto("M1", "P1"), nullptr);
    EXPECT_EQ(manager->FindPhoto("M1", "X"), nullptr);
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] 未找到角色：M1 的写真配置：X"));
    auto first = manager->FindIllustration("M1", "I1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->UnlockId, 0);
    EXPECT_EQ(first->Background, "");
    EXPECT_EQ(manager->FindIllustration("M1", "I9"), nullptr);
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] 未找到角色：M1 的插图配置：I9"));

    log_->Clear();
    manager->LoadAllRoleSO();
    StepFrames(3);
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] 角色SO已加载，无需重复加载"));
    EXPECT_FALSE(log_->Contains("共加载"));
    // A new list every time: changing it leaves the index.
    auto copy = manager->GetAllRoleSO();
    copy.clear();
    EXPECT_EQ(manager->GetAllRoleSO().size(), 3u);
}

TEST_F(RoleCatalogueTest, MetRulesAreOwnedAfterTheLoadOnceAndASecondStartAddsNone) {
    WriteStandard();
    // Owned before the load, behind a rule that is not met: left as it is.
    ASSERT_TRUE(Controller::AddCharacterPhoto("M1", "P2", 201, true));
    LoadCatalogue();

    struct Case {
        const char* role;
        const char* id;
        bool illustration;
        bool owned;
    };
    const Case cases[] = {
        {"M1", "I1", true, true},  {"M1", "I2", true, false}, {"M1", "P1", false, true},
        {"M1", "P2", false, true}, {"M1", "X", true, false},  {"M1", "X", false, false},
        {"", "Y", true, false},    {"B", "Q2", false, true},  {"B", "Q6", false, true},
        {"B", "Q1", false, false}, {"B", "Q4", false, false}, {"N", "I1", true, false},
    };
    for (const Case& c : cases) {
        const bool owned = c.illustration ? Controller::GetUserCharacterIllustration(c.role, c.id) != nullptr
                                          : Controller::GetUserCharacterPhoto(c.role, c.id) != nullptr;
        EXPECT_EQ(owned, c.owned) << c.role << "/" << c.id;
    }
    // The player owns M1: its first free illustration becomes the shown one.
    ASSERT_NE(Controller::GetUserRoleOrTheme("M1"), nullptr);
    EXPECT_EQ(Controller::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "I1");
    const std::size_t illustrations = Controller::GetAllCharacterIllustration().size();
    const std::size_t photos = Controller::GetAllCharacterPhoto().size();
    EXPECT_EQ(illustrations, 1u);
    EXPECT_EQ(photos, 4u);

    // A second start: a new catalogue over the saved lists registers everything again and adds nothing.
    engine::Object::Destroy(RoleAddressableManager::Instance()->gameObject());
    StepFrames(1);
    Forget();
    Boot();
    HotUpdateManager::Reset();
    RoleAddressableManager* again = LoadCatalogue();
    ASSERT_TRUE(again->IsLoaded());
    EXPECT_EQ(Controller::GetAllCharacterIllustration().size(), illustrations);
    EXPECT_EQ(Controller::GetAllCharacterPhoto().size(), photos);
    again->HandleData();
    EXPECT_EQ(Controller::GetAllCharacterPhoto().size(), photos);
}

TEST_F(RoleCatalogueTest, RoleCatalogueBadRecordIsLeftOutWithOneLineAndTheRestLoad) {
    WriteStandard(true);
    RoleAddressableManager* manager = LoadCatalogue();
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_EQ(log_->Count("[RoleAddressableManager] 角色SO加载失败，已跳过: so/broken"), 1);
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] ✅ 共加载 3 个角色配置"));
    std::vector<std::string> ids;
    for (const auto& role : manager->GetAllRoleSO()) ids.push_back(role->RoleId);
    EXPECT_EQ(ids, (std::vector<std::string>{"M1", "B", "N"})) << "the records after it load too";
    EXPECT_NE(manager->FindPhoto("B", "Q2"), nullptr);
    EXPECT_TRUE(Controller::GetUserCharacterPhoto("B", "Q2"));
    log_->Clear();
    manager->LoadAllRoleSO();  // no second load
    StepFrames(5);
    EXPECT_FALSE(log_->Contains("[ContentLoaders]"));
    // Destroyed: the index goes with it.
    engine::Object::Destroy(manager->gameObject());
    StepFrames(1);
    EXPECT_FALSE(manager->IsLoaded());
    EXPECT_TRUE(manager->GetAllRoleSO().empty());
}

TEST_F(RoleCatalogueTest, PhotoGroupsFollowTheFirstOccurrenceOfEachUnlockTypeAndLeaveOutUnconfiguredRules) {
    WriteStandard();
    RoleAddressableManager* manager = LoadCatalogue();
    auto b = manager->FindPhotos("B");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"Manual:Q1,Q3,", "None:Q2,Q6,", "UserLevel:Q4,"}));
    EXPECT_EQ(Ids(manager->FindPhotos()),
              (std::vector<std::string>{"None:P1,Q2,Q6,", "Manual:P2,Q1,Q3,", "UserLevel:Q4,"}));
    log_->Clear();
    EXPECT_FALSE(manager->FindPhotos("N").has_value());
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] 未找到角色：N 的写真配置"));
    // The groups hold the record's own entries.
    EXPECT_EQ((*b)[0].second[0].get(), manager->FindPhoto("B", "Q1").get());
}

TEST_F(RoleCatalogueTest, SeededDiscountDrawsStayWithinTheBoundsInEitherOrder) {
    RoleAddressableManager* manager = RoleAddressableManager::Instance();
    struct Case {
        int max, min;
        std::set<int> expected;
    };
    const Case cases[] = {
        {6, 9, {6, 7, 8, 9}}, {9, 6, {6, 7, 8, 9}}, {7, 7, {7}}, {-3, 1, {1}},  // clamped up
        {9, 14, {9, 10}},                                                       // clamped down
    };
    for (const Case& c : cases) {
        // A configuration of the case's own: a new store, as a new process reads it.
        engine::Object::Destroy(ConfigurationManager::Instance()->gameObject());
        StepFrames(1);
        GameCommonController::ResetForTests();
        Load(AppConfig::Data().GameCommonConfig, fmt::format(R"({{"unlockConfig":[{{"Id":0,"Type":0}}],
                 "photoStoreDiscountConfig":{{"MaxDiscount":{},"MinDiscount":{}}}}})",
                                                             c.max, c.min));
        engine::Random::InitState(51);
        std::set<int> seen;
        CharacterPhotoItem photo;
        for (int i = 0; i < 200; ++i) {
            manager->AddDiscountToPhoto(photo);
            seen.insert(static_cast<int>(photo.Discount));
            EXPECT_EQ(photo.Discount, static_cast<float>(static_cast<int>(photo.Discount)));
        }
        EXPECT_EQ(seen, c.expected) << c.max << " " << c.min;
    }
}

}  // namespace
}  // namespace game
