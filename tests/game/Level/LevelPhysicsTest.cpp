// The box under real physics: 150 gifts dropped in by the start-up settle inside the walls, on the
// floor and below the rim.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/GameScene.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace game {
namespace {

// Every test here gets its scene, stepping and gift access from the level harness fixture, so
// nothing is set up or torn down in this file.
class LevelPhysicsTest : public testing_support::LevelTest {};

TEST_F(LevelPhysicsTest, OneHundredFiftyGiftsSettleInsideTheBox) {
    testing_support::LevelOptions options;
    options.totalModels = 150;
    // Six ids with 19 gifts and two with 18 give 114 + 36 = 150, which must equal totalModels and
    // the count asserted below.
    for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, id <= 1006 ? 19 : 18);
    options.physics = true;
    StartLevel(options);
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    Step(6 * 60);
    GameManager* director = Director();
    engine::Transform* box = director->runtimeBox.get();
    ASSERT_EQ(Gifts().size(), 150u);
    float highest = 0;
    int outside = 0, under = 0, above = 0;
    for (ElementPrefab* gift : Gifts()) {
        // Box-local coordinates take the box's own placement out of the check, so the limits can
        // be plain constants around its origin.
        const glm::vec3 p = box->InverseTransformPoint(gift->transform()->position());
        // Only the gift's centre is tested, and a gift past both walls in a corner counts once.
        if (std::abs(p.x) > GameScene::kInnerHalfWidth || std::abs(p.z) > GameScene::kInnerHalfWidth)
            ++outside;
        if (p.y < 0) ++under;
        if (p.y > GameScene::kRimHeight) ++above;
        highest = std::max(highest, p.y);
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(above, 0);
    RecordProperty("highest_gift_over_rim", std::to_string(highest / GameScene::kRimHeight));
    std::printf("highest gift centre at %.2f of the rim (box multiplier %.3f)\n",
                highest / GameScene::kRimHeight, director->boxLayoutMultiplier);
}

}  // namespace
}  // namespace game
