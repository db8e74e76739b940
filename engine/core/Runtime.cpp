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
#include <cstdint>
#include <map>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace detail {
// A type's passes are learnt from its first call: the base body running means no override (the
// bodies are private to Component, so no override can reach them by calling up).
struct FramePassRecord {
    std::uint8_t called = 0;  // passes called once already, one bit per list below
    std::uint8_t skips = 0;   // passes the type has no override of
};
}  // namespace detail

namespace {

// The registry's lists: every active component, and for each pass those that may take part in it.
enum ListId : int { kAllActive = 0, kFixedList = 1, kUpdateList = 2, kLateList = 3, kListCount = 4 };

// Enabled components of active objects in the order they were enabled; null slots are compacted.
struct ActiveList {
    std::vector<Component*> items;
    std::size_t holes = 0;
};

struct HookEntry {
    int id;
    Runtime::FramePhase phase;
    std::function<void()> fn;
};

struct RuntimeState {
    bool initialized = false;
    RuntimeOptions options;
    bool inFrame = false;

    // A pass's list is the whole list less the components of types known not to override the pass, in
    // the same order.
    ActiveList lists[kListCount];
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

}  // namespace

// Component internals the runtime needs (registry indices, what its type's passes are).
struct RegistryAccess {
    static int& Index(Component* c, int list) { return c->registryIndex_[list]; }
    static detail::FramePassRecord*& Passes(Component* c) { return c->framePasses_; }
};

namespace {

// One record per component type, made at its first registration and kept for the process.
detail::FramePassRecord* PassRecordOf(Component* c) {
    static std::unordered_map<std::type_index, detail::FramePassRecord> records;
    return &records[std::type_index(typeid(*c))];
}

void RemoveFrom(int list, Component* c) {
    ActiveList& l = S().lists[list];
    int& index = RegistryAccess::Index(c, list);
    if (index >= 0 && static_cast<std::size_t>(index) < l.items.size() && l.items[index] == c) {
        l.items[index] = nullptr;
        l.holes++;
    }
    index = -1;
}

void CompactActive() {
    for (int list = 0; list < kListCount; ++list) {
        ActiveList& l = S().lists[list];
        if (l.holes == 0) continue;
        std::size_t out = 0;
        for (std::size_t i = 0; i < l.items.size(); ++i) {
            Component* c = l.items[i];
            if (!c) continue;
            l.items[out] = c;
            RegistryAccess::Index(c, list) = static_cast<int>(out);
            out++;
        }
        l.items.resize(out);
        l.holes = 0;
    }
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
    for (auto& l : st.lists) {
        l.items.clear();
        l.holes = 0;
    }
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
    detail::FramePassRecord*& passes = RegistryAccess::Passes(c);
    if (!passes) passes = PassRecordOf(c);
    for (int list = 0; list < kListCount; ++list) {
        int& index = RegistryAccess::Index(c, list);
        if (list != kAllActive && (passes->skips & (1u << list))) {
            index = -1;
            continue;
        }
        index = static_cast<int>(st.lists[list].items.size());
        st.lists[list].items.push_back(c);
    }
}

void Runtime::UnregisterActive(Component* c) {
    for (int list = 0; list < kListCount; ++list) RemoveFrom(list, c);
}

void Runtime::AddPendingStart(Component* c) {
    S().pendingStart.push_back(c);
}

std::size_t Runtime::PendingStartCount() {
    return S().pendingStart.size();
}

std::size_t Runtime::ActiveComponentCount() {
    const ActiveList& l = S().lists[kAllActive];
    return l.items.size() - l.holes;
}

std::size_t Runtime::PassComponentCount(ComponentPass pass) {
    const int list = pass == ComponentPass::FixedUpdate ? kFixedList
                     : pass == ComponentPass::Update    ? kUpdateList
                                                        : kLateList;
    const ActiveList& l = S().lists[list];
    return l.items.size() - l.holes;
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
    // The per-frame passes: one try block per call, no allocation (this is the hot loop). The first call
    // of a type tells whether it overrides the pass; one that does not leaves the pass's list.
    template <void (Component::*Pass)(), int List>
    static void RunPass(const char* what) {
        constexpr std::uint8_t bit = 1u << List;
        ActiveList& l = S().lists[List];
        const std::size_t n = l.items.size();  // components enabled during the pass wait for the next frame
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = l.items[i];
            if (!c) continue;
            detail::FramePassRecord* passes = c->framePasses_;
            if (passes->skips & bit) {
                RemoveFrom(List, c);
                continue;
            }
            if (!c->started_) continue;
            const bool first = !(passes->called & bit);
            if (first) detail::baseFramePassReached = nullptr;
            try {
                (c->*Pass)();
            } catch (...) {
                LifeCycle::Guard(c, what, [] { throw; });
            }
            if (first) {
                passes->called |= bit;
                // Only the base body sets it to c, and that body leaves c as it was.
                if (detail::baseFramePassReached == c) {
                    passes->skips |= bit;
                    RemoveFrom(List, c);
                }
                detail::baseFramePassReached = nullptr;
            }
        }
    }
    static void Update() { RunPass<&Component::Update, kUpdateList>("Update"); }
    static void LateUpdate() { RunPass<&Component::LateUpdate, kLateList>("LateUpdate"); }
    static void FixedUpdate() { RunPass<&Component::FixedUpdate, kFixedList>("FixedUpdate"); }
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
    // A component created after this frame's Starts and destroyed in it is freed below: the start list
    // must not keep it for the next frame.
    std::erase_if(st.pendingStart, [](const Component* c) { return !c || c->IsDestroyed(); });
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
