/*
 * Checks the engine's physics layer through its public components: layer filtering, ray and box
 * queries, forces, kinematic motion, sleeping, trigger events, collider shapes and contact
 * behaviour. A test builds a small scene with the fixture's helpers, advances it, and compares
 * poses, velocities, hits or event counts with values worked out by hand from the sizes and
 * positions. Time moves in two ways: frames of 1/60 s drive the 0.02 s fixed steps through the
 * runtime, so a frame may contain no step, while Physics::Simulate runs a step directly. Queries
 * are expected to see a transform, layer or active change at once, while motion and trigger events
 * need steps. Gravity, ignored layer pairs and the time scale are set through static calls, and
 * table-driven tests that build a scene per case destroy it before the next one.
 */
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerHandler.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Screen.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace engine::testphysics {
namespace {

// Checks the layer matrix twice, first as a table of flags and then by its effect on falling
// bodies, since a correct flag that the simulation does not consult would still let preview items
// collide with the floor.
TEST_F(PhysicsTest, LayerMatrixKeepsPreviewItemsApart) {
    struct Case {
        const char* a;
        const char* b;
        bool meet;
    };
    const Case cases[] = {
        {"Default", "Default", true},          {"Default", "Dynamic", true},
        {"Dynamic", "Dynamic", true},          {"Dynamic", "Stationary", true},
        {"PreviewItems", "Default", false},    {"PreviewItems", "Dynamic", false},
        {"Stationary", "PreviewItems", false}, {"PreviewItems", "PreviewItems", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // A layer name that resolves to a negative index ends the test here, before the index is
        // used to look up the matrix.
        ASSERT_GE(Layer(c.a), 0);
        ASSERT_GE(Layer(c.b), 0);
        // The getter answers "is this pair ignored", the opposite of the table's meet, hence the
        // negation.
        EXPECT_EQ(!Physics::GetIgnoreLayerCollision(Layer(c.a), Layer(c.b)), c.meet);
    }
    // The matrix acts on bodies: a box of a preview rig falls through the floor, a gift stays on it.
    GameObject* floor = Floor();
    floor->SetLayer(Layer("Default"));
    Rigidbody* gift = DynamicBox("Gift", {-2, 1, 0}, 0.5f);
    gift->gameObject()->SetLayer(Layer("Dynamic"));
    Rigidbody* preview = DynamicBox("Preview", {2, 1, 0}, 0.5f);
    preview->gameObject()->SetLayer(Layer("PreviewItems"));
    StepSeconds(1.5);
    // A box with edge 0.5 resting on the floor at y = 0 has its centre at 0.25. The preview box
    // falls freely for the same 1.5 s, about 11 units from y = 1, so -2 is passed with plenty of
    // room.
    EXPECT_NEAR(gift->transform()->position().y, 0.25f, 0.03f);
    EXPECT_LT(preview->transform()->position().y, -2.0f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    Floor()->SetLayer(Layer("Stationary"));
    Rigidbody* gift = DynamicBox("Gift", {0, 1, 0}, 0.5f);
    gift->gameObject()->SetLayer(Layer("Dynamic"));
    // The pair is switched off at run time, after the objects already have their layers. In 1 s of
    // free fall from y = 1 the gift reaches about -3.9, so -1 can only be passed by going through
    // the floor.
    Physics::IgnoreLayerCollision(Layer("Dynamic"), Layer("Stationary"));
    StepSeconds(1.0);
    EXPECT_LT(gift->transform()->position().y, -1.0f);
    // The third argument false makes the pair collide again. The setting belongs to the layer pair
    // and not to this test's objects, so it is put back explicitly.
    Physics::IgnoreLayerCollision(Layer("Dynamic"), Layer("Stationary"), false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layer("Dynamic"), Layer("Stationary")));
}

// The same box is hit or missed purely by its current layer, with no physics step between a
// SetLayer and the next ray. Code that re-layers a gift and picks it in one frame depends on this.
TEST_F(PhysicsTest, RayMasksFollowLayersInTheSameFrame) {
    const int mask = LayerMask::GetMask("Dynamic", "Stationary");
    GameObject* gift = Box("Gift", {0, 0, 5}, glm::vec3(1));
    gift->SetLayer(Layer("Default"));  // a gift in flight
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(ray, 100, mask).has_value());
    gift->SetLayer(Layer("Dynamic"));  // back in the box: no step in between
    auto hit = Physics::Raycast(ray, 100, mask);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject(), gift);
    // The box is centred at z = 5 with half size 0.5, so its near face is at 4.5, and the face
    // normal points back along the ray. This is also why a ray of length 4 misses further down.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    gift->SetLayer(Layer("Default"));
    EXPECT_FALSE(Physics::Raycast(ray, 100, mask).has_value());
    // Too short a ray misses; the default mask hits every layer but "Ignore Raycast".
    gift->SetLayer(Layer("Dynamic"));
    EXPECT_FALSE(Physics::Raycast(ray, 4.0f, mask).has_value());
    EXPECT_TRUE(Physics::Raycast(ray).has_value());
    gift->SetLayer(Layer("Ignore Raycast"));
    EXPECT_FALSE(Physics::Raycast(ray).has_value());
}

// Each case takes a near box out of ray queries in a different way, and the ray must then go on to
// the far box behind it. No step runs in between, so the change has to reach the query by itself.
TEST_F(PhysicsTest, RaysNeverHitTriggersDisabledCollidersOrInactiveObjects) {
    struct Case {
        const char* name;
        // Applied to the near box after the ray has been shown to hit it.
        std::function<void(GameObject*)> spoil;
    };
    const Case cases[] = {
        {"trigger", [](GameObject* go) { go->GetComponent<BoxCollider>()->SetIsTrigger(true); }},
        {"disabled", [](GameObject* go) { go->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"inactive", [](GameObject* go) { go->SetActive(false); }},
        {"inactive parent",
         [](GameObject* go) { go->transform()->parent()->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = GameObject::Create("Holder");
        // Near hangs under a holder so that the "inactive parent" case can switch off an ancestor
        // while the box's own active flag stays set.
        GameObject* near = Box("Near", {0, 0, 3}, glm::vec3(1), holder->transform());
        GameObject* far = Box("Far", {0, 0, 8}, glm::vec3(1));
        Ray ray{{0, 0, 0}, {0, 0, 1}};
        // Proves that Near blocks the ray first; without this, hitting Far afterwards would say
        // nothing about the change.
        ASSERT_EQ(Physics::Raycast(ray)->collider->gameObject(), near);
        c.spoil(near);
        auto hit = Physics::Raycast(ray);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject(), far);
        // Near is a child of the holder, so only the holder and Far are destroyed explicitly. A
        // box left on the ray would block it in the next case.
        Object::DestroyImmediate(holder);
        Object::DestroyImmediate(far);
    }
}

// Sends each gift's centre through WorldToScreenPoint and back through ScreenPointToRay, so a
// mismatch between the two projections shows up as a missed or wrong gift. The camera sits above
// and behind the row, pitched down by 40 degrees.
TEST_F(PhysicsTest, ARayFromAScreenPointHitsTheGiftDrawnThereNotATrigger) {
    Screen::SetSize(360, 640);
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 6, -6});
    camGo->transform()->SetEulerAngles({40, 0, 0});
    std::vector<GameObject*> gifts;
    for (int i = 0; i < 5; ++i) {
        // The gifts differ in x, y and z, so the round trip is tried at several depths and screen
        // positions: gift 3 is at (1, 0.5, 0.9), gift 4 at (2, 0, 1.2).
        GameObject* g =
            Box("Gift" + std::to_string(i), {-2.0f + i, 0.5f * (i % 2), 0.3f * i}, glm::vec3(0.6f));
        g->SetLayer(Layer("Dynamic"));
        gifts.push_back(g);
    }
    // A trigger zone over everything must not shadow the gifts.
    Box("Zone", {0, 1, 0}, {10, 4, 10})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    const int mask = LayerMask::GetMask("Dynamic", "Stationary");
    for (GameObject* g : gifts) {
        glm::vec3 screen = cam->WorldToScreenPoint(g->transform()->position());
        auto hit = Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y}),
                                    std::numeric_limits<float>::infinity(), mask);
        ASSERT_TRUE(hit.has_value()) << g->name();
        EXPECT_EQ(hit->collider->gameObject(), g);
    }
}

// Tells the four force modes apart by the speed they give after one step. Gravity is off so that
// nothing else adds to the velocity.
TEST_F(PhysicsTest, ImpulsesAndForcesChangeSpeedByTheirMode) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        glm::vec3 amount;
        float mass;
        float expectedVx;  // after one fixed step
    };
    const float dt = Time::fixedDeltaTime();
    // A mass of 2 separates the modes that divide by mass from those that do not. With a step of
    // 0.02 s, Impulse gives 4 / 2 = 2, VelocityChange gives 3, Force gives 10 * 0.02 / 2 = 0.1 and
    // Acceleration gives 10 * 0.02 = 0.2.
    const Case cases[] = {
        {ForceMode::Impulse, {4, 0, 0}, 2, 2},
        {ForceMode::VelocityChange, {3, 0, 0}, 2, 3},
        {ForceMode::Force, {10, 0, 0}, 2, 10 * dt / 2},
        {ForceMode::Acceleration, {10, 0, 0}, 2, 10 * dt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = DynamicBox("Body", {0, 0, 0});
        rb->SetMass(c.mass);
        rb->SetAngularDrag(0);
        Physics::SyncTransforms();
        rb->AddForce(c.amount, c.mode);
        // Exactly one step: Force and Acceleration scale with the step length, so a second step
        // would change what the table has to expect.
        Physics::Simulate(dt);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f);
        Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndSwitchingKeepsThePoseAndStopsTheBody) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = DynamicBox("Body", {1, 2, 3});
    rb->SetVelocity({5, 0, 0});
    StepFrames(6);
    const glm::vec3 moved = rb->transform()->position();
    // Six frames are 0.1 s, which at speed 5 is about 0.5 units, from x = 1 to 1.5. The bound of
    // 1.3 leaves room for a frame that falls between two fixed steps.
    EXPECT_GT(moved.x, 1.3f);
    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->velocity(), glm::vec3(0));
    // This impulse must be dropped and not stored: the checks after the switch back to dynamic
    // would see a speed or a drift if it were applied late.
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    StepFrames(6);
    EXPECT_NEAR(glm::distance(rb->transform()->position(), moved), 0, 1e-4f);
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), glm::vec3(0));
    // The body is at rest but must be awake after the switch, so that it reacts to whatever
    // surrounds it.
    EXPECT_FALSE(rb->IsSleeping());
    StepFrames(6);
    EXPECT_NEAR(glm::distance(rb->transform()->position(), moved), 0, 1e-4f);
}

TEST_F(PhysicsTest, ASleepingBodyWakesForAForce) {
    Floor();
    Rigidbody* rb = DynamicBox("Body", {0, 0.5f, 0});
    StepSeconds(3);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::Impulse);
    // Checked before any step runs: AddForce itself has to wake the body, otherwise a world that
    // skips steps while everything sleeps might not act on the impulse.
    EXPECT_FALSE(rb->IsSleeping());
    StepFrames(3);
    EXPECT_GT(rb->transform()->position().y, 0.55f);
}

// Drives a kinematic wall into a resting gift and checks at each step that the gift is pushed
// ahead of it. The wall starts with its face at x = -1.4 and the gift's back is at -0.375, so
// contact comes after a little over 2 s of the 6 s run.
TEST_F(PhysicsTest, AWallDrivenAtMaxSpeedPushesARestingGiftAndNeverPassesIt) {
    Floor();
    Rigidbody* gift = DynamicBox("Gift", {0, 0.375f, 0}, 0.75f);
    GameObject* wall = Box("Wall", {-1.5f, 1, 0}, {0.2f, 2, 3});
    Rigidbody* wallBody = Body(wall, true);
    auto wallMaterial = PhysicsMaterial::Create("Box side walls (runtime)");
    // Zero friction with the Minimum mode makes the wall slippery even against a material that
    // averages, as Minimum outranks Average. The gift is then moved by the wall's push and not
    // dragged by its surface.
    wallMaterial->dynamicFriction = wallMaterial->staticFriction = 0;
    wallMaterial->frictionCombine = wallMaterial->bounceCombine = PhysicsMaterialCombine::Minimum;
    wall->GetComponent<BoxCollider>()->SetMaterial(wallMaterial);
    StepSeconds(0.5);
    const float speed = 0.45f;
    float wallX = -1.5f;
    for (int step = 0; step < 300; ++step) {  // 6 s of fixed steps
        wallX += speed * Time::fixedDeltaTime();
        // One target per step keeps the motion at 0.009 units a step. Physics::Simulate is called
        // directly so that moves and steps stay paired one to one, which frames would not
        // guarantee.
        wallBody->MovePosition({wallX, 1, 0});
        Physics::Simulate(Time::fixedDeltaTime());
        // Half the wall's thickness is 0.1 and half the gift's edge is 0.375, so these are the two
        // faces that meet. The check allows 0.05 of overlap for the contact solver.
        const float wallFace = wallBody->transform()->position().x + 0.1f;
        const float giftBack = gift->transform()->position().x - 0.375f;
        ASSERT_GE(giftBack, wallFace - 0.05f) << "the wall passed into the gift at step " << step;
    }
    // The gift's resistance must not hold the kinematic wall back. The target ends at -1.5 + 0.45
    // * 6 = 1.2, which puts the wall's face at 1.3 and the pushed gift's centre near 1.675.
    EXPECT_NEAR(wallBody->transform()->position().x, wallX, 1e-4f);
    EXPECT_GT(gift->transform()->position().x, 1.0f);  // pushed along, not left behind
    EXPECT_NEAR(gift->transform()->position().y, 0.375f, 0.05f);
}

// The counterpart of MovePosition: writing the transform must not count as travel from -2 to 2. If
// the jump were turned into a velocity or swept, the gift at x = 0 would be knocked away.
TEST_F(PhysicsTest, SettingAKinematicTransformTeleportsWithoutPushing) {
    Floor();
    Rigidbody* gift = DynamicBox("Gift", {0, 0.375f, 0}, 0.75f);
    Rigidbody* wall = Body(Box("Wall", {-2, 1, 0}, {0.2f, 2, 3}), true);
    StepSeconds(0.5);
    wall->transform()->SetPosition({2, 1, 0});  // straight through the gift
    StepSeconds(0.5);
    EXPECT_NEAR(gift->transform()->position().x, 0, 0.05f);
}

// Counts the trigger callbacks that reach the object it sits on. Tests compare exact counts, so a
// repeated enter or a lost exit both show.
struct TriggerLog : public ComponentBase<TriggerLog>, public TriggerHandler {
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// However a gift stops overlapping a zone, the zone's handler must hear one exit. Game logic that
// counts occupants would drift if a destroyed, disabled or re-layered gift left silently.
TEST_F(PhysicsTest, EveryWayOutOfATriggerGivesOneExit) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody*)> leave;
    };
    // Only the first case moves the gift; in the others it stays at the centre and the pair ends
    // for another reason. The last one expects two triggers not to count as an overlapping pair.
    const Case cases[] = {
        {"moved out",
         [](Rigidbody* rb) {
             rb->transform()->SetPosition({0, 20, 0});
         }},
        {"destroyed", [](Rigidbody* rb) { Object::Destroy(rb->gameObject()); }},
        {"collider disabled", [](Rigidbody* rb) { rb->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"object deactivated", [](Rigidbody* rb) { rb->gameObject()->SetActive(false); }},
        {"re-layered",
         [](Rigidbody* rb) { rb->gameObject()->SetLayer(LayerMask::NameToLayer("PreviewItems")); }},
        {"made a trigger", [](Rigidbody* rb) { rb->GetComponent<BoxCollider>()->SetIsTrigger(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(4));
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Body(zone, true);
        auto* zoneLog = zone->AddComponent<TriggerLog>();
        Rigidbody* gift = DynamicBox("Gift", {0, 0, 0}, 0.5f);
        // Without gravity the gift floats at the zone's centre, so it leaves only by the case's
        // own action.
        gift->SetUseGravity(false);
        auto* giftLog = gift->gameObject()->AddComponent<TriggerLog>();
        // The Ref tests false once the object is destroyed, which lets the cleanup below skip it.
        // The raw gift pointer must not be used after the leave action.
        Ref<GameObject> giftObject(gift->gameObject());  // the case may destroy it
        StepFrames(3);
        EXPECT_EQ(zoneLog->enters, 1);
        EXPECT_EQ(giftLog->enters, 1);
        EXPECT_EQ(zoneLog->exits, 0);
        c.leave(gift);
        StepFrames(5);
        EXPECT_EQ(zoneLog->exits, 1);
        // The enter count must still be 1: a pair that ended and began again during these frames
        // would raise it.
        EXPECT_EQ(zoneLog->enters, 1);
        Object::DestroyImmediate(zone);
        if (giftObject) Object::DestroyImmediate(giftObject.get());
        // Runs a frame on the emptied scene, so that what is left of this case's contacts is dealt
        // with before the next case builds its own zone.
        StepFrames(1);
    }
}

// A world where everything sleeps is not stepped again until something changes; every kind of change
// still reaches the sleeping body at once.
TEST_F(PhysicsTest, ARestedWorldSkipsItsStepsAndAnyChangeStepsItAgain) {
    // Extremes of the gift's position over the frames after the change. The start values lie far
    // outside the scene, so the first sample replaces them; extremes are kept because some answers
    // pass, such as the peak of a hop.
    struct Seen {
        float lowest = 1e9f, highest = -1e9f, furthest = -1e9f;
    };
    struct Case {
        const char* name;
        std::function<void(GameObject* floor, Rigidbody* wall, Rigidbody* gift)> change;
        // Decides from the recorded extremes whether the gift reacted as this change demands.
        std::function<bool(const Seen&)> answered;
    };
    const Case cases[] = {
        {"floor removed", [](GameObject* floor, Rigidbody*, Rigidbody*) { Object::Destroy(floor); },
         [](const Seen& s) { return s.lowest < -0.5f; }},
        {"impulse",
         [](GameObject*, Rigidbody*, Rigidbody* gift) {
             gift->AddForce({0, 5, 0}, ForceMode::Impulse);
         },
         [](const Seen& s) { return s.highest > 1.0f; }},
        {"wall driven into it",
         [](GameObject*, Rigidbody* wall, Rigidbody*) {
             // Half the wall is 0.1 thick, so its face ends at x = -0.35, while the gift's side is
             // at -0.5. The overlap of 0.15 has to be pushed out, which carries the gift past the
             // 0.1 that is asked for.
             wall->MovePosition({-0.45f, 1, 0});
         },
         [](const Seen& s) { return s.furthest > 0.1f; }},
        {"gift switched to kinematic and back",
         [](GameObject*, Rigidbody*, Rigidbody* gift) {
             // While kinematic, the gift is lifted to y = 2, then handed back to gravity. It must
             // be seen both above 1.5 and below 1, which proves that it was moved and then fell
             // instead of hanging asleep in the air.
             gift->SetIsKinematic(true);
             gift->transform()->SetPosition({0, 2, 0});
             gift->SetIsKinematic(false);
         },
         [](const Seen& s) { return s.lowest < 1.0f && s.highest > 1.5f; }},
    };
    auto& world = physics_detail::PhysicsWorld::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* floor = Floor(0, 0.2f, 4);
        Rigidbody* wall = Body(Box("Wall", {-1.5f, 1, 0}, {0.2f, 2, 3}), true);
        Rigidbody* gift = DynamicBox("Gift", {0, 0.5f, 0});
        Ref<GameObject> floorObject(floor);
        StepSeconds(3);
        ASSERT_TRUE(gift->IsSleeping());
        const long long before = world.skippedSteps();
        StepSeconds(1);
        // One second holds about 50 fixed steps, and nearly all of them must be skipped; 45 leaves
        // a margin for step timing.
        EXPECT_GE(world.skippedSteps() - before, 45) << "a rested world is stepped again and again";
        c.change(floor, wall, gift);
        // Read after the change but before any further frame, so that a difference from here on
        // can only come from a step skipped after the change.
        const long long atChange = world.skippedSteps();
        Seen seen;
        for (int frame = 0; frame < 60; ++frame) {
            StepFrames(1);
            const glm::vec3 p = gift->transform()->position();
            seen.lowest = std::min(seen.lowest, p.y);
            seen.highest = std::max(seen.highest, p.y);
            seen.furthest = std::max(seen.furthest, p.x);
            // Two frames last 1/30 s, longer than a 0.02 s step, so at least one step has come due
            // by now. After a single frame the check could pass without any step being due.
            if (frame == 1)
                EXPECT_EQ(world.skippedSteps(), atChange) << "a step after the change was skipped";
        }
        EXPECT_TRUE(c.answered(seen)) << seen.lowest << " .. " << seen.highest << ", x " << seen.furthest;
        Object::DestroyImmediate(wall->gameObject());
        Object::DestroyImmediate(gift->gameObject());
        // The "floor removed" case has already destroyed the floor, and the Ref is then empty.
        if (floorObject) Object::DestroyImmediate(floorObject.get());
        StepFrames(1);
    }
}

// A collider set down by its transform onto a sleeping body, or taken from under one, wakes it: Bullet
// alone wakes a sleeper only for an active body that touches it, and a teleported static or kinematic
// collider is neither.
TEST_F(PhysicsTest, TeleportWakes) {
    struct Case {
        const char* name;
        bool kinematic;
        bool fromUnder;  // the collider is the body's support and is taken away; else it lands on the body
    };
    const Case cases[] = {
        {"static collider into the body", false, false},
        {"kinematic body into the body", true, false},
        {"static support taken away", false, true},
        {"kinematic support taken away", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* floor = Floor(-3, 0.2f, 20);  // catches the body once its support is gone
        // The support's top is at y = 0, so the unit-sized sleeper rests with its centre at 0.5.
        GameObject* support = Box("Support", {0, -0.1f, 0}, {4, 0.2f, 4});
        if (c.kinematic) Body(support, true);
        // When the support is taken away, it is itself the mover. Otherwise a separate box waits
        // at x = 6, clear of the support's edge at x = 2, and has no effect until it is
        // teleported.
        GameObject* mover = c.fromUnder ? support : Box("Mover", {6, 0.5f, 0}, {1.2f, 1.2f, 1.2f});
        if (!c.fromUnder && c.kinematic) Body(mover, true);
        Rigidbody* body = DynamicBox("Sleeper", {0, 0.5f, 0});
        StepSeconds(3);
        ASSERT_TRUE(body->IsSleeping());
        const glm::vec3 rested = body->transform()->position();
        // Either the support goes to z = 9, where it covers only 7 to 11, or the mover lands at x
        // from -0.3 to 0.9 and y from 0.1 to 1.3, deep inside a sleeper that spans -0.5 to 0.5 and
        // 0 to 1.
        mover->transform()->SetPosition(c.fromUnder ? glm::vec3(0, -0.1f, 9) : glm::vec3(0.3f, 0.7f, 0));
        // The next physics step (a 60 Hz frame may fall between two of the 50 Hz steps).
        StepFrames(2);
        EXPECT_FALSE(body->IsSleeping()) << "the body woke at the step after the teleport";
        StepSeconds(1);
        // Measured from the rested pose. With its support gone the body drops towards the floor at
        // -3, about 3 units; with a collider inside it, it may be pushed out in any direction, so
        // only the length is checked.
        const glm::vec3 moved = body->transform()->position() - rested;
        if (c.fromUnder)
            EXPECT_LT(moved.y, -1.0f) << "the body fell once its support was gone";
        else
            EXPECT_GT(glm::length(moved), 0.2f) << "the collider pushed the body out of itself";
        // In the support cases mover and support are the same object, which must be destroyed once
        // only.
        if (mover != support) Object::DestroyImmediate(mover);
        for (GameObject* go : {floor, support, body->gameObject()}) Object::DestroyImmediate(go);
        StepFrames(1);
    }
}

// The zone has no Rigidbody, and two colliders lie inside it: a plain static one and one with a
// kinematic body. A single enter shows that a body on the other side is enough, even a kinematic
// one, and that static scenery is not reported.
TEST_F(PhysicsTest, ATriggerWithoutBodyIgnoresStaticCollidersButSeesBodies) {
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(4));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone->AddComponent<TriggerLog>();
    Box("StaticInside", {0, 0, 0}, glm::vec3(1));
    Body(Box("KinematicInside", {1, 0, 0}, glm::vec3(0.5f)), true);
    StepFrames(3);
    EXPECT_EQ(log->enters, 1);
}

// After falling about 20 units the gift moves at nearly 20 units a second, or 0.4 per step. That
// is eight times the floor's thickness and twice the gift's own edge, so checking only the
// positions at each step could miss the floor.
TEST_F(PhysicsTest, ASmallFastGiftNeverFallsThroughAThinFloor) {
    Floor(0, 0.05f);
    Rigidbody* gift = DynamicBox("Gift", {0, 20, 0}, 0.2f);
    gift->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    float lowest = 100;
    for (int i = 0; i < 240; ++i) {
        Runtime::Step(1.0f / 60);
        // The lowest point is tracked over all 240 frames, about 4 s, because a gift that dipped
        // through and was pushed back up would look right at the end. The fall itself takes about
        // 2 s.
        lowest = std::min(lowest, gift->transform()->position().y);
    }
    EXPECT_GT(lowest, 0.0f);
    EXPECT_NEAR(gift->transform()->position().y, 0.1f, 0.03f);
}

// Child colliders act as the shape of the body above them, and switching which child is active
// must change that shape without a step.
TEST_F(PhysicsTest, SwitchingTheShownStageChangesTheCollider) {
    Floor();
    GameObject* gift = GameObject::Create("Gift");
    gift->transform()->SetPosition({0, 0, 5});
    Body(gift, true);
    GameObject* root = GameObject::Create("[ROOT]", gift->transform());
    GameObject* small = Box("0", {0, 0, 5}, glm::vec3(0.5f), root->transform());
    GameObject* big = Box("1", {0, 0, 5}, glm::vec3(2.0f), root->transform());
    big->SetActive(false);
    // At y = 0.8 the ray passes over the small stage, whose top is at 0.25, and strikes the big
    // one, whose top is at 1. The big box's near face is at 5 - 1 = 4.
    Ray high{{0, 0.8f, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(high).has_value());
    small->SetActive(false);
    big->SetActive(true);
    auto hit = Physics::Raycast(high);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject(), big);
    // The hit names the child's collider but the ancestor's rigidbody, so a caller can get from a
    // stage's shape to the gift that owns it.
    EXPECT_EQ(hit->rigidbody, gift->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, ChildrenFollowAScaledTurningParent) {
    Physics::SetGravity({0, 0, 0});
    GameObject* parent = GameObject::Create("ItemsParent");
    parent->transform()->SetLocalScale(glm::vec3(2));
    GameObject* child = Box("Child", {0, 0, 0}, glm::vec3(0.5f), parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});  // world (2, 0, 0), 1 unit wide
    Body(child, true);
    // Gives the x where a ray along +x at the given z first hits. A miss returns -100, far below
    // any real hit since the ray starts at -10, so the later "less than -50" check means "nothing
    // there".
    auto hitX = [](float z) {
        auto hit = Physics::Raycast(Ray{{-10, 0, z}, {1, 0, 0}});
        return hit ? hit->point.x : -100.0f;
    };
    // Local x = 1 under a scale of 2 is world x = 2, and the 0.5 box becomes 1 wide, so its left
    // face is at 1.5.
    EXPECT_NEAR(hitX(0), 1.5f, 1e-3f);
    // A quarter turn about y carries the child to (0, 0, -2).
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(hitX(-2), -0.5f, 1e-3f);
    EXPECT_LT(hitX(0), -50);
    // A dynamic child moves in world units and its pose comes back through the parent.
    Rigidbody* falling = DynamicBox("Falling", {0, 0, 0}, 0.5f, parent->transform());
    // Local y = 5 is world y = 10 under the doubled parent. The pose is synchronised before the
    // real velocity is set, so the second of motion starts from there.
    falling->transform()->SetLocalPosition({0, 5, 0});
    falling->SetVelocity({0, 0, 0});
    Physics::SyncTransforms();
    falling->SetVelocity({0, -3, 0});
    for (int i = 0; i < 50; ++i) Physics::Simulate(0.02f);  // 1 s
    EXPECT_NEAR(falling->transform()->position().y, 10 - 3, 0.02f);
    // Three world units down leaves world y = 7, which is 3.5 in the parent's space. Writing the
    // world value back as local would give 7 here, and the scale check catches a write-back that
    // loses the parent's scale.
    EXPECT_NEAR(falling->transform()->localPosition().y, 3.5f, 0.01f);
    EXPECT_NEAR(falling->transform()->lossyScale().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, ShapesFollowWorldScaleFromZero) {
    GameObject* gift = Box("Gift", {0, 0, 5}, glm::vec3(1));
    Body(gift, true);
    gift->transform()->SetLocalScale(glm::vec3(0));
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit.has_value());  // a speck, never a zero or broken shape
    EXPECT_NEAR(hit->distance, 5.0f, 0.01f);
    // The shape must recover from the zero scale: half of 0.5 is 0.25, so the face moves to 5 -
    // 0.25 = 4.75.
    gift->transform()->SetLocalScale(glm::vec3(0.5f));
    EXPECT_NEAR(Physics::Raycast(ray)->distance, 4.75f, 1e-3f);
    // A scale that is not a number must still leave a shape that rays can hit; no particular size
    // is promised, so only the hit is checked.
    gift->transform()->SetLocalScale(glm::vec3(std::nanf("")));
    EXPECT_TRUE(Physics::Raycast(ray).has_value());
}

TEST_F(PhysicsTest, TimeScaleZeroStepsNothing) {
    Rigidbody* rb = DynamicBox("Body", {0, 10, 0});
    StepFrames(10);
    const float y = rb->transform()->position().y;
    ASSERT_LT(y, 10.0f);
    Time::SetTimeScale(0);
    StepFrames(60);
    // Compared exactly, not within a tolerance: at time scale 0 no step may run, so not even
    // rounding may alter the pose.
    EXPECT_EQ(rb->transform()->position().y, y);
    Time::SetTimeScale(1);
    StepFrames(5);
    EXPECT_LT(rb->transform()->position().y, y);
}

TEST_F(PhysicsTest, MaterialsCombineByTheStrongerMode) {
    using M = PhysicsMaterialCombine;
    struct Case {
        float a;
        M ma;
        float b;
        M mb;
        float expected;
    };
    // When two materials ask for different modes, one outranks the other, in the order Average,
    // Minimum, Multiply, Maximum. Row by row: (0.6 + 0.2) / 2 = 0.4, min(0.6, 0) = 0, 0.5 * 0.4 =
    // 0.2 and max(0.5, 0.4) = 0.5.
    const Case cases[] = {
        {0.6f, M::Average, 0.2f, M::Average, 0.4f},
        {0.6f, M::Average, 0.0f, M::Minimum, 0.0f},
        {0.5f, M::Multiply, 0.4f, M::Minimum, 0.2f},
        {0.5f, M::Maximum, 0.4f, M::Multiply, 0.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(c.a, c.ma, c.b, c.mb), c.expected);
}

TEST_F(PhysicsTest, ColliderRaycastSeesOnlyItselfAndItsBoundsFollowTheObject) {
    GameObject* a = Box("A", {0, 0, 3}, glm::vec3(1));
    GameObject* b = Box("B", {0, 0, 6}, {1, 2, 1});
    b->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    // Collider::Raycast tests this one shape, so A standing in front does not block it, and being
    // a trigger does not exclude B as it would in a world query. B's near face is at 6 - 0.5 =
    // 5.5.
    auto hit = b->GetComponent<BoxCollider>()->Raycast(ray, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_FALSE(a->GetComponent<BoxCollider>()->Raycast(ray, 2).has_value());
    b->transform()->SetLocalScale({2, 1, 1});
    Bounds bb = b->GetComponent<BoxCollider>()->bounds();
    // The x extent is half of size 1 times scale 2, and the y extent is half of size 2 at scale 1.
    // No step runs before the bounds are read.
    EXPECT_NEAR(bb.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bb.extents.y, 1.0f, 1e-5f);
    b->GetComponent<BoxCollider>()->SetEnabled(false);
    // A disabled collider reports empty bounds, so code that merges bounds must not take them for
    // a real box.
    EXPECT_EQ(b->GetComponent<BoxCollider>()->bounds().extents, glm::vec3(0));
    EXPECT_FALSE(b->GetComponent<BoxCollider>()->Raycast(ray, 100).has_value());
}

TEST_F(PhysicsTest, OverlapBoxFindsCollidersButNotTriggers) {
    GameObject* a = Box("A", {0, 0, 0}, glm::vec3(1));
    Box("Far", {5, 0, 0}, glm::vec3(1));
    Box("Zone", {0, 0, 0}, glm::vec3(3))->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* sphere = GameObject::Create("Ball");
    sphere->transform()->SetPosition({1.2f, 0, 0});
    sphere->AddComponent<SphereCollider>()->SetRadius(0.5f);
    sphere->SetLayer(Layer("Dynamic"));
    // The second argument is half sizes, so the query covers x from 0 to 1. A reaches up to 0.5
    // and the ball starts at 0.7, so both count; Far starts at 4.5, and the zone overlaps but is a
    // trigger.
    auto found = Physics::OverlapBox({0.5f, 0, 0}, glm::vec3(0.5f));
    EXPECT_EQ(found.size(), 2u);
    auto onlyDynamic = Physics::OverlapBox({0.5f, 0, 0}, glm::vec3(0.5f), glm::quat(1, 0, 0, 0),
                                           LayerMask::GetMask("Dynamic"));
    ASSERT_EQ(onlyDynamic.size(), 1u);
    EXPECT_EQ(onlyDynamic[0]->gameObject(), sphere);
    (void)a;
}

TEST_F(PhysicsTest, ConvexMeshCollidersKeepTheirPointBudget) {
    MeshBuilder mb;
    mb.AddSphere({0, 0, 0}, 0.5f, 24, 16);
    auto mesh = mb.Build("Ball");
    GameObject* go = GameObject::Create("Hull");
    go->transform()->SetPosition({0, 0, 4});
    auto* mc = go->AddComponent<MeshCollider>();
    // The budget is set before the mesh, so it already holds when the mesh is assigned.
    mc->SetMaxHullPoints(32);
    mc->SetSharedMesh(mesh);
    EXPECT_LE(mc->hullPoints().size(), 32u);
    // The lower bound guards against a hull cut down so far that it no longer resembles the ball.
    EXPECT_GE(mc->hullPoints().size(), 20u);
    auto hit = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit.has_value());
    // A hull made from points on the sphere lies inside it, so the ray may hit slightly beyond the
    // ideal 4 - 0.5 = 3.5; the tolerance covers that flattening.
    EXPECT_NEAR(hit->distance, 3.5f, 0.06f);
}

// Twenty-seven gifts start overlapping, with centres 0.35 apart for an edge of 0.75. They must
// separate without being shot out of the box or through its floor.
TEST_F(PhysicsTest, AHeapThatStartsInsideItselfPartsGently) {
    Floor();
    // Walls around a 3 x 3 cell area (the gifts need about 2.5 units once apart).
    for (int side = 0; side < 4; ++side) {
        glm::vec3 pos =
            side < 2 ? glm::vec3(side == 0 ? -1.6f : 1.6f, 3, 0) : glm::vec3(0, 3, side == 2 ? -1.6f : 1.6f);
        glm::vec3 size = side < 2 ? glm::vec3(0.2f, 6, 3.4f) : glm::vec3(3.4f, 6, 0.2f);
        Body(Box("Wall", pos, size), true);
    }
    std::vector<Rigidbody*> gifts;
    for (int layer = 1; layer <= 3; ++layer)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                Rigidbody* rb =
                    DynamicBox("Gift", {(col - 1) * 0.35f, layer * 0.35f, (row - 1) * 0.35f}, 0.75f);
                // Limits how fast the solver may push overlapping bodies apart. Without a cap,
                // such deep overlaps could be resolved as large velocities and throw gifts over
                // the walls.
                rb->SetMaxDepenetrationVelocity(1);
                rb->SetSolverIterations(8);
                rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
                gifts.push_back(rb);
            }
    float fastest = 0;
    for (int i = 0; i < 180; ++i) {
        Runtime::Step(1.0f / 60);
        // The peak is taken over every gift and frame, because a burst at the start would have
        // died down by the end of the 3 s.
        for (Rigidbody* rb : gifts) fastest = std::max(fastest, glm::length(rb->velocity()));
    }
    EXPECT_LT(fastest, 4.0f);
    for (Rigidbody* rb : gifts) {
        glm::vec3 p = rb->transform()->position();
        // The walls' inner faces are at 1.6 - 0.1 = 1.5, so a centre beyond that has left the box.
        // The heights are bounded by the floor below and the walls' top at y = 6.
        EXPECT_LT(std::abs(p.x), 1.5f);
        EXPECT_LT(std::abs(p.z), 1.5f);
        EXPECT_GT(p.y, 0.2f);
        EXPECT_LT(p.y, 6.0f);
    }
}

TEST_F(PhysicsTest, BodiesWithoutCollidersStillFall) {
    GameObject* go = GameObject::Create("Empty");
    go->transform()->SetPosition({0, 5, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    StepSeconds(0.5);
    EXPECT_LT(rb->transform()->position().y, 4.0f);
    // Half a second of gravity gives about -4.9. The tolerance of 0.3 is about one and a half
    // steps' worth of speed, since each 0.02 s step adds roughly 0.2.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.3f);
}

TEST_F(PhysicsTest, CapsulesAndSpheresFollowTheirScaleRules) {
    GameObject* go = GameObject::Create("Capsule");
    go->transform()->SetPosition({0, 0, 5});
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3);
    // The height of 3 includes the round caps, so the capsule spans y from -1.5 to 1.5 and its
    // straight part reaches 1. At 0.9 the ray meets the full radius, at 5 - 0.5 = 4.5, and at 1.6
    // it passes above the tip.
    EXPECT_NEAR(Physics::Raycast(Ray{{0, 0.9f, 0}, {0, 0, 1}})->distance, 4.5f, 0.01f);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 1.6f, 0}, {0, 0, 1}}).has_value());
    go->transform()->SetLocalScale({2, 1, 1});  // the radius follows the wider axis
    // With x scaled by 2 the radius becomes 1 in every direction across the axis, so the surface
    // also comes closer along z, to 5 - 1 = 4, though z itself is not scaled.
    EXPECT_NEAR(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}})->distance, 4.0f, 0.01f);
}

}  // namespace
}  // namespace engine::testphysics
