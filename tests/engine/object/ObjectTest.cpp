// Destruction through the object module's queue: at the end of the frame, after a delay of game time,
// refused for a transform, and the destroy-cancellation token.
#include "engine/async/Cancellation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Object;
using engine::Runtime;

class ObjectTest : public testing_support::RuntimeTest {};

TEST_F(ObjectTest, DestroyWaitsForTheEndOfTheFrameAndDelayCountsGameTime) {
    engine::Ref<GameObject> now = GameObject::Create("Now");
    engine::Ref<GameObject> later = GameObject::Create("Later");
    Object::Destroy(now.get());
    Object::Destroy(later.get(), 0.5f);
    EXPECT_TRUE(now) << "alive until the frame ends";
    Runtime::Step(0.125f);
    EXPECT_FALSE(now);
    EXPECT_TRUE(later);

    engine::Time::SetTimeScale(0.5f);  // a step of 0.25 s is 0.125 s of game time
    Runtime::Step(0.25f);
    Runtime::Step(0.25f);
    EXPECT_TRUE(later) << "0.375 s of game time";
    Runtime::Step(0.25f);
    EXPECT_FALSE(later);
}

TEST_F(ObjectTest, DestroyingATransformIsRefusedAndLogged) {
    auto* go = GameObject::Create("Holder");
    Object::Destroy(go->transform());
    Object::DestroyImmediate(go->transform());
    Runtime::Step(0.1f);
    EXPECT_FALSE(go->transform()->IsDestroyed());
    EXPECT_EQ(log_->Count("Destroying the Transform component is not permitted"), 2);
}

TEST_F(ObjectTest, TheDestroyTokenIsOnePerObjectAndCancelledOnDestroy) {
    auto* go = GameObject::Create("Owner");
    auto token = engine::GetCancellationTokenOnDestroy(go);
    auto again = engine::GetCancellationTokenOnDestroy(go);
    int calls = 0;
    auto registration = again.Register([&] { ++calls; });
    Object::DestroyImmediate(go);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(calls, 1) << "both calls gave the same token";
    EXPECT_TRUE(engine::GetCancellationTokenOnDestroy(go).IsCancellationRequested());
}

}  // namespace
