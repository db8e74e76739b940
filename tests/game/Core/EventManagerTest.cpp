/*
 * Pins down how SafeInvoke calls the subscribers of an event: in order of subscription, from a
 * list fixed when the raise starts, with each exception logged and the remaining handlers still
 * called. Most tests use local event objects and a recorder that appends tags to a shared list, so
 * the order of calls can be compared directly. The last test works on the hub's static load-state
 * event and therefore has to put it back itself.
 */
#include "game/Core/EventManager.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::testing {
// A subscriber whose methods record each call, so the order of the subscribers shows.
struct Recorder {
    // Not owned. Several recorders point to the same list, which must outlive them.
    std::vector<std::string>* calls = nullptr;
    std::string tag;
    void OnPing() { calls->push_back(tag); }
    void OnValue(int v) { calls->push_back(tag + std::to_string(v)); }
    // The tag goes into the message, so a log line shows which instance failed and not just which
    // method.
    void Fail() { throw std::runtime_error("broken " + tag); }
    void FailWith(int) { throw std::logic_error("bad value"); }
};

// A second class with a bound method, so that the class part of the logged subscriber name can be
// seen to vary.
struct Inventory {
    void HandleObjectClick(int) { throw std::runtime_error("dock full"); }
};
}  // namespace game::testing

namespace {

using game::EventManager;
using game::InitialGameLoadState;
using game::testing::Recorder;

// Captures the log for one test at a time. The sink is added and removed in pairs because the list
// of sinks is global.
class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Debug::AddSink(log_); }
    void TearDown() override { engine::Debug::RemoveSink(log_); }

    // Counts failures alone: announcements start with "Invoking event" after the tag, so they do
    // not match this text.
    int Errors() const { return log_->Count("[EventManager] Event '", engine::LogLevel::Error); }

    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

}  // namespace

namespace {

// Covers the three call shapes: no arguments, arguments followed by the event name, and a raise
// that returns bool. Without subscribers the last one yields false.
TEST_F(EventManagerTest, RaiseWithoutSubscribersCallsAndLogsNothing) {
    engine::Event<> none;
    engine::Event<int, std::string> withArgs;
    engine::FuncEvent<bool> asks;
    EventManager::SafeInvoke(none, "UpdateUI");
    EventManager::SafeInvoke(withArgs, 1, "x", "Whatever");
    EXPECT_FALSE(EventManager::SafeInvoke(asks, "Function1Clicked"));
    EXPECT_TRUE(log_->Lines().empty());
}

// The handler in the middle throws. Both neighbours are called exactly once, and the announcement
// still says 3 because it counts subscribers, not successes.
TEST_F(EventManagerTest, FailingSubscriberInTheMiddleIsLoggedOnceAndTheRestStillRun) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
    engine::Event<> event;
    event.Subscribe(engine::Bind<&Recorder::OnPing>(&a));
    event.Subscribe(engine::Bind<&Recorder::Fail>(&b));
    event.Subscribe(engine::Bind<&Recorder::OnPing>(&c));

    EventManager::SafeInvoke(event, "UpdateUI");

    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(
        log_->Count("[EventManager] Invoking event 'UpdateUI' with 3 subscribers.", engine::LogLevel::Info),
        1);
    EXPECT_EQ(Errors(), 1);
    // A bound method is named from its type, with dots between the parts and without the leading
    // game namespace: game::testing::Recorder::Fail becomes testing.Recorder.Fail.
    EXPECT_EQ(log_->Count("[EventManager] Event 'UpdateUI' subscriber 'testing.Recorder.Fail' "
                          "failed: std::runtime_error: broken b",
                          engine::LogLevel::Error),
              1)
        << ::testing::PrintToString(log_->Lines());
}

// Two failing handlers in one raise give two lines, each with its own subscriber name and
// exception type. The type logged is the one thrown, out_of_range, and not a base class.
TEST_F(EventManagerTest, SubscriberNamesInTheErrorLine) {
    game::testing::Inventory dock;
    engine::Event<int> event;
    event.Subscribe(engine::Bind<&game::testing::Inventory::HandleObjectClick>(&dock));
    event.Subscribe([](int) { throw std::out_of_range("lambda"); });

    EventManager::SafeInvoke(event, 4, "ObjectClicked");

    EXPECT_EQ(
        log_->Count("[EventManager] Event 'ObjectClicked' subscriber 'testing.Inventory.HandleObjectClick' "
                    "failed: std::runtime_error: dock full"),
        1);
    EXPECT_EQ(log_->Count("[EventManager] Event 'ObjectClicked' subscriber 'UnknownSubscriber' failed: "
                          "std::out_of_range: lambda"),
              1);
    EXPECT_FALSE(log_->Contains("Invoking event"));  // only raises without arguments say so
}

// An event is a list, not a set, so subscribing the same handler twice means two calls.
// Unsubscribe takes out one entry and ignores a handler that is not there.
TEST_F(EventManagerTest, HandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeRemovesOne) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"};
    engine::Event<> event;
    event.Subscribe(engine::Bind<&Recorder::OnPing>(&a));
    event.Subscribe(engine::Bind<&Recorder::OnPing>(&a));
    EventManager::SafeInvoke(event, "Gupdate");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(log_->Contains("[EventManager] Invoking event 'Gupdate' with 2 subscribers."));

    // Bound handlers compare by object and method, so code that unsubscribes does not have to keep
    // the original handler.
    event.Unsubscribe(engine::Bind<&Recorder::OnPing>(&a));  // a new handler of the same object and method
    calls.clear();
    EventManager::SafeInvoke(event, "Gupdate");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(log_->Contains("[EventManager] Invoking event 'Gupdate' with 1 subscribers."));

    Recorder other{&calls, "x"};
    event.Unsubscribe(engine::Bind<&Recorder::OnPing>(&other));  // never subscribed: no change
    event.Unsubscribe(engine::Bind<&Recorder::Fail>(&a));        // same object, other method: no change
    // One entry is left: neither a different object nor a different method matched it.
    EXPECT_EQ(event.Count(), 1);
}

// The first handler removes itself and the next one and adds a third while the raise is running.
// The raise works from the list as it stood at the start, so victim1 is still called and late is
// not. The second raise finds late alone.
TEST_F(EventManagerTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    std::vector<std::string> calls;
    engine::Event<int> event;
    Recorder late{&calls, "late"}, victim{&calls, "victim"};
    // Declared before it is assigned, so that the lambda can refer to its own delegate and
    // unsubscribe it.
    engine::Delegate<void(int)> self;
    self = [&](int v) {
        calls.push_back("self" + std::to_string(v));
        event.Unsubscribe(self);
        event.Unsubscribe(engine::Bind<&Recorder::OnValue>(&victim));
        event.Subscribe(engine::Bind<&Recorder::OnValue>(&late));
    };
    event.Subscribe(self);
    event.Subscribe(engine::Bind<&Recorder::OnValue>(&victim));

    EventManager::SafeInvoke(event, 1, "Mupdate");
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "victim1"}));

    calls.clear();
    EventManager::SafeInvoke(event, 2, "Mupdate");
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

// Raising an event from inside its own handler works like an ordinary nested call. Depth 1 logs
// head1 and raises depth 2, which runs head2, inner and tail2 to the end. After that depth 1 goes
// on with its own inner and tail1.
TEST_F(EventManagerTest, NestedRaisesRunToTheEndBeforeTheOuterOneContinues) {
    std::vector<std::string> calls;
    engine::Event<int> event;
    engine::Event<> inner;
    Recorder tail{&calls, "tail"}, innerSub{&calls, "inner"};
    inner.Subscribe(engine::Bind<&Recorder::OnPing>(&innerSub));
    event.Subscribe([&](int depth) {
        calls.push_back("head" + std::to_string(depth));
        // The bound ends the recursion: at depth 2 the handler raises the inner event but not its
        // own again.
        if (depth < 2) EventManager::SafeInvoke(event, depth + 1, "Outer");
        EventManager::SafeInvoke(inner, "Inner");
    });
    event.Subscribe(engine::Bind<&Recorder::OnValue>(&tail));

    EventManager::SafeInvoke(event, 1, "Outer");

    EXPECT_EQ(calls, (std::vector<std::string>{"head1", "head2", "inner", "tail2", "inner", "tail1"}));
}

// Each answer replaces the one before, and a handler that throws leaves the result as it was. For
// 0, 1, -1 the result goes false, true, and stays true, with one error logged. If all of them
// throw, the starting value false remains.
TEST_F(EventManagerTest, BoolRaiseAnswersTheLastNormalResult) {
    struct Case {
        const char* name;
        std::vector<int> answers;  // 1 true, 0 false, -1 throws
        bool expected;
        int errors;
    };
    const Case cases[] = {
        {"last answer wins", {1, 1, 0}, false, 0},
        {"failing last gives the one before", {0, 1, -1}, true, 1},
        {"all fail", {-1, -1}, false, 2},
        {"one true", {1}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all the cases, so it is emptied to make each error count start at
        // zero.
        log_->Clear();
        engine::FuncEvent<bool> event;
        for (int answer : c.answers) {
            event.Subscribe([answer]() -> bool {
                if (answer < 0) throw std::runtime_error("no");
                return answer == 1;
            });
        }
        EXPECT_EQ(EventManager::SafeInvoke(event, "Function1Clicked"), c.expected);
        EXPECT_EQ(
            log_->Count("[EventManager] Event 'Function1Clicked' subscriber 'UnknownSubscriber' failed: "
                        "std::runtime_error: no"),
            c.errors);
        // This raise takes no arguments either, but raises that return a value are not announced.
        EXPECT_FALSE(log_->Contains("Invoking event"));
    }
}

// The state is announced on every call, without a comparison with the old value: two begins in a
// row show up as two Loading entries. It is also stored although one subscriber fails each time.
TEST_F(EventManagerTest, InitialLoadStateIsStoredAndAnnouncedEvenWhenUnchanged) {
    std::vector<InitialGameLoadState> seen;
    engine::Delegate<void(InitialGameLoadState)> watcher = [&](InitialGameLoadState s) { seen.push_back(s); };
    EventManager::OnInitialGameLoadStateChanged.Subscribe(watcher);
    EventManager::OnInitialGameLoadStateChanged.Subscribe(
        [](InitialGameLoadState) { throw std::runtime_error("overlay gone"); });

    EventManager::BeginInitialGameLoad();
    EventManager::BeginInitialGameLoad();
    EventManager::CompleteInitialGameLoad();
    EXPECT_EQ(EventManager::CurrentInitialGameLoadState(), InitialGameLoadState::Ready);
    EventManager::FailInitialGameLoad();
    EXPECT_EQ(EventManager::CurrentInitialGameLoadState(), InitialGameLoadState::Failed);

    EXPECT_EQ(seen,
              (std::vector<InitialGameLoadState>{InitialGameLoadState::Loading, InitialGameLoadState::Loading,
                                                 InitialGameLoadState::Ready, InitialGameLoadState::Failed}));
    // Begin, complete and fail all go through one function, so the four failures carry its name
    // and not that of the method called.
    EXPECT_EQ(
        log_->Count("[EventManager] Event 'SetInitialGameLoadState' subscriber 'UnknownSubscriber' failed: "
                    "std::runtime_error: overlay gone"),
        4);
    // The event is static and the watcher writes into a local vector, so the handlers have to go
    // before the test ends. Clear also removes the throwing lambda, to which no handle was kept.
    EventManager::OnInitialGameLoadStateChanged.Clear();
    // The state is static too. This leaves it at Loading for whichever test runs next.
    EventManager::BeginInitialGameLoad();
}

}  // namespace
