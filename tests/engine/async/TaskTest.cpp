// Tasks on the main thread: delays on the three clocks, frame waits, combinators, cancellation,
// owners, time-outs, the async lock and worker hand-offs. Time is stepped, never slept.
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using engine::Clock;
using engine::Task;

class TaskTest : public testing_support::RuntimeTest {};

// The task starts on the call and runs on as frames are stepped, so a test can hold it and read
// Result later without awaiting it.
Task<int> DelayedValue(double seconds, Clock clock, int value) {
    co_await engine::Delay(seconds, clock);
    co_return value;
}

Task<void> Fails(double seconds) {
    co_await engine::Delay(seconds);
    throw std::runtime_error("task failed");
}

TEST_F(TaskTest, TimeScaleZeroStopsGameDelaysButNotUnscaledOrReal) {
    engine::Time::SetTimeScale(0);
    auto game = DelayedValue(0.5, Clock::Game, 1);
    auto unscaled = DelayedValue(0.5, Clock::Unscaled, 2);
    auto real = DelayedValue(0.5, Clock::Realtime, 3);
    // One second is stepped at scale 0. That is enough for both 0.5 s delays that ignore the
    // scale, while the game delay has counted nothing and still needs its whole 0.5 s below.
    StepSeconds(1.0);
    EXPECT_FALSE(game.IsCompleted());
    EXPECT_EQ(unscaled.Result(), 2);
    EXPECT_EQ(real.Result(), 3);
    engine::Time::SetTimeScale(1);
    StepSeconds(0.51);
    EXPECT_EQ(game.Result(), 1);
}

TEST_F(TaskTest, DelayEndsAfterItsTimeAndNeverInTheSameFrame) {
    auto t = DelayedValue(0.1, Clock::Game, 5);
    StepFrames(5, 0.016f);  // 0.08 s
    EXPECT_FALSE(t.IsCompleted());
    // Seven frames of 0.016 s make 0.112 s, the first frame end past the 0.1 s delay.
    StepFrames(2, 0.016f);
    EXPECT_TRUE(t.IsCompleted());
    // A delay of zero still gives up the current frame: it is open after the call and ends with
    // the next step.
    auto zero = DelayedValue(0, Clock::Game, 1);
    EXPECT_FALSE(zero.IsCompleted());
    engine::Runtime::Step(0.016f);
    EXPECT_TRUE(zero.IsCompleted());
}

TEST_F(TaskTest, ExceptionReachesTheAwaiter) {
    // The closure is a temporary that dies at the end of this statement, while the coroutine runs
    // on. It therefore captures nothing; a capture would be read through the dead closure. Lambdas
    // further down that are called in place take what they need as parameters, which live in the
    // coroutine frame.
    auto outer = []() -> Task<std::string> {
        try {
            co_await Fails(0.1);
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return "no";
    }();
    StepSeconds(0.2);
    EXPECT_EQ(outer.Result(), "caught task failed");
}

TEST_F(TaskTest, UnobservedExceptionIsLogged) {
    // Forget leaves nobody to read the result, so the log line is the one trace of the failure. It
    // carries the type of the exception as well as its message.
    Fails(0.05).Forget();
    StepSeconds(0.1);
    EXPECT_EQ(
        log_->Count("Unobserved task exception: std::runtime_error: task failed", engine::LogLevel::Error),
        1);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskThenThrowsTheFirstFailure) {
    std::vector<Task<int>> tasks;
    tasks.push_back(DelayedValue(0.3, Clock::Game, 1));
    tasks.push_back([]() -> Task<int> {
        co_await engine::Delay(0.1);
        throw std::runtime_error("second");
    }());
    tasks.push_back(DelayedValue(0.2, Clock::Game, 3));
    // A copied handle refers to the same task, so it can still be asked after the vector has been
    // moved into WhenAll.
    auto slow = tasks[0];
    auto all = engine::WhenAll(std::move(tasks));
    // At 0.15 s the second task has failed (at 0.1 s) and the other two still run. At 0.35 s the
    // slowest, 0.3 s, has ended too, and the failure comes out of Result.
    StepSeconds(0.15);
    EXPECT_FALSE(all.IsCompleted()) << "a failure does not end the wait early";
    StepSeconds(0.2);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_TRUE(slow.IsCompletedSuccessfully());
    EXPECT_THROW(all.Result(), std::runtime_error);

    std::vector<Task<int>> good{DelayedValue(0.1, Clock::Game, 4), DelayedValue(0.05, Clock::Game, 5)};
    auto both = engine::WhenAll(std::move(good));
    StepSeconds(0.2);
    // Results keep the order of the tasks, not the order in which they end: 5 is ready at 0.05 s,
    // before 4 at 0.1 s, and yet comes second.
    EXPECT_EQ(both.Result(), (std::vector<int>{4, 5}));
}

TEST_F(TaskTest, WhenAnyAnswersTheFirstAndLeavesTheOthersRunning) {
    auto a = DelayedValue(0.3, Clock::Game, 1);
    auto b = DelayedValue(0.1, Clock::Game, 2);
    auto any = engine::WhenAny(a, b);
    StepSeconds(0.15);
    // WhenAny answers the index of the task that ended first, not its value: b is at index 1 and
    // its own result is 2.
    EXPECT_EQ(any.Result(), 1);
    EXPECT_FALSE(a.IsCompleted());
    StepSeconds(0.2);
    EXPECT_EQ(a.Result(), 1);
}

TEST_F(TaskTest, CancellationEndsAWaitWithItsOwnException) {
    engine::CancellationTokenSource cts;
    auto t = [](engine::CancellationToken token) -> Task<void> {
        co_await engine::Delay(10, Clock::Game, token);
    }(cts.Token());
    StepFrames(2);
    // Cancel ends the waiting task inside the call; no frame is stepped before the checks.
    cts.Cancel();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsCanceled());

    engine::CancellationTokenSource after;
    // The time limit counts unscaled time, so it still fires with the time scale at 0. It is open
    // after 0.4 s and cancelled by 0.6 s, although the condition waited for never holds.
    after.CancelAfter(0.5, Clock::Unscaled);
    engine::Time::SetTimeScale(0);
    auto waiting = [](engine::CancellationToken token) -> Task<void> {
        co_await engine::WaitUntil([] { return false; }, token);
    }(after.Token());
    StepSeconds(0.4);
    EXPECT_FALSE(waiting.IsCompleted());
    StepSeconds(0.2);
    EXPECT_TRUE(waiting.IsCanceled());
}

TEST_F(TaskTest, LinkedSourceCancelsWithAnyParent) {
    engine::CancellationTokenSource a, b;
    auto linked = engine::CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    EXPECT_FALSE(linked->IsCancellationRequested());
    // Cancellation goes from a parent to the linked source and not across to the other parent, so
    // a stays usable.
    b.Cancel();
    EXPECT_TRUE(linked->IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
}

// Two ways to end a task with its owner: tokenTask waits on a token that the owner's destruction
// cancels, while bound takes no token and relies on BindTo. Both loops are endless, so nothing
// else would stop them. The counters are passed by reference and must outlive the tasks.
TEST_F(TaskTest, DestroyingTheOwnerCancelsItsTokenAndStopsBoundTasks) {
    auto* owner = engine::GameObject::Create("Owner");
    int steps = 0;
    auto tokenTask = [](engine::CancellationToken token, int& n) -> Task<void> {
        for (;;) {
            co_await engine::NextFrame(token);
            ++n;
        }
    }(engine::GetCancellationTokenOnDestroy(owner), steps);

    int boundSteps = 0;
    auto bound = [](int& n) -> Task<void> {
        for (;;) {
            co_await engine::NextFrame();
            ++n;
        }
    }(boundSteps);
    bound.BindTo(owner);

    StepFrames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(boundSteps, 3);
    engine::Object::Destroy(owner);
    StepFrames(1);  // destruction at the end of this frame
    // Destroy takes effect at the end of the frame, so the loops may still count during that
    // frame. The counters are therefore read after it, and only later frames must leave them
    // unchanged.
    int afterSteps = steps, afterBound = boundSteps;
    StepFrames(3);
    EXPECT_TRUE(tokenTask.IsCanceled());
    EXPECT_EQ(steps, afterSteps);
    EXPECT_EQ(boundSteps, afterBound) << "a bound task is never resumed after its owner died";
    EXPECT_TRUE(bound.IsCanceled());
}

// Counts live instances, to prove a frame's locals are released when a task is dropped or aborted.
struct Counted {
    // The copy constructor counts too, since each copy also runs the destructor; otherwise the
    // number would drift below the true one.
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

TEST_F(TaskTest, AbortedTaskFreesItsFrameAndTouchesNoDeadMemory) {
    struct Worker : engine::ComponentBase<Worker> {
        int progress = 0;
        Task<void> Run() {
            Counted local;
            for (;;) {
                co_await engine::NextFrame();
                ++progress;  // touches the component: must never run after it died
            }
        }
    };
    auto* go = engine::GameObject::Create("W");
    auto* w = go->AddComponent<Worker>();
    auto task = w->Run();
    task.BindTo(w);
    StepFrames(2);
    // The task is suspended inside its loop, so its local is still alive in the coroutine frame.
    EXPECT_EQ(Counted::alive, 1);
    // The component dies at once, while the task is suspended in NextFrame. The count falling to 0
    // shows that the coroutine frame was destroyed with its locals, not just left unresumed.
    engine::Object::DestroyImmediate(go);
    StepFrames(2);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, TimeoutThrowsWhenTheClockWinsAndPassesTheResultOtherwise) {
    // The limit is 0.2 s for both. The 1.0 s task loses to it, and the 0.1 s task ends first and
    // hands its 2 through.
    auto slow = engine::Timeout(DelayedValue(1.0, Clock::Game, 1), 0.2);
    auto quick = engine::Timeout(DelayedValue(0.1, Clock::Game, 2), 0.2);
    StepSeconds(0.3);
    EXPECT_THROW(slow.Result(), engine::TimeoutException);
    EXPECT_EQ(quick.Result(), 2);
}

TEST_F(TaskTest, AsyncLockSerialisesCriticalSections) {
    engine::AsyncLock lock;
    std::string order;
    auto section = [](engine::AsyncLock& l, std::string& out, char name) -> Task<void> {
        // The scope object holds the lock until the coroutine ends, across the delay. Section a
        // takes it on the call, so b waits here and writes nothing until a has written both its
        // letters. Without the lock, both first letters would be written before either delay
        // ended.
        auto scope = co_await l.LockAsync();
        out += name;
        co_await engine::Delay(0.1);
        out += name;
    };
    auto a = section(lock, order, 'a');
    auto b = section(lock, order, 'b');
    StepSeconds(0.5);
    EXPECT_EQ(order, "aabb");
    EXPECT_FALSE(lock.IsLocked());
}

TEST_F(TaskTest, WorkerResultArrivesOnTheMainThread) {
    auto mainId = std::this_thread::get_id();
    // Written on the worker thread and read on the main thread, hence atomic.
    std::atomic<bool> ranElsewhere{false};
    auto t = engine::RunOnWorker([&] {
        ranElsewhere = std::this_thread::get_id() != mainId;
        return 42;
    });
    std::thread::id completedOn;
    auto watcher = [](Task<int> t, std::thread::id& on) -> Task<int> {
        int v = co_await t;
        on = std::this_thread::get_id();
        co_return v;
    }(t, completedOn);
    // The worker runs in real time, which stepping a fixed number of frames does not wait for.
    // Frames are pumped until the watcher is done, with 5.0 as the limit so that a lost result
    // fails the test instead of hanging it.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return watcher.IsCompleted(); }, 5.0));
    EXPECT_EQ(watcher.Result(), 42);
    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(completedOn, mainId);
}

TEST_F(TaskTest, CompletionSourceBridgesCallbacks) {
    engine::CompletionSource<std::string> source;
    auto awaiting = [](Task<std::string> t) -> Task<std::string> {
        // The co_await binds tighter than the plus, so the mark is added to the awaited string.
        co_return co_await t + "!";
    }(source.Task());
    EXPECT_FALSE(awaiting.IsCompleted());
    // The first result completes the awaiting task within this call, with no frame stepped. A
    // second result is refused and changes nothing.
    EXPECT_TRUE(source.TrySetResult("done"));
    EXPECT_FALSE(source.TrySetResult("again"));
    EXPECT_EQ(awaiting.Result(), "done!");
}

TEST_F(TaskTest, EndOfFrameRunsAfterLateUpdate) {
    struct Late : engine::ComponentBase<Late> {
        std::string* log = nullptr;
        void LateUpdate() override { *log += "late;"; }
    };
    std::string log;
    engine::GameObject::Create("L")->AddComponent<Late>()->log = &log;
    auto t = [](std::string& out) -> Task<void> {
        co_await engine::EndOfFrame();
        out += "end;";
    }(log);
    // The task began waiting before this step, so a single frame has to run LateUpdate first and
    // resume the task after it.
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(log, "late;end;");
}

}  // namespace
