// The application's unhandled-exception notice: an exception escaping a component hook, a failed task
// nobody awaits and a worker thread's job each reach it once, on the main thread; a cancelled task
// does not.
#include "engine/async/Async.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The exception starts inside the engine's own call of the hook during a frame, so nothing in the
// test body can catch it.
class Throwing : public engine::ComponentBase<Throwing> {
  protected:
    void Start() override { throw std::runtime_error("from a hook"); }
};

// The co_return is never reached, yet it makes this function a coroutine: the exception goes to
// the task's promise, where without it the throw would leave the call itself.
engine::Task<void> Failing() {
    throw std::runtime_error("from a task");
    co_return;
}

engine::Task<void> Cancelled() {
    throw engine::OperationCanceledException();
    co_return;
}

class UnhandledExceptionTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Application::unhandledException.Subscribe(handler_);
    }
    void TearDown() override {
        engine::Application::unhandledException.Unsubscribe(handler_);
        RuntimeTest::TearDown();
    }

    std::vector<std::string> seen_;
    std::vector<std::thread::id> threads_;
    // Kept as a member because TearDown must unsubscribe a delegate equal to the one subscribed,
    // and two delegates built from separate lambdas are not equal.
    engine::Delegate<void(std::exception_ptr)> handler_{[this](std::exception_ptr e) {
        seen_.push_back(e ? engine::DescribeException(e) : "null");
        threads_.push_back(std::this_thread::get_id());
    }};
};

TEST_F(UnhandledExceptionTest, HooksUnobservedTasksAndWorkersEachReachTheNoticeOnTheMainThread) {
    engine::GameObject::Create("T")->AddComponent<Throwing>();
    StepFrames(1);
    // ASSERT rather than EXPECT, since the next line indexes the vector.
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_NE(seen_[0].find("from a hook"), std::string::npos);

    { auto dropped = Failing(); }  // nobody awaits it
    { auto dropped = Cancelled(); }
    // One more than before, so the failed task added its entry and the cancelled one added none.
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_NE(seen_[1].find("from a task"), std::string::npos);

    engine::detail::RunOnWorkerThread([] { throw std::runtime_error("from a worker"); });
    // The worker reports at an unknown moment, so frames are stepped until the third entry shows
    // up; the cap of 200 rounds turns a lost report into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && seen_.size() < 3; ++i) {
        engine::Scheduler::Instance().WaitForPosted(0.05);
        StepFrames(1);
    }
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_NE(seen_[2].find("from a worker"), std::string::npos);
    for (std::thread::id id : threads_) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
