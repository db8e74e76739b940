#include "engine/core/Runtime.h"

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/object/Object.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace engine {
namespace {

struct HookEntry {
    int id;
    Runtime::FramePhase phase;
    std::function<void()> fn;
};

struct RuntimeState {
    bool initialized = false;
    RuntimeOptions options;
    bool inFrame = false;

    std::vector<Component*> active;  // enabled components of active objects; null slots are compacted
    std::size_t holes = 0;
    std::vector<Component*> pendingStart;

    std::vector<HookEntry> hooks;
    int nextHookId = 1;
};

RuntimeState& S() {
    static RuntimeState state;
    return state;
}

std::map<Runtime::StartupPhase, std::vector<std::function<void()>>>& StartupHooks() {
    static std::map<Runtime::StartupPhase, std::vector<std::function<void()>>> hooks;
    return hooks;
}

void RunHooks(Runtime::FramePhase phase) {
    auto hooks = S().hooks;
    for (auto& h : hooks) {
        if (h.phase != phase) continue;
        try {
            h.fn();
        } catch (...) {
            Debug::LogError("[Runtime] frame hook failed: " + DescribeException(std::current_exception()));
        }
    }
}

template <class F>
void ForEachActive(F&& call) {
    auto& active = S().active;
    const std::size_t n = active.size();  // components enabled during the pass wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = active[i];
        if (!c) continue;
        call(c);
    }
}

int& RegistryIndexOf(Component* c);

void CompactActive() {
    auto& st = S();
    if (st.holes == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < st.active.size(); ++i) {
        Component* c = st.active[i];
        if (!c) continue;
        st.active[out] = c;
        RegistryIndexOf(c) = static_cast<int>(out);
        out++;
    }
    st.active.resize(out);
    st.holes = 0;
}

}  // namespace

// Component internals the runtime needs (registry indices).
struct RegistryAccess {
    static int& Index(Component* c) { return c->registryIndex_; }
};
namespace {
int& RegistryIndexOf(Component* c) {
    return RegistryAccess::Index(c);
}
}  // namespace

void Runtime::Initialize(const RuntimeOptions& options) {
    auto& st = S();
    st.options = options;
    Time::Reset(options.fixedDeltaTime, options.realClock);
    st.initialized = true;
    DeviceClock::Start(!options.realClock);
    std::string language = options.language;
    Application::Configure(options.dataDir, options.version, language, options.headless);
}

void Runtime::Shutdown() {
    auto& st = S();
    SceneManager::Reset();
    Scheduler::Instance().Reset();
    detail::DestroyAllSuspendedFrames();
    detail::ResetDestroyQueue();
    st.active.clear();
    st.holes = 0;
    st.pendingStart.clear();
    st.hooks.clear();
    Time::Reset(RuntimeOptions{}.fixedDeltaTime, false);
    st.inFrame = false;
    st.initialized = false;
    DeviceClock::Start(false);
}

bool Runtime::IsInitialized() {
    return S().initialized;
}
const RuntimeOptions& Runtime::Options() {
    return S().options;
}
bool Runtime::InFrame() {
    return S().inFrame;
}

void Runtime::AddStartupHook(StartupPhase phase, std::function<void()> hook) {
    StartupHooks()[phase].push_back(std::move(hook));
}

void Runtime::Boot(const std::string& firstScene) {
    for (auto& hook : StartupHooks()[StartupPhase::BeforeSceneLoad]) hook();
    SceneManager::LoadScene(firstScene, LoadSceneMode::Single);
    for (auto& hook : StartupHooks()[StartupPhase::AfterSceneLoad]) hook();
}

int Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = S().nextHookId++;
    S().hooks.push_back(HookEntry{id, phase, std::move(hook)});
    return id;
}

bool Runtime::HasFrameHook(int id) {
    const auto& hooks = S().hooks;
    return std::any_of(hooks.begin(), hooks.end(), [&](const HookEntry& h) { return h.id == id; });
}

void Runtime::RemoveFrameHook(int id) {
    auto& hooks = S().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](const HookEntry& h) { return h.id == id; }),
                hooks.end());
}

void Runtime::RegisterActive(Component* c) {
    auto& st = S();
    RegistryAccess::Index(c) = static_cast<int>(st.active.size());
    st.active.push_back(c);
}

void Runtime::UnregisterActive(Component* c) {
    auto& st = S();
    int& index = RegistryAccess::Index(c);
    if (index >= 0 && static_cast<std::size_t>(index) < st.active.size() && st.active[index] == c) {
        st.active[index] = nullptr;
        st.holes++;
    }
    index = -1;
}

void Runtime::AddPendingStart(Component* c) {
    S().pendingStart.push_back(c);
}

std::size_t Runtime::ActiveComponentCount() {
    return S().active.size() - S().holes;
}

struct StartAccess {
    static void RunStarts() {
        auto& st = S();
        // Starts that enable more components run those Starts in the same pass.
        for (std::size_t i = 0; i < st.pendingStart.size(); ++i) {
            Component* c = st.pendingStart[i];
            if (!c || c->started_ || !c->enableCalled_ || c->IsDestroyed()) continue;
            c->started_ = true;
            LifeCycle::Guard(c, "Start", [c] { c->Start(); });
        }
        st.pendingStart.clear();
    }
    // The per-frame passes: one try block per call, no allocation (this is the hot loop).
    template <void (Component::*Pass)()>
    static void RunPass(const char* what) {
        ForEachActive([what](Component* c) {
            if (!c->started_) return;
            try {
                (c->*Pass)();
            } catch (...) {
                LifeCycle::Guard(c, what, [] { throw; });
            }
        });
    }
    static void Update() { RunPass<&Component::Update>("Update"); }
    static void LateUpdate() { RunPass<&Component::LateUpdate>("LateUpdate"); }
    static void FixedUpdate() { RunPass<&Component::FixedUpdate>("FixedUpdate"); }
};

void Runtime::Step(float dt) {
    auto& st = S();
    auto& clk = Time::Advance(dt);
    const double now[3] = {clk.time, clk.unscaledTime, clk.realtime};
    Scheduler::Instance().BeginFrame(clk.frameCount, now);
    st.inFrame = true;
    detail::AdvanceDelayedDestroys(clk.deltaTime);

    clk.fixedAccumulator += clk.deltaTime;
    int steps = 0;
    while (clk.fixedDeltaTime > 0 && clk.fixedAccumulator >= clk.fixedDeltaTime) {
        if (steps >= st.options.maxFixedStepsPerFrame) {
            clk.fixedAccumulator = 0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        clk.fixedAccumulator -= clk.fixedDeltaTime;
        clk.inFixed = true;
        StartAccess::RunStarts();
        StartAccess::FixedUpdate();
        RunHooks(FramePhase::AfterFixedUpdate);
        clk.inFixed = false;
        ++steps;
    }

    StartAccess::RunStarts();
    StartAccess::Update();
    Scheduler::Instance().Tick();
    StartAccess::LateUpdate();
    RunHooks(FramePhase::AfterLateUpdate);
    SceneManager::ProcessPendingLoads();
    detail::RunDestroyQueue();
    RunHooks(FramePhase::Render);
    Scheduler::Instance().RunEndOfFrame();
    detail::RunDestroyQueue();
    CompactActive();
    detail::ReleaseEndOfFrame();
    SceneManager::EndFrame();
    st.inFrame = false;
}

bool Runtime::PumpUntil(const std::function<bool()>& pred, double maxRealSeconds, float dt) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return pred();
        Scheduler::Instance().WaitForPosted(0.005);
        Step(dt);
    }
}

}  // namespace engine
