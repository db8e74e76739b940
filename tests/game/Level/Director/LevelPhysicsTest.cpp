// The box under real physics: 150 gifts dropped in by the start-up settle inside the walls, on the
// floor and below the rim, and stay there through flips of the heap and undos after them. A heap at
// rest sleeps, and wakes for what moves it.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Director/ShakeManager.h"
#include "game/Level/Dock/Inventory.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace game {
namespace {

class LevelPhysicsTest : public testing_support::LevelTest {
  protected:
    // 150 gifts at the start; with refills, 18 more are left in the pool to drop.
    void StartFullBox(bool refills = false) {
        testing_support::LevelOptions options;
        options.totalModels = refills ? 168 : 150;
        for (int id = 1001; id <= 1008; ++id)
            options.gifts.emplace_back(id, refills ? 21 : id <= 1006 ? 19 : 18);
        options.physics = true;
        // A stepped stopwatch: the start-up's frame slices, and with them the heap, are the same on any
        // machine.
        options.stopwatchStepMs = 1;
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(6 * 60);
    }

    // Steps until no body is awake (or maxFrames); answers whether it came to that.
    bool SleepsWithin(int maxFrames) {
        for (int i = 0; i < maxFrames && engine::Physics::awakeBodyCount() > 0; ++i) Step();
        return engine::Physics::awakeBodyCount() == 0;
    }

    struct Escapes {
        int outside = 0, under = 0, above = 0;
        float highest = 0, lowest = 0;
    };
    // Gift origins in the box's own frame against the walls, the floor and the rim. A gift pressed
    // against a wall or the floor can have its origin a little into it; one a wall's thickness beyond is
    // out.
    Escapes Count() const { return Count(Gifts(), Director()->runtimeBox.get()); }
    static Escapes Count(const std::vector<ElementPrefab*>& gifts, engine::Transform* box) {
        Escapes e;
        for (ElementPrefab* gift : gifts) {
            const glm::vec3 p = box->InverseTransformPoint(gift->transform()->position());
            const float wall = GameScene::kInnerHalfWidth + GameScene::kWallThickness;
            if (std::abs(p.x) > wall || std::abs(p.z) > wall) ++e.outside;
            if (p.y < -GameScene::kWallThickness) ++e.under;
            if (p.y > GameScene::kRimHeight) ++e.above;
            e.highest = std::max(e.highest, p.y);
            e.lowest = std::min(e.lowest, p.y);
        }
        return e;
    }
};

TEST_F(LevelPhysicsTest, OneHundredFiftyGiftsSettleInsideTheBox) {
    StartFullBox();
    GameManager* director = Director();
    ASSERT_EQ(Gifts().size(), 150u);
    const Escapes e = Count();
    EXPECT_EQ(e.outside, 0);
    EXPECT_EQ(e.under, 0);
    EXPECT_EQ(e.above, 0);
    const float highest = e.highest;
    RecordProperty("highest_gift_over_rim", std::to_string(highest / GameScene::kRimHeight));
    std::printf("highest gift centre at %.2f of the rim (box multiplier %.3f)\n",
                highest / GameScene::kRimHeight, director->boxLayoutMultiplier);
}

TEST_F(LevelPhysicsTest, TwoFlipsKeepEveryGiftInTheBox) {
    StartFullBox();
    Inventory* dock = Inventory::Existing();
    ASSERT_NE(dock, nullptr);
    engine::Transform* items = Director()->ItemsParent();
    BoxsControl* upper = Director()->Upperbox.get();
    const glm::vec3 rootPlace = items->position();
    for (int flip = 1; flip <= 2; ++flip) {
        const float closedIn = upper->currentPercent();
        dock->Function3Clicked();
        Step();
        std::vector<std::pair<ElementPrefab*, glm::vec3>> places;
        for (ElementPrefab* gift : Gifts())
            places.emplace_back(gift, items->InverseTransformPoint(gift->transform()->position()));
        // A star reached while the heap turns: the walls wait for the turn to end.
        if (flip == 1) EventManager::PercentChanged(0.5f);
        Step(60);
        float drift = 0;
        for (const auto& [gift, place] : places)
            drift = std::max(
                drift, glm::length(items->InverseTransformPoint(gift->transform()->position()) - place));
        EXPECT_LT(drift, 1e-3f) << "the heap turns as one block, flip " << flip;
        EXPECT_EQ(upper->currentPercent(), closedIn) << "the walls hold during flip " << flip;
        Step(4 * 60);
        const Escapes e = Count();
        EXPECT_EQ(e.outside, 0) << "after flip " << flip;
        EXPECT_EQ(e.under, 0) << "after flip " << flip;
        EXPECT_EQ(e.above, 0) << "after flip " << flip;
        EXPECT_NEAR(items->up().y, flip == 1 ? -1 : 1, 1e-3f);
        EXPECT_LT(glm::length(items->position() - rootPlace), 1e-4f) << "the item root turned in its place";
    }
    EXPECT_GT(upper->currentPercent(), 0.4f) << "the walls closed in after the turn";
    EXPECT_EQ(Gifts().size(), 150u);
}

TEST_F(LevelPhysicsTest, AnUndoAfterAFlipReturnsTheGiftsIntoTheBox) {
    StartFullBox();
    Inventory* dock = Inventory::Existing();
    ASSERT_NE(dock, nullptr);
    dock->Function3Clicked();
    Step(4 * 60);
    // Three gifts of different kinds, so none is eliminated.
    std::vector<int> kinds;
    for (ElementPrefab* gift : Gifts()) {
        if (kinds.size() == 3) break;
        if (std::find(kinds.begin(), kinds.end(), gift->id) != kinds.end()) continue;
        kinds.push_back(gift->id);
        TapGift(gift);
        Step(30);
    }
    Step(60);
    ASSERT_EQ(Gifts().size(), 147u);
    EXPECT_TRUE(dock->Function1Clicked());
    Step(5 * 60);
    EXPECT_EQ(Gifts().size(), 150u);
    const Escapes e = Count();
    EXPECT_EQ(e.outside, 0);
    EXPECT_EQ(e.under, 0);
    EXPECT_EQ(e.above, 0);
}

TEST_F(LevelPhysicsTest, ARestedHeapSleepsAfterTheWallsStopAndWakesForATapsNeighbour) {
    StartFullBox();
    auto awakeGifts = [&](ElementPrefab* except = nullptr) {
        int n = 0;
        for (ElementPrefab* gift : Gifts())
            if (auto* body = gift->GetComponent<engine::Rigidbody>();
                gift != except && body && !body->isKinematic() && !body->IsSleeping())
                ++n;
        return n;
    };
    // The walls stand still once the layout is done: the heap sleeps whole, nothing is left to simulate.
    ASSERT_TRUE(SleepsWithin(10 * 60)) << engine::Physics::awakeBodyCount() << " bodies awake";
    EXPECT_EQ(awakeGifts(), 0);

    // A tap takes a gift from under others: those it held wake (Bullet alone leaves them hanging).
    ElementPrefab* lowest = nullptr;
    for (ElementPrefab* gift : Gifts())
        if (!lowest || gift->transform()->position().y < lowest->transform()->position().y) lowest = gift;
    ASSERT_NE(lowest, nullptr);
    TapGift(lowest);
    Step(2);
    EXPECT_GT(awakeGifts(lowest), 0) << "the tapped gift's neighbours wake";
    Step(60);
    Inventory::Existing()->Function1Clicked();  // the undo puts it back, so the box stays whole
    // The way back is a kinematic flight, which no sleep count sees: wait until the gift is a body again.
    for (int i = 0; i < 10 * 60; ++i) {
        auto* body = lowest->GetComponent<engine::Rigidbody>();
        if (body && !body->isKinematic()) break;
        Step();
    }
    Step(60);
    ASSERT_TRUE(SleepsWithin(10 * 60));

    const Escapes e = Count();
    EXPECT_EQ(e.outside, 0);
    EXPECT_EQ(e.under, 0);
}

// What else moves a sleeping heap: gifts of a refill landing on it, and a shake of the phone.
TEST_F(LevelPhysicsTest, ASleepingHeapWakesForARefillAndAShake) {
    StartFullBox(true);
    ASSERT_TRUE(SleepsWithin(10 * 60)) << engine::Physics::awakeBodyCount() << " bodies awake";
    auto awakeOf = [](const std::vector<ElementPrefab*>& gifts) {
        int n = 0;
        for (ElementPrefab* gift : gifts)
            if (auto* body = gift->GetComponent<engine::Rigidbody>();
                body && !body->isKinematic() && !body->IsSleeping())
                ++n;
        return n;
    };

    const std::vector<ElementPrefab*> heap = Gifts();
    Director()->CreateModelUnlimited(true, 0);
    ASSERT_GT(Gifts().size(), heap.size()) << "gifts drop in";
    int woken = 0;
    for (int i = 0; i < 3 * 60 && woken == 0; ++i) {
        Step();
        woken = awakeOf(heap);
    }
    EXPECT_GT(woken, 0) << "the refill's gifts wake the heap they land on";
    ASSERT_TRUE(SleepsWithin(20 * 60)) << engine::Physics::awakeBodyCount() << " bodies awake";

    const std::vector<ElementPrefab*> all = Gifts();
    ASSERT_EQ(awakeOf(all), 0);
    SetAcceleration({0, 0, 0});
    Step();
    SetAcceleration({2, 0, 0});
    Step();
    SetAcceleration({0, 0, 0});
    ASSERT_EQ(ShakeManager::Existing()->ShakeCount(), 1);
    EXPECT_GT(awakeOf(all), static_cast<int>(all.size()) / 2) << "a shake stirs the whole heap";
}

// Shakes of a resting full box, the hardest the phone gives (each direction in turn, as fast as the
// cooldown lets them come): the gifts fly, but every one lands back in the box.
TEST_F(LevelPhysicsTest, ShakesOfAFullBoxThrowNoGiftOut) {
    StartFullBox();
    ASSERT_TRUE(SleepsWithin(10 * 60)) << engine::Physics::awakeBodyCount() << " bodies awake";
    const std::vector<glm::vec3> jolts = {{2, 0, 0},  {-2, 0, 0}, {0, 0, 2},
                                          {0, 0, -2}, {0, 2, 0},  {1.5f, 1.5f, 1.5f}};
    Escapes worst;
    for (const glm::vec3& jolt : jolts) {
        SetAcceleration({0, 0, 0});
        Step();
        SetAcceleration(jolt);
        Step();
        SetAcceleration({0, 0, 0});
        for (int i = 0; i < 36; ++i) {  // the cooldown, 0.6 s
            Step();
            const Escapes e = Count();
            worst.outside = std::max(worst.outside, e.outside);
            worst.lowest = std::min(worst.lowest, e.lowest);
            worst.highest = std::max(worst.highest, e.highest);
        }
    }
    ASSERT_EQ(ShakeManager::Existing()->ShakeCount(), static_cast<int>(jolts.size()));
    for (int i = 0; i < 6 * 60; ++i) {
        Step();
        const Escapes e = Count();
        worst.outside = std::max(worst.outside, e.outside);
        worst.lowest = std::min(worst.lowest, e.lowest);
        worst.highest = std::max(worst.highest, e.highest);
    }
    std::printf("highest gift centre during the shakes at %.2f of the rim\n",
                worst.highest / GameScene::kRimHeight);
    EXPECT_EQ(worst.outside, 0) << "gifts left the walls";
    // The heap landing on the gifts at the bottom may press them a little into the floor for a moment;
    // through its collider they would be gone.
    EXPECT_GT(worst.lowest, -GameScene::kFloorThickness) << "a gift got out under the floor";
    const Escapes e = Count();
    EXPECT_EQ(e.outside, 0);
    EXPECT_EQ(e.under, 0) << "gifts came to rest in or under the floor";
    EXPECT_EQ(e.above, 0) << "gifts came to rest above the rim";
    EXPECT_EQ(Gifts().size(), 150u);
}

// A hundred 2 g jolts of a full box in random directions, each as soon as the cooldown lets it come:
// no gift ever gets out past the walls' or the floor's look, nor over the walls' colliders, and every
// one comes to rest inside, below the rim. A gift lost from the box could leave its kind short of three.
TEST_F(LevelPhysicsTest, ShakeKeepsGiftsInTheBoxThroughAHundredJolts) {
    StartFullBox();
    ASSERT_TRUE(SleepsWithin(10 * 60)) << engine::Physics::awakeBodyCount() << " bodies awake";
    // No tap during the shakes: the heap and the box stay the same objects.
    const std::vector<ElementPrefab*> gifts = Gifts();
    engine::Transform* box = Director()->runtimeBox.get();
    std::mt19937 directions(81);
    std::normal_distribution<float> axis(0.0f, 1.0f);
    Escapes worst;
    auto look = [&] {
        const Escapes e = Count(gifts, box);
        worst.outside = std::max(worst.outside, e.outside);
        worst.lowest = std::min(worst.lowest, e.lowest);
        worst.highest = std::max(worst.highest, e.highest);
    };
    constexpr int kJolts = 100;
    for (int jolt = 0; jolt < kJolts; ++jolt) {
        glm::vec3 d(axis(directions), axis(directions), axis(directions));
        if (glm::length(d) < 1e-3f) d = {0, 1, 0};
        SetAcceleration({0, 0, 0});
        Step();
        SetAcceleration(2.0f * glm::normalize(d));
        Step();
        SetAcceleration({0, 0, 0});
        for (int i = 0; i < 29; ++i) {  // the rest of the 0.5 s cooldown
            Step();
            look();
        }
    }
    ASSERT_EQ(ShakeManager::Existing()->ShakeCount(), kJolts);
    for (int i = 0; i < 6 * 60; ++i) {
        Step();
        look();
    }
    std::printf("over %d jolts: highest gift centre at %.2f of the rim, lowest %.2f under the floor's top\n",
                kJolts, worst.highest / GameScene::kRimHeight, -worst.lowest);
    EXPECT_EQ(worst.outside, 0) << "gifts got out past the walls";
    EXPECT_GT(worst.lowest, -GameScene::kFloorThickness) << "a gift got out under the floor";
    EXPECT_LT(worst.highest, GameScene::kRimHeight + GameScene::kAirWallHeight)
        << "a gift flew over the walls' colliders";
    const Escapes e = Count(gifts, box);
    EXPECT_EQ(e.outside, 0);
    EXPECT_EQ(e.under, 0) << "gifts came to rest in or under the floor";
    EXPECT_EQ(e.above, 0) << "gifts came to rest above the rim";
    EXPECT_EQ(Gifts().size(), 150u);
}

}  // namespace
}  // namespace game
