// The special items over a real box of gifts (logic mode, stepped stopwatch, seeded random source, the
// gifts' own colliders): sticking an item on a gift, picking, the bomb's flight and explosion, the
// candy's lasers, chains within one kind, the chain queue, the item box and the kinds' numbers.
#include "tests/support/level/LevelHarness.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/Director/ItemType.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/ItemController.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Items/BombView.h"
#include "game/Level/Items/CandyView.h"
#include "game/Level/Items/HybirdManager.h"
#include "game/Level/Items/ItemBoxCountDown.h"
#include "game/Level/Items/ItemBoxManager.h"
#include "game/Level/Items/ItemData.h"
#include "game/Level/Items/ItemKindManagers.h"
#include "game/Level/Items/ItemManager.h"
#include "game/Level/Items/ItemModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

using Batch = ItemManager::Batch;

// Fixture for the item tests. The item code keeps static state (the chain queue, its running flag,
// the sets of running bombs and candies), which outlives a test, so ItemManager is reset on both
// sides of a run. Tests with a table of rows call TearDown and SetUp themselves between rows to
// get a fresh level for the next one.
class SpecialItemTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        ItemManager::ResetForTests();
        EventManager::OnUnlimitedEliminate.Subscribe(onEliminate_);
    }
    // The reverse order of SetUp. The event is static and the delegate captures this fixture, so
    // it must be unsubscribed before the fixture goes; otherwise a later elimination would call
    // into a dead object.
    void TearDown() override {
        EventManager::OnUnlimitedEliminate.Unsubscribe(onEliminate_);
        ItemManager::ResetForTests();
        LevelTest::TearDown();
    }
    // 24 gifts of four kinds, all in the box.
    void Start(bool physics = false) {
        // Physics is off by default, so gifts stay where they were laid and positions can be
        // compared exactly. The asserts here return from this helper only; a failed start does not
        // by itself stop the test that called it.
        testing_support::LevelOptions options;
        options.physics = physics;
        options.totalModels = 24;
        options.gifts = {{1001, 6}, {1002, 6}, {1003, 6}, {1004, 6}};
        options.stopwatchStepMs = 1;
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(40);
        ASSERT_EQ(Gifts().size(), 24u);
        // Seeded after the level is built, so the draws made while loading do not shift the picks
        // a test sees. Eliminations are cleared here too, so a test counts from the finished box.
        engine::Random::InitState(2024);
        eliminations_.clear();
    }
    // Turns seconds into frames at 60 a second, rounded up, plus one frame so that a wait of
    // exactly this length is surely over. 0.25 s gives 15 + 1 = 16 frames. Successive calls each
    // add their extra frame, which matters where a test checks just before a deadline.
    void Seconds(float s) { Step(static_cast<int>(std::ceil(s * 60.0f)) + 1); }
    // Leaves only `n` gifts in the box (gone at once).
    void KeepInBox(size_t n) {
        // The list is taken once and then walked from index n, so destroying gifts does not
        // disturb the loop. They are destroyed directly and not through the item code, so they
        // raise no elimination. With n at or above the box's size nothing goes.
        std::vector<ElementPrefab*> gifts = Gifts();
        for (size_t k = n; k < gifts.size(); ++k) engine::Object::DestroyImmediate(gifts[k]->gameObject());
    }
    // A gift of the box made to carry the kind, with its model stuck on.
    ElementPrefab* Carrier(size_t index, ItemType kind) {
        // The index counts in the current box, and at() throws when it is past the end, so call
        // KeepInBox first if both are used. Setting itemType is what makes the gift a carrier for
        // the code; the model is stuck on separately.
        ElementPrefab* gift = Gifts().at(index);
        gift->itemType = kind;
        EXPECT_NE(ItemManager::Instance()->AddItemModelToElement(gift->gameObject(), kind), nullptr);
        return gift;
    }
    // Sum of the counts still open over the level's kinds. Tests compare it before and after an
    // effect, so they do not depend on the level's absolute numbers.
    static int TotalCount() {
        int total = 0;
        for (const auto& kind : Cache::Game_cache::gameElementModels) total += kind->Count;
        return total;
    }
    // Counts loaded objects whose name matches exactly. The visitor returns true to go on to the
    // next object, so the whole scene is counted and not just the first match.
    static int Named(const std::string& name) {
        int n = 0;
        engine::GameObject::VisitLoadedObjects(false, [&](engine::GameObject* go) {
            n += go->name() == name;
            return true;
        });
        return n;
    }
    // Wraps raw gifts in references that turn false once their object is destroyed, which is how a
    // batch can outlive its gifts.
    Batch Refs(const std::vector<ElementPrefab*>& gifts) {
        Batch out;
        for (ElementPrefab* g : gifts) out.emplace_back(g->gameObject());
        return out;
    }

    std::vector<int> eliminations_;  // gift ids, one per counted gift
    // Records one entry per elimination event. The count must be 1 because a gift is reported
    // singly, so the size of eliminations_ equals the number of gifts counted, and a gift reported
    // twice would show as one too many. The cue may be null and is tallied apart.
    engine::Delegate<void(int, int, std::shared_ptr<GiftScoreCue>)> onEliminate_{
        [this](int id, int count, std::shared_ptr<GiftScoreCue> cue) {
            EXPECT_EQ(count, 1);
            eliminations_.push_back(id);
            cues_ += cue != nullptr;
        }};
    int cues_ = 0;
};

// ---- attaching -------------------------------------------------------------------------------------------

// A point on the collider's surface: a ray from just outside along `normal` meets it right there.
void ExpectOnSurface(const engine::Collider* collider, glm::vec3 point, glm::vec3 normal) {
    // The ray starts 0.5 outside the surface and is 1 long, so it also reaches 0.5 below it. A hit
    // at distance 0.5 puts the surface exactly at the point; a floating item would give more and a
    // sunken one less.
    const engine::Ray back{point + normal * 0.5f, -normal};
    auto hit = collider->Raycast(back, 1.0f);
    ASSERT_TRUE(hit.has_value());
    // Within the collision margin of a convex hull.
    EXPECT_NEAR(hit->distance, 0.5f, 0.01f);
    // A dot product above 0.999 allows about 2.5 degrees between the two normals.
    EXPECT_GT(glm::dot(hit->normal, normal), 0.999f);
}

// Three shapes are covered: a scaled sphere, a rotated box, and a real gift whose collider may sit
// on a child. The item's up axis must be the outward normal at the point where it sticks.
TEST_F(SpecialItemTest, SpecialItemStickToSurfaceOnSphereBoxAndGiftColliders) {
    Start();
    engine::Transform* items = Director()->ItemsParent();
    struct Row {
        const char* name;
        std::function<engine::GameObject*()> make;
    };
    const std::vector<Row> rows = {
        {"sphere",
         [&] {
             engine::GameObject* g = engine::GameObject::Create("SphereGift", items);
             g->transform()->SetPosition({0.5f, 3, -0.4f});
             g->transform()->SetLocalScale(glm::vec3(1.3f));
             g->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
             return g;
         }},
        {"box",
         [&] {
             engine::GameObject* g = engine::GameObject::Create("BoxGift", items);
             g->transform()->SetPosition({-0.6f, 3, 0.3f});
             g->transform()->SetEulerAngles({0, 35, 20});
             g->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.4f, 0.9f});
             return g;
         }},
        {"gift model", [&] { return Gifts().front()->gameObject(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::GameObject* gift = row.make();
        engine::GameObject* item = ItemManager::Instance()->AddItemModelToElement(gift, ItemType::Candy);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->transform()->parent(), gift->transform());
        const engine::Collider* collider = gift->GetComponentInChildren<engine::Collider>();
        const glm::vec3 up = item->transform()->up();
        ExpectOnSurface(collider, item->transform()->position(), up);
        // Only on a sphere does the normal run straight out from the centre, so the extra check is
        // made for that row alone. The distance is the radius times the world scale: 0.4 * 1.3 =
        // 0.52 under an unscaled parent.
        if (std::string(row.name) == "sphere") {
            const glm::vec3 out = item->transform()->position() - gift->transform()->position();
            EXPECT_NEAR(glm::length(out), 0.4f * gift->transform()->lossyScale().x, 1e-3f);
            EXPECT_GT(glm::dot(glm::normalize(out), up), 0.999f);
        }
    }
}

TEST_F(SpecialItemTest, SpecialItemWithoutColliderOrAnyHitStaysAtTheGiftsOrigin) {
    Start();
    engine::Transform* items = Director()->ItemsParent();
    engine::GameObject* bare = engine::GameObject::Create("Bare", items);
    bare->transform()->SetPosition({0.2f, 3, 0.2f});
    engine::GameObject* missed = engine::GameObject::Create("Missed", items);
    missed->transform()->SetPosition({-0.2f, 3, 0.2f});
    // Rays never meet a switched-off collider.
    missed->AddComponent<engine::SphereCollider>()->SetEnabled(false);
    // One gift has no collider at all and the other has one that no ray can hit. Both end in the
    // same fallback: the model is still created and parented, at local position zero.
    for (engine::GameObject* gift : {bare, missed}) {
        SCOPED_TRACE(gift->name());
        engine::GameObject* item = ItemManager::Instance()->AddItemModelToElement(gift, ItemType::Bomb);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->transform()->parent(), gift->transform());
        EXPECT_NEAR(glm::length(item->transform()->localPosition()), 0.0f, 1e-5f);
    }
    // The mirror has no model.
    EXPECT_EQ(ItemManager::Instance()->AddItemModelToElement(bare, ItemType::Mirror), nullptr);
}

// ---- picking ---------------------------------------------------------------------------------------------

TEST_F(SpecialItemTest, SpecialItemPicksAreDistinctAndAtMostTheChildren) {
    Start();
    engine::Transform* items = Director()->ItemsParent();
    engine::GameObject* carrier = Gifts().front()->gameObject();
    struct Row {
        int count;
        size_t expected;
    };
    // The box holds 24 gifts and the carrier is left out, so 23 can be picked. Asking for 40 is
    // cut down to 23, without repeats to fill the number, and asking for 0 gives an empty batch.
    for (const Row& row : {Row{8, 8}, Row{23, 23}, Row{40, 23}, Row{0, 0}}) {
        SCOPED_TRACE(row.count);
        const Batch picked = ItemManager::GetObjectsFromBox(row.count, items, carrier);
        EXPECT_EQ(picked.size(), row.expected);
        std::set<engine::GameObject*> distinct;
        for (const auto& ref : picked) {
            distinct.insert(ref.get());
            EXPECT_NE(ref.get(), carrier);
            EXPECT_EQ(ref->transform()->parent(), items);
        }
        EXPECT_EQ(distinct.size(), picked.size());
    }
    // A gift an effect took out is never picked again, though it lies there until the frame ends.
    const Batch first = ItemManager::GetObjectsFromBox(30, items);
    // The first call claims the gift and returns true; the second finds it claimed and returns
    // false. That answer is what lets overlapping effects count a gift once. No carrier is
    // excluded in these picks, so 24 less the claimed one leaves 23.
    ASSERT_TRUE(ItemManager::TakeOutOfBox(first[0].get()));
    EXPECT_FALSE(ItemManager::TakeOutOfBox(first[0].get()));
    EXPECT_EQ(ItemManager::GetObjectsFromBox(30, items).size(), 23u);
    // None picks nothing whatever number is asked for. The mirror still picks, although it has
    // neither a model nor an effect.
    EXPECT_TRUE(ItemController::GetObjects(ItemType::None, 8, items).empty());
    EXPECT_EQ(ItemController::GetObjects(ItemType::Mirror, 8, items).size(), 8u);
}

// ---- the bomb --------------------------------------------------------------------------------------------

TEST_F(SpecialItemTest, SpecialItemBombByTapSpinsInPlaceExplodesAndCountsEachGiftOnce) {
    Start();
    ElementPrefab* bomb = Carrier(0, ItemType::Bomb);
    // The gift is destroyed by the explosion, so from here on it is followed through a reference
    // that turns false, and not through the raw pointer.
    engine::Ref<engine::GameObject> ref = bomb->gameObject();
    const glm::vec3 at = bomb->transform()->position();
    const int before = TotalCount();
    ItemManager::Instance()->StartBombEffect(bomb->gameObject(), false);
    // A second start while it runs does nothing.
    ItemManager::Instance()->StartBombEffect(bomb->gameObject(), false);
    EXPECT_EQ(BombView::processingBombs.size(), 1u);
    float maxOff = 0;
    // 115 frames are about 1.92 s, just short of the 2 s flight, so the gift must still exist in
    // each of them. The 7 frames after the loop bring the total to 122, past the 120 at which it
    // explodes.
    for (int f = 0; f < 115; ++f) {
        Step();
        ASSERT_TRUE(ref);
        maxOff = std::max(maxOff, glm::distance(ref->transform()->position(), at));
        // 61 frames have run here, about half of the flight, and the gift has turned half way
        // round.
        if (f == 60) {
            EXPECT_NEAR(ref->transform()->eulerAngles().z, 180.0f, 12.0f);
        }
    }
    EXPECT_LT(maxOff, 1e-4f) << "no rise: start and end are the same point";
    EXPECT_EQ(Named("BombEffect"), 0);
    Seconds(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Named("BombEffect"), 1);
    EXPECT_EQ(Gifts().size(), 24u - 9u);
    EXPECT_EQ(eliminations_.size(), 9u) << "eight picked and the bomb's own gift";
    // The HUD's score presenter gives each a cue, played at the gift.
    ASSERT_NE(GamePanel::Instance(), nullptr);
    // Cues depend on the HUD having its score presenter: without one the events still come, but
    // with a null cue.
    EXPECT_EQ(cues_, GamePanel::Instance()->ScoreFeedback ? 9 : 0);
    EXPECT_EQ(TotalCount(), before - 9);
    // Half the longest burst later the effect is gone and the routine over.
    Seconds(1.0f);
    EXPECT_EQ(Named("BombEffect"), 0);
    EXPECT_TRUE(BombView::processingBombs.empty());
}

TEST_F(SpecialItemTest, SpecialItemBombByTapHoldsItsGiftStillWhileTheBoxMoves) {
    // With physics on, the other gifts move and push, so the bomb's gift has to be held in place
    // by the effect itself. 110 frames stay inside the 2 s flight, and the 0.3 s after them passes
    // its end.
    Start(/*physics=*/true);
    ElementPrefab* bomb = Carrier(0, ItemType::Bomb);
    engine::Ref<engine::GameObject> ref = bomb->gameObject();
    const glm::vec3 at = bomb->transform()->position();
    ItemManager::Instance()->StartBombEffect(bomb->gameObject(), false);
    for (int f = 0; f < 110; ++f) {
        Step();
        ASSERT_TRUE(ref);
        ASSERT_LT(glm::distance(ref->transform()->position(), at), 1e-3f) << "frame " << f;
    }
    Seconds(0.3f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(eliminations_.size(), 9u);
    EXPECT_EQ(Gifts().size(), 15u);
}

TEST_F(SpecialItemTest, SpecialItemBombWithoutItsEffectLogsAndRemovesNothing) {
    Start();
    ElementPrefab* bomb = Carrier(0, ItemType::Bomb);
    // The batch is picked as for a real bomb, so the missing effect is the one thing that differs.
    // The routine still runs its 2 s and completes, but it ends before taking anything: the bomb's
    // own gift stays too, which leaves all 24.
    const Batch picked = ItemManager::GetObjectsFromBox(8, Director()->ItemsParent(), bomb->gameObject());
    // The mirror names no effect.
    engine::Task<void> routine = BombView::PlayBombEffect(
        ItemManager::Instance(), ElementChainType::IsElementInClick, bomb->gameObject(),
        bomb->transform()->position(), ItemType::Mirror, picked, 2.0f);
    Seconds(2.5f);
    EXPECT_TRUE(routine.IsCompleted());
    EXPECT_TRUE(LogHas("没找到炸弹效果对象"));
    EXPECT_EQ(Gifts().size(), 24u);
    EXPECT_TRUE(eliminations_.empty());
    EXPECT_TRUE(BombView::processingBombs.empty());
}

TEST_F(SpecialItemTest, SpecialItemChainsStayWithinOneKind) {
    struct Row {
        const char* name;
        ItemType first, second;
        int lasers;   // lasers seen
        int effects;  // bomb effects seen
    };
    const Row rows[] = {
        {"a bomb hit by a bomb chains without a flight", ItemType::Bomb, ItemType::Bomb, 0, 2},
        {"a candy hit by a bomb goes as a plain gift", ItemType::Bomb, ItemType::Candy, 0, 1},
        {"a bomb hit by a laser goes as a plain gift", ItemType::Candy, ItemType::Bomb, 4, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        // With five gifts in the box, fewer than the 8 an item takes, the second carrier is sure
        // to be among the targets whatever the random source gives.
        KeepInBox(5);
        ElementPrefab* first = Carrier(0, row.first);
        ElementPrefab* second = Carrier(1, row.second);
        engine::Ref<engine::GameObject> hit = second->gameObject();
        const glm::vec3 secondAt = second->transform()->position();
        if (row.first == ItemType::Bomb)
            ItemManager::Instance()->StartBombEffect(first->gameObject(), false);
        else
            ItemManager::Instance()->StartCandyEffect(first->gameObject(), false);
        // Lasers and bursts live for a short time, so the highest number alive at once is kept
        // frame by frame. A candy among five gifts shoots four lasers; two chained bombs show 2
        // effects because their bursts overlap.
        int lasers = 0, effects = 0;
        for (int f = 0; f < 200 && hit; ++f) {
            // The position is read before the step, while the loop condition has just shown that
            // the gift exists; the step itself may destroy it.
            EXPECT_LT(glm::distance(hit->transform()->position(), secondAt), 1e-4f)
                << "the hit item never flies";
            Step();
            lasers = std::max(lasers, Named("Laser"));
            effects = std::max(effects, Named("BombEffect"));
        }
        EXPECT_FALSE(hit);
        Seconds(1.0f);
        effects = std::max(effects, Named("BombEffect"));
        EXPECT_EQ(lasers, row.lasers);
        EXPECT_EQ(effects, row.effects);
        EXPECT_TRUE(Gifts().empty());
        EXPECT_EQ(eliminations_.size(), 5u) << "every gift of the box once";
        EXPECT_FALSE(ItemManager::isProcessingChain);
        // Rebuilds the fixture for the next row, since the box is now empty and the item state is
        // used up. The SetUp after the last row pairs with the TearDown that the test framework
        // calls itself.
        TearDown();
        SetUp();
    }
}

TEST_F(SpecialItemTest, SpecialItemCandyByTapShootsLasersThenTakesItsTargets) {
    Start();
    // Six gifts make one candy and five targets, so five lasers and six eliminations are expected.
    KeepInBox(6);
    ElementPrefab* candy = Carrier(0, ItemType::Candy);
    engine::Ref<engine::GameObject> ref = candy->gameObject();
    const int before = TotalCount();
    ItemManager::Instance()->StartCandyEffect(candy->gameObject(), false);
    // The waits add up in frames: 16 (0.27 s) is before the shots, 23 (0.38 s) after them, 42 (0.7
    // s) after the targets have gone, and 91 (1.5 s) after the candy itself has. Changing one wait
    // moves the checks that follow it.
    Seconds(0.25f);
    EXPECT_EQ(Named("Laser"), 0) << "the spin winds up first";
    Seconds(0.1f);
    EXPECT_EQ(Named("Laser"), 5);
    EXPECT_EQ(Gifts().size(), 6u);
    Seconds(0.3f);
    EXPECT_EQ(Gifts().size(), 1u) << "the targets go 0.3 s after the shots";
    EXPECT_TRUE(ref);
    Seconds(0.8f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Named("Laser"), 0);
    EXPECT_EQ(eliminations_.size(), 6u);
    EXPECT_EQ(TotalCount(), before - 6);
    EXPECT_TRUE(CandyView::processingCandies.empty());
}

TEST_F(SpecialItemTest, SpecialItemLaserPoseAndColour) {
    Start();
    const glm::vec3 start{0.5f, 2, -1}, target{-1.5f, 3, 2};
    engine::Ref<engine::GameObject> laser = CandyView::ShootLaser(start, target);
    // The offset is (-2, 1, 3), so d is the root of 14, about 3.74, and the centre lies at (-0.5,
    // 2.5, 0.5). Scaled by d / 2 along its own y axis, a mesh two units tall reaches exactly from
    // start to target.
    const float d = glm::distance(start, target);
    engine::Transform* t = laser->transform();
    EXPECT_LT(glm::distance(t->position(), (start + target) * 0.5f), 1e-4f);
    EXPECT_GT(glm::dot(t->up(), glm::normalize(target - start)), 0.9999f);
    EXPECT_LT(glm::distance(t->localScale(), glm::vec3(0.1f, d / 2, 0.1f)), 1e-5f);
    const engine::Material* material = laser->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader(), engine::Shader::Find("Unlit/Color"));
    const glm::vec4 colour = material->GetVector("_Color");
    EXPECT_LT(glm::distance(colour, glm::vec4(0.2f, 0.6f, 1, 1)), 1e-5f);
    Seconds(0.15f);
    // The beam doubles in thickness from 0.1 to 0.2 while its length is left alone, so its ends
    // stay on the two points.
    EXPECT_LT(glm::distance(t->localScale(), glm::vec3(0.2f, d / 2, 0.2f)), 1e-4f);
    Seconds(0.5f);
    EXPECT_FALSE(laser);
}

// ---- the chain queue and lifetimes -----------------------------------------------------------------------

TEST_F(SpecialItemTest, SpecialItemEmptiedBatchStillCostsItsWait) {
    Start();
    KeepInBox(4);
    ElementPrefab* gone = Gifts()[2];
    // The reference is taken while the gift lives and the gift is destroyed afterwards, so the
    // queue receives a batch that has an entry but nothing behind it.
    Batch emptied{gone->gameObject()};
    engine::Object::DestroyImmediate(gone->gameObject());
    ElementPrefab* bomb = Carrier(0, ItemType::Bomb);
    engine::Ref<engine::GameObject> ref = bomb->gameObject();
    ItemManager::Instance()->AddItemBatchToQueue(emptied);
    ItemManager::Instance()->AddItemBatchToQueue({bomb->gameObject()});
    EXPECT_TRUE(ItemManager::isProcessingChain);
    // 43 frames are 0.72 s, just before the second batch's turn at 0.75 s; 7 more make 0.83 s. The
    // bomb then goes at once, with no 2 s flight, because it comes from the queue and not from a
    // tap.
    Seconds(0.7f);
    EXPECT_TRUE(ref) << "its turn comes 0.75 s after the emptied batch";
    Seconds(0.1f);
    EXPECT_FALSE(ref);
    // Four gifts were kept and one was destroyed by hand, which leaves the bomb and two targets.
    EXPECT_EQ(eliminations_.size(), 3u);
    EXPECT_TRUE(ItemManager::isProcessingChain) << "until the queue is found empty";
    // The second batch costs its 0.75 s as well, so the flag falls at about 1.5 s, when the queue
    // is looked at again and found empty.
    Seconds(0.8f);
    EXPECT_FALSE(ItemManager::isProcessingChain);
}

TEST_F(SpecialItemTest, SpecialItemInTheBlackHoleModeCountsNothing) {
    Start();
    // The mode is switched after the level has started, so the box is the same as in the other
    // tests. Gifts are still taken out, nine as usual, but no event is raised and the kinds'
    // counts stay as they were.
    Cache::Game_cache::mode = Gamemode::BlackHolemode;
    const int before = TotalCount();
    ElementPrefab* bomb = Carrier(0, ItemType::Bomb);
    ItemManager::Instance()->StartBombEffect(bomb->gameObject(), false);
    Seconds(2.2f);
    EXPECT_EQ(Gifts().size(), 15u);
    EXPECT_TRUE(eliminations_.empty());
    EXPECT_EQ(TotalCount(), before);
}

TEST_F(SpecialItemTest, SpecialItemGiftsDestroyedMidEffectAreSkipped) {
    struct Row {
        const char* name;
        bool destroyBomb, destroyTargets, destroyManager;
        size_t counted;
    };
    // Of five gifts, two lost targets leave two others and the bomb, so 3 are counted. If the
    // bomb's gift or the manager is gone, the explosion does not happen and nothing is counted.
    const Row rows[] = {
        {"two targets gone", false, true, false, 3},
        {"the bomb's gift gone", true, false, false, 0},
        {"the manager gone", false, false, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        KeepInBox(5);
        ElementPrefab* bomb = Carrier(0, ItemType::Bomb);
        // The list is taken before the effect starts, so indexes 1 and 2 name targets and 0 the
        // bomb. Everything is destroyed about 1 s in, in the middle of the flight.
        std::vector<ElementPrefab*> gifts = Gifts();
        ItemManager::Instance()->StartBombEffect(bomb->gameObject(), false);
        Seconds(1.0f);
        if (row.destroyTargets)
            for (size_t k : {1u, 2u}) engine::Object::DestroyImmediate(gifts[k]->gameObject());
        if (row.destroyBomb) engine::Object::DestroyImmediate(bomb->gameObject());
        if (row.destroyManager) engine::Object::DestroyImmediate(ItemManager::Instance()->gameObject());
        Seconds(2.5f);
        EXPECT_EQ(eliminations_.size(), row.counted);
        // The bomb must leave the running set on the early endings too, not just after a full
        // explosion.
        EXPECT_TRUE(BombView::processingBombs.empty());
        EXPECT_EQ(Named("BombEffect"), 0);
        TearDown();
        SetUp();
    }
}

TEST_F(SpecialItemTest, SpecialItemQueueKeepsNothingOfAnUnloadedScene) {
    Start();
    engine::GameObject* gift = Gifts().front()->gameObject();
    // Put straight into the queue and not through AddItemBatchToQueue, so no chain starts and
    // nothing consumes the batch before the scene changes.
    ItemManager::pendingItemBatches.push_back({gift});
    engine::SceneManager::LoadScene("MainScene", engine::LoadSceneMode::Single);
    Step(2);
    ASSERT_EQ(ItemManager::pendingItemBatches.size(), 1u);
    // The batch itself stays queued, but its reference has turned false. The use count of 0 shows
    // that the queue does not keep the unloaded gift's memory alive.
    EXPECT_FALSE(ItemManager::pendingItemBatches.front().front());
    EXPECT_EQ(ItemManager::pendingItemBatches.front().front().weak().use_count(), 0);
}

// ---- the item box ----------------------------------------------------------------------------------------

class ItemBoxTest : public SpecialItemTest {
  protected:
    // Builds an item box by hand: a holder with the manager and a child as the slot that items are
    // parented to. The slot has to be set before AddItemToBox is called.
    void StartBox() {
        Start();
        engine::GameObject* holder = engine::GameObject::Create("ItemBoxManager");
        holder->transform()->SetPosition({0, 6, -3});
        engine::GameObject* slot = engine::GameObject::Create("ItemBox", holder->transform());
        box_ = holder->AddComponent<ItemBoxManager>();
        box_->itemBox = slot;
    }
    engine::GameObject* Item(ItemType kind) {
        // A kind without a registered template, such as the mirror, gets a bare object so that it
        // can go into the box like the others. A template that brings its own ItemData keeps it,
        // kind included.
        engine::GameObject* item = engine::Templates::Has(GetItemPath(kind))
                                       ? engine::Templates::Instantiate(GetItemPath(kind))
                                       : engine::GameObject::Create("MirrorItem");
        if (!item->GetComponent<ItemData>()) item->AddComponent<ItemData>()->itemType = kind;
        item->transform()->SetPosition({2, 6, -3});
        item->transform()->SetLocalScale(glm::vec3(0.3f));
        return item;
    }
    ItemBoxManager* box_ = nullptr;
};

TEST_F(ItemBoxTest, ItemBoxRunsTheItemsOwnKindAfterThreeSeconds) {
    struct Row {
        ItemType kind;
        const char* effect;  // the effect object seen, or none
        size_t taken;
        bool error;
    };
    // Eight gifts go, and not nine as with a tap, because the item in the box is not itself a
    // gift. The mirror has no effect, so it logs the error and takes nothing, yet the box must
    // still empty and the countdown end.
    const Row rows[] = {
        {ItemType::Candy, "Laser", 8, false},
        {ItemType::Bomb, "BombEffect", 8, false},
        {ItemType::Rocket, "RocketEffect", 8, false},
        {ItemType::Mirror, nullptr, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        StartBox();
        engine::Ref<engine::GameObject> item = Item(row.kind);
        box_->AddItemToBox(item.get(), ElementChainType::IsElementInClick);
        EXPECT_EQ(item->transform()->parent(), box_->itemBox->transform());
        // The item starts 2 units to the side at scale 0.3; within 28 frames it has been drawn to
        // the slot's origin and grown to scale 1.
        Seconds(0.45f);
        EXPECT_LT(glm::length(item->transform()->localPosition()), 1e-3f);
        EXPECT_LT(glm::distance(item->transform()->localScale(), glm::vec3(1)), 1e-3f);
        EXPECT_TRUE(ItemBoxCountDown::Instance()->isrun);
        // 145 frames on top of the 28 make 173, or 2.88 s, which is still inside the countdown.
        Seconds(2.4f);
        EXPECT_EQ(Gifts().size(), 24u) << "nothing before the 3 s";
        int seen = 0;
        // Four seconds cover the rest of the countdown, a bomb's 2 s flight and its burst. The
        // effect is looked for in every frame because it is gone again by the end.
        for (int f = 0; f < 60 * 4; ++f) {
            Step();
            if (row.effect) seen = std::max(seen, Named(row.effect));
        }
        if (row.effect) {
            EXPECT_GT(seen, 0);
        }
        EXPECT_EQ(Gifts().size(), 24u - row.taken);
        EXPECT_EQ(eliminations_.size(), row.taken);
        EXPECT_EQ(LogHas("没找到炸弹效果对象"), row.error);
        EXPECT_EQ(box_->itemBox->transform()->childCount(), 0) << "the box empties";
        EXPECT_FALSE(ItemBoxCountDown::Instance()->isrun);
        TearDown();
        SetUp();
    }
}

TEST_F(ItemBoxTest, ItemBoxOccupiedTakesNothingAndARunningCountdownIsNotStopped) {
    StartBox();
    engine::Ref<engine::GameObject> first = Item(ItemType::Bomb);
    engine::Ref<engine::GameObject> second = Item(ItemType::Candy);
    box_->AddItemToBox(first.get(), ElementChainType::IsElementInClick);
    box_->AddItemToBox(second.get(), ElementChainType::IsElementInClick);
    // The refused item keeps having no parent and is left untouched, so it stays with whoever
    // offered it.
    EXPECT_EQ(second->transform()->parent(), nullptr);
    EXPECT_EQ(box_->itemBox->transform()->childCount(), 1);
    ItemBoxCountDown::Instance()->StopCountDown();
    // 3.1 s is past the countdown itself, yet isrun is still set: it covers the item's effect too
    // and falls once that is over.
    Seconds(3.1f);
    EXPECT_TRUE(ItemBoxCountDown::Instance()->isrun);
    // The bomb flies 2 s from the box to the gifts and explodes there.
    Seconds(2.0f);
    EXPECT_FALSE(first);
    EXPECT_EQ(eliminations_.size(), 8u);
    EXPECT_TRUE(second) << "the second item was never taken in";
}

// ---- faces and numbers -----------------------------------------------------------------------------------

TEST_F(SpecialItemTest, SpecialItemManagersLogBeforeForwarding) {
    Start();
    engine::Transform* items = Director()->ItemsParent();
    struct Row {
        std::function<void()> call;
        const char* pick;
        const char* destroy;
    };
    engine::GameObject* holder = engine::GameObject::Create("Managers");
    auto* bomb = holder->AddComponent<BombManager>();
    auto* candy = holder->AddComponent<CandyManager>();
    auto* rocket = holder->AddComponent<RocketManager>();
    auto* mirror = holder->AddComponent<MirrorManager>();
    // Picking is static and destroying needs the component, so a row calls both through one
    // function, joined by a comma so that the pick runs first. The empty batch destroys nothing
    // and leaves just the log line to check.
    const Row rows[] = {
        {[&] { (void)BombManager::GetObjectsFromBox(1, items), bomb->DestroyObjects({}); },
         "炸弹调用GetObjectsFromBox", "炸弹调用DestroyObjects"},
        {[&] { (void)CandyManager::GetObjectsFromBox(1, items), candy->DestroyObjects({}); },
         "糖果调用GetObjectsFromBox", "糖果调用DestroyObjects"},
        {[&] { (void)RocketManager::GetObjectsFromBox(1, items), rocket->DestroyObjects({}); },
         "火箭调用GetObjectsFromBox", "火箭调用DestroyObjects"},
        {[&] { (void)MirrorManager::GetObjectsFromBox(1, items), mirror->DestroyObjects({}); },
         "镜子调用GetObjectsFromBox", "镜子调用DestroyObjects"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pick);
        row.call();
        // Exactly one line for each text shows that a manager logs under its own name and that
        // forwarding does not log it again.
        EXPECT_EQ(LogCount(row.pick), 1);
        EXPECT_EQ(LogCount(row.destroy), 1);
    }
    // Destroying through a face takes plain gifts out.
    mirror->DestroyObjects(Refs({Gifts()[0], Gifts()[1]}));
    EXPECT_EQ(eliminations_.size(), 2u);
}

TEST_F(SpecialItemTest, SpecialItemKindsNumbersAndHybridSums) {
    struct Kind {
        ItemType kind;
        int destroyNum, percent;
        const char *model, *effect, *animator;
    };
    const Kind kinds[] = {
        {ItemType::None, 0, 0, "", "", ""},
        {ItemType::Candy, 8, 5, "BombItem/Prefabv2/Candy", "Effect/3D/CandyEffect", "Effect/2D/Candy"},
        {ItemType::Bomb, 8, 5, "BombItem/Prefabv2/Bomb", "Effect/3D/BombEffect",
         "Effect/2D/AnimatorController"},
        {ItemType::Rocket, 8, 5, "BombItem/Prefabv2/Rocket", "Effect/3D/RocketEffect", "Effect/2D/Rocket"},
        {ItemType::Mirror, 8, 0, "", "", ""},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        EXPECT_EQ(ItemController::GetDestroyNum(k.kind), k.destroyNum);
        EXPECT_EQ(ItemController::GetCandyAttachmentPercent(k.kind), k.percent);
        EXPECT_EQ(GetItemPath(k.kind), k.model);
        EXPECT_EQ(GetItemEffectPath(k.kind), k.effect);
        EXPECT_EQ(GetItemAnimatorPath(k.kind), k.animator);
    }
    struct Sum {
        ItemType a, b;
        HybridItemType is;
        int value;
    };
    // The values fit one number per kind, 3 for candy, 8 for bomb, 15 for rocket and 21 for
    // mirror, added up: candy and bomb give 3 + 8 = 11, rocket and mirror 15 + 21 = 36. The six
    // sums all differ, so a sum names its pair, and the order of the two kinds does not matter.
    const Sum sums[] = {
        {ItemType::Candy, ItemType::Bomb, HybridItemType::Candy_Bomb, 11},
        {ItemType::Candy, ItemType::Rocket, HybridItemType::Candy_Rocket, 18},
        {ItemType::Candy, ItemType::Mirror, HybridItemType::Candy_Mirror, 24},
        {ItemType::Bomb, ItemType::Rocket, HybridItemType::Bomb_Rocket, 23},
        {ItemType::Bomb, ItemType::Mirror, HybridItemType::Bomb_Mirror, 29},
        {ItemType::Rocket, ItemType::Mirror, HybridItemType::Rocket_Mirror, 36},
    };
    for (const Sum& s : sums) {
        EXPECT_EQ(HybirdManager::GetHybridItem(s.a, s.b), s.is);
        EXPECT_EQ(HybirdManager::GetHybridItem(s.b, s.a), s.is);
        EXPECT_EQ(static_cast<int>(s.is), s.value);
    }
}

TEST_F(SpecialItemTest, SpecialItemControllerFacadeOverTheBox) {
    Start();
    // The first controller is kept across scenes; a later one destroys its object.
    engine::Ref<ItemController> first =
        engine::GameObject::Create("Controller")->AddComponent<ItemController>();
    engine::Ref<engine::GameObject> later = engine::GameObject::Create("Later");
    later->AddComponent<ItemController>();
    // The later controller's object goes during the step, the whole object and not just its
    // component.
    Step();
    EXPECT_FALSE(later);
    ElementPrefab* bomb = Carrier(0, ItemType::Bomb);
    ElementPrefab* plain = Gifts()[1];
    EXPECT_TRUE(ItemController::IsCheckElementWithItem(bomb->gameObject()));
    EXPECT_EQ(ItemController::GetItemType(bomb->gameObject()), ItemType::Bomb);
    EXPECT_FALSE(ItemController::IsCheckElementWithItem(plain->gameObject()));
    EXPECT_EQ(ItemController::GetItemType(plain->gameObject()), ItemType::None);
    // None destroys nothing; a kind sets off carried items as a tap and takes plain gifts out.
    ItemController::DestroyObjects(ItemType::None, Refs({plain}));
    EXPECT_TRUE(eliminations_.empty());
    // The two gifts part ways here: the plain one is taken out at once, which is the single
    // elimination, while the bomb begins its 2 s flight and would be counted at its explosion.
    ItemController::DestroyObjects(ItemType::Bomb, Refs({bomb, plain}));
    EXPECT_EQ(eliminations_.size(), 1u);
    EXPECT_EQ(BombView::processingBombs.size(), 1u);
    // The scene is replaced in the middle of that flight. The first controller survives the
    // change, while the bomb's gift does not.
    engine::SceneManager::LoadScene("MainScene", engine::LoadSceneMode::Single);
    Step(2);
    EXPECT_TRUE(first);
    // Its flight ends on a gift gone with the scene: the routine ends there, touching nothing.
    Seconds(2.0f);
    EXPECT_TRUE(BombView::processingBombs.empty());
    EXPECT_EQ(Named("BombEffect"), 0);
}

}  // namespace
}  // namespace game
