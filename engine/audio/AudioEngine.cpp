/*
 * Holds the process's one output device and finds clips by key. The device is replaced by
 * Initialize, dropped by Shutdown and made silent on demand by device(). Lookups go to the
 * installed loader or, without one, to the built-in files, whose decoded clips are remembered
 * through weak references. The mutex is held just for short reads and writes of that shared state,
 * never while a clip is being decoded.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenALAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <unordered_map>

namespace engine {
namespace {

// A plain bool has no destructor, so it can still be read during exit after the AudioState is
// gone.
bool g_stateGone = false;

struct AudioState {
    ~AudioState() { g_stateGone = true; }

    std::unique_ptr<AudioDevice> device;
    // Clip lookups may run on worker threads; the loader and the cache are guarded.
    std::mutex mutex;
    AudioEngine::ClipLoader loader;
    // Built-in clips stay shared while anyone holds them, so a key loaded twice is decoded once.
    std::unordered_map<std::string, std::weak_ptr<AudioClip>> builtin;
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

bool AudioEngine::Initialize(const AudioSettings& settings) {
    auto& state = State();
    // The old device is destroyed before another is opened, so the two never hold the output
    // together.
    state.device.reset();
    const bool silent = settings.mode == AudioOutputMode::Silent ||
                        (settings.mode == AudioOutputMode::Auto && Application::isHeadless());
    if (!silent) state.device = OpenALAudioDevice::Open(settings.deviceName);
    // Reached with no device either because silence was chosen or because opening failed; the log
    // line tells which.
    if (!state.device) {
        Debug::Log(silent ? "[AudioEngine] Silent audio (headless or asked for)"
                          : "[AudioEngine] No audio output; sounds play silently");
        state.device = std::make_unique<SilentAudioDevice>();
        return false;
    }
    return true;
}

void AudioEngine::Shutdown() {
    State().device.reset();
}

AudioDevice& AudioEngine::device() {
    auto& state = State();
    if (!state.device) state.device = std::make_unique<SilentAudioDevice>();
    return *state.device;
}

AudioDevice* AudioEngine::existingDevice() {
    // The flag is tested first, since State() would otherwise hand back an object already
    // destroyed.
    return g_stateGone ? nullptr : State().device.get();
}

bool AudioEngine::isSilent() {
    return device().isSilent();
}

std::shared_ptr<AudioClip> AudioEngine::LoadClip(const std::string& key) {
    auto& state = State();
    ClipLoader loader;
    {
        std::lock_guard lock(state.mutex);
        // Copied so that the loader runs without the lock. A loader may call LoadBuiltinClip,
        // which takes the same non-recursive mutex and would deadlock.
        loader = state.loader;
    }
    std::shared_ptr<AudioClip> clip = loader ? loader(key) : LoadBuiltinClip(key);
    if (!clip) Debug::LogWarning(fmt::format("[AudioEngine] No clip for key {}", key));
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioEngine::PreloadClips(const std::vector<std::string>& keys) {
    std::vector<std::shared_ptr<AudioClip>> clips(keys.size());
    ClipLoader loader;
    {
        std::lock_guard lock(State().mutex);
        loader = State().loader;
    }
    // hardware_concurrency may answer 0 when the count is unknown; the clamp then leaves one
    // worker.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one thread, so the threads write to different
        // elements and the results need no lock.
        for (size_t i; (i = next++) < keys.size();)
            clips[i] = loader ? loader(keys[i]) : LoadBuiltinClip(keys[i]);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: 3 keys with 8 workers start 2 threads.
    for (unsigned w = 1; w < workers && w < keys.size(); ++w) threads.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so they must finish before it returns.
    for (std::thread& t : threads) t.join();
    return clips;
}

void AudioEngine::SetClipLoader(ClipLoader loader) {
    State().loader = std::move(loader);
}

std::shared_ptr<AudioClip> AudioEngine::LoadBuiltinClip(const std::string& key) {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (auto it = state.builtin.find(key); it != state.builtin.end()) {
            // An expired or destroyed clip counts as a miss; it is decoded again and its entry
            // overwritten below.
            if (auto clip = it->second.lock(); clip && !clip->IsDestroyed()) return clip;
        }
    }
    auto file = Resources::Resolve(key);
    if (!file) return nullptr;
    // Decoded outside the lock: two threads asking at once may both decode, and the later one wins.
    auto clip = AudioClip::LoadFromFile(file->string());
    if (clip) {
        std::lock_guard lock(state.mutex);
        // Stored as a weak reference, so the cache alone does not keep a clip in memory.
        state.builtin[key] = clip;
    }
    return clip;
}

}  // namespace engine
