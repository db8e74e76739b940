// The reward cell: the picture by prize kind, the level frame and glow on reuse, the amount or the
// description, the photo card's pose, and texts that are not integers.
#include "game/Economy/RewardScreens.h"
#include "game/Economy/RewardUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Builds one reward cell per test. Tests that call SetData several times reuse that cell on
// purpose, to see what the previous record leaves behind.
class RewardUnitTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::ConstructionScope scope;
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
        unit_ = BuildRewardUnit(canvas_->transform(), 200);
    }
    // The description and the picture key stay unset, so a test that needs a description adds it
    // afterwards.
    static Reward Make(PrizeType type, std::string key, std::string value, int level = 0) {
        Reward r;
        r.Type = type;
        r.Key = std::move(key);
        r.Value = std::move(value);
        r.RewardLevel = level;
        return r;
    }
    // A missing sprite becomes a readable name, so a cell without a picture can be compared like
    // any other.
    std::string IconName() const {
        return unit_->icon->sprite() ? unit_->icon->sprite()->name() : std::string("(none)");
    }
    engine::Canvas* canvas_ = nullptr;
    RewardUnit* unit_ = nullptr;
};

TEST_F(RewardUnitTest, EachKindDrawsItsPictureAndText) {
    struct Case {
        Reward reward;
        std::string icon;
        std::string number;
    };
    // This record has a description, and its text takes the place of the "×1" that the value alone
    // would give.
    Reward vip = Make(PrizeType::SERVICE, "VIP", "1");
    vip.RewardNumberDesc = "VIP I · 7 days";
    const Case cases[] = {
        {Make(PrizeType::CURRENCY, "COIN", "1200"), "Image/RewardType/RewardSmall/CoinSmall7", "×1200"},
        {Make(PrizeType::CURRENCY, "GEM", "5"), "Image/RewardType/RewardSmall/GemSmall1", "×5"},
        {vip, "Image/RewardType/RewardSmall/VipSmall1", "VIP I · 7 days"},
        {Make(PrizeType::PROP, "GO3", "2"), "Image/RewardType/RewardSmall/PropSmall2", "×2"},
        // An amount that is no integer reads as 0 (and is logged); the text shows it as stored.
        {Make(PrizeType::CURRENCY, "COIN", "lots"), "Image/RewardType/RewardSmall/CoinSmall1", "×lots"},
    };
    // The same cell takes each record in turn, so a picture or text left from the record before
    // would show up as a mismatch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        unit_->SetData(c.reward, false, true);
        EXPECT_TRUE(unit_->icon->gameObject()->activeSelf());
        EXPECT_EQ(IconName(), c.icon);
        EXPECT_EQ(unit_->number->text(), c.number);
    }
    EXPECT_TRUE(log_->Contains("[RewardUnit] Amount \"lots\" is not an integer; 0 is used"));
}

TEST_F(RewardUnitTest, ARoleOnACellWithoutARoleCardFallsBackToThePlainIcon) {
    // Stands for a cell layout without a role card; SetData has to cope with the null pointer and
    // show the plain icon instead.
    unit_->roleIcon = nullptr;
    unit_->SetData(Make(PrizeType::ROLE, "R1", "1"), false, true);
    EXPECT_TRUE(unit_->icon->gameObject()->activeSelf());
    EXPECT_EQ(IconName(), "(none)") << "roles have no small picture";
    EXPECT_EQ(unit_->number->text(), "");
}

TEST_F(RewardUnitTest, TheLevelFrameIsKeptOnReuseWhileTheGlowFollowsEachRecord) {
    unit_->SetData(Make(PrizeType::CURRENCY, "COIN", "10", 1), false, true);
    EXPECT_EQ(unit_->rewardLevelBgIcon->sprite()->name(), "Image/Box/1");
    EXPECT_FALSE(unit_->lightEffectObj->activeSelf());
    unit_->SetData(Make(PrizeType::CURRENCY, "COIN", "10", 2), false, true);
    EXPECT_EQ(unit_->rewardLevelBgIcon->sprite()->name(), "Image/Box/2");
    EXPECT_TRUE(unit_->lightEffectObj->activeSelf());
    // Level 0 has no frame of its own, so the frame of level 2 stays while the glow, seen here at
    // level 2 but not at 1 or 0, goes out. A reused cell therefore shows the frame of an earlier
    // record.
    unit_->SetData(Make(PrizeType::CURRENCY, "COIN", "10", 0), false, true);
    EXPECT_EQ(unit_->rewardLevelBgIcon->sprite()->name(), "Image/Box/2");
    EXPECT_FALSE(unit_->lightEffectObj->activeSelf());
}

TEST_F(RewardUnitTest, APhotoRecordShowsThePhotoCellTiltedAtHalfSize) {
    unit_->SetData(Make(PrizeType::PHOTO, "R1-P2", "1"), false, true);
    engine::GameObject* cell = unit_->characterPhotoStoreView->gameObject();
    EXPECT_TRUE(cell->activeSelf());
    EXPECT_FALSE(unit_->icon->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(cell->transform()->localScale().x, 0.5f);
    // Euler angles are read back in the range from 0 to 360, so a tilt of -15 degrees appears as
    // 345.
    EXPECT_NEAR(cell->transform()->localEulerAngles().z, 345.0f, 1e-3);
    EXPECT_EQ(cell->name(), "IPGHV_") << "the set is not loaded, so the cell has no id";
    EXPECT_TRUE(log_->Contains("[RoleAddressableManager] 未找到角色：R1 的配置"));
}

TEST_F(RewardUnitTest, TheDescriptionReplacesTheAmountWhenAsked) {
    Reward r = Make(PrizeType::CURRENCY, "COIN", "10");
    r.RewardNumberDesc = "Ten coins";
    // The third argument chooses between the two texts: false hides the amount and shows the
    // description in its own field, while the other tests pass true.
    unit_->SetData(r, false, false);
    EXPECT_FALSE(unit_->number->gameObject()->activeSelf());
    EXPECT_TRUE(unit_->numberDesc->gameObject()->activeSelf());
    EXPECT_EQ(unit_->numberDesc->text(), "Ten coins");
    // Disabling the cell drops its record, so code that shows it again has to call SetData before
    // it reads the reward.
    unit_->gameObject()->SetActive(false);
    EXPECT_FALSE(unit_->reward()) << "a disabled cell lets go of its record";
}

}  // namespace
}  // namespace game
