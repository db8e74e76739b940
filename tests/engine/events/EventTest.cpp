// Delegates compare by object and method, carry their subscriber names, and events raise the list
// they took: changes during a raise apply from the next raise.
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
// The tests count calls through clicks. The enclosing namespace game matters too: the expected
// subscriber names leave it out.
class Inventory {
  public:
    void HandleObjectClick(int) { ++clicks; }
    void Other(int) {}
    int clicks = 0;
};
namespace Corvanta::Tools {
// Nested namespaces show that only the outer game is dropped from the name; the others stay and
// are joined with dots.
struct Lifetime {
    void OnSceneChange(int) {}
};
}  // namespace Corvanta::Tools
void FreeHandler(int) {}
}  // namespace game

namespace {

using engine::Delegate;
using engine::Event;

TEST(DelegateTest, NamesFollowTheSubscriber) {
    game::Inventory inv;
    game::Corvanta::Tools::Lifetime life;
    EXPECT_EQ(engine::Bind<&game::Inventory::HandleObjectClick>(&inv).SubscriberName(),
              "Inventory.HandleObjectClick");
    EXPECT_EQ(engine::Bind<&game::Corvanta::Tools::Lifetime::OnSceneChange>(&life).SubscriberName(),
              "Corvanta.Tools.Lifetime.OnSceneChange");
    EXPECT_EQ(Delegate<void(int)>::Bind<&game::FreeHandler>().SubscriberName(), "FreeHandler");
    // A lambda has no method to take a name from, so it gets this fixed one.
    EXPECT_EQ(Delegate<void(int)>([](int) {}).SubscriberName(), "UnknownSubscriber");
}

TEST(DelegateTest, EqualWhenObjectAndMethodAreEqual) {
    game::Inventory a, b;
    EXPECT_EQ(engine::Bind<&game::Inventory::HandleObjectClick>(&a),
              engine::Bind<&game::Inventory::HandleObjectClick>(&a));
    EXPECT_FALSE(engine::Bind<&game::Inventory::HandleObjectClick>(&a) ==
                 engine::Bind<&game::Inventory::HandleObjectClick>(&b));
    EXPECT_FALSE(engine::Bind<&game::Inventory::HandleObjectClick>(&a) ==
                 engine::Bind<&game::Inventory::Other>(&a));
    // A copy stays equal to its source, but a second lambda with the same text does not. Whoever
    // wants to unsubscribe a lambda must therefore keep the delegate, as the tests below do.
    Delegate<void(int)> lambda([](int) {});
    Delegate<void(int)> copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == Delegate<void(int)>([](int) {}));
}

// Equal subscriptions are not merged: the first raise calls both and gives 2 clicks, one is then
// removed, and the second raise adds a single click to make 3.
TEST(EventTest, UnsubscribeRemovesTheLastEqualSubscription) {
    Event<int> e;
    game::Inventory inv;
    e.Subscribe(engine::Bind<&game::Inventory::HandleObjectClick>(&inv));
    e.Subscribe(engine::Bind<&game::Inventory::HandleObjectClick>(&inv));
    e.Raise(1);
    EXPECT_EQ(inv.clicks, 2);
    e.Unsubscribe(engine::Bind<&game::Inventory::HandleObjectClick>(&inv));
    e.Raise(1);
    EXPECT_EQ(inv.clicks, 3);
    e.Unsubscribe(engine::Bind<&game::Inventory::Other>(&inv));  // not subscribed: nothing happens
    EXPECT_EQ(e.Count(), 1);
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> e;
    std::string log;
    Delegate<void()> second([&] { log += "second;"; });
    Delegate<void()> added([&] { log += "added;"; });
    // Removes a handler that has not run yet and adds a new one, both while the raise is going on.
    // The log must still show "first;second;" and no "added;".
    Delegate<void()> first([&] {
        log += "first;";
        e.Unsubscribe(second);
        e.Subscribe(added);
    });
    e.Subscribe(first);
    e.Subscribe(second);
    e.Raise();
    EXPECT_EQ(log, "first;second;");
    log.clear();
    // Without this, first would run again in the second raise, log itself and subscribe added once
    // more.
    e.Unsubscribe(first);
    e.Raise();
    EXPECT_EQ(log, "added;");
}

TEST(EventTest, NestedRaiseRunsToTheEndFirst) {
    Event<int> e;
    std::string log;
    e.Subscribe(Delegate<void(int)>([&](int depth) {
        log += "a" + std::to_string(depth) + ";";
        // Only depth 0 raises again, which ends the recursion. The inner raise runs both handlers
        // before the outer one reaches its second: a0, then a1 and b1, then b0.
        if (depth == 0) e.Raise(1);
    }));
    e.Subscribe(Delegate<void(int)>([&](int depth) { log += "b" + std::to_string(depth) + ";"; }));
    e.Raise(0);
    EXPECT_EQ(log, "a0;a1;b1;b0;");
}

class DelegateLifetimeTest : public testing_support::RuntimeTest {};

TEST_F(DelegateLifetimeTest, SubscriptionOutlivingItsObjectStaysSafe) {
    struct Listener : engine::ComponentBase<Listener> {
        int hits = 0;
        // The counter is written before the engine call, so a raise after the destruction touches
        // the component's own memory first. That is only valid because the bound delegate keeps
        // the memory alive.
        void OnPing() {
            ++hits;
            (void)gameObject();  // an engine call: throws once the component is dead
        }
    };
    Event<> ping;
    auto* go = engine::GameObject::Create("L");
    auto* listener = go->AddComponent<Listener>();
    ping.Subscribe(engine::Bind<&Listener::OnPing>(listener));
    ping.Raise();
    engine::Object::DestroyImmediate(go);
    StepFrames(2);  // the scene no longer holds it; the subscription keeps its memory
    // The handler is still called on the dead component; the exception comes out of gameObject()
    // and passes through Raise to the caller.
    EXPECT_THROW(ping.Raise(), engine::MissingReferenceException);
    ping.Clear();
}

}  // namespace
