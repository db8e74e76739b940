// The process-wide audio output and clip lookup. Initialize opens the default OpenAL output; when the
// application runs headless, when asked to stay silent, or when no output exists, the silent device
// answers instead, so nothing in the game depends on a sound card. Without Initialize it is silent.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace engine {

class AudioClip;

enum class AudioOutputMode {
    Auto,    // the sound card, unless the application runs headless
    Silent,  // never a sound card (the game's --headless)
    Device,  // the sound card even in a headless run (tests of the real output)
};

struct AudioSettings {
    AudioOutputMode mode = AudioOutputMode::Auto;
    std::string deviceName;  // empty: the system's default output
};

class AudioEngine {
  public:
    // Answers true when a real output was opened (else the silent device is in place, which is never
    // an error). Sources playing on the previous device stop.
    static bool Initialize(const AudioSettings& settings = {});
    // Closes the output; the silent device takes over.
    static void Shutdown();

    // The current output (the silent device when none was opened).
    static AudioDevice& device();
    // The current output without making one; null also while the process is exiting.
    static AudioDevice* existingDevice();
    static bool isSilent();

    // Finds a clip by key ("Audio/Sfx/normalClickAudio"). The content catalogue plugs its lookup in
    // here; the default decodes the built-in resource of that path (Resources::Resolve: the override
    // folder, then the content folder; the extension may be left out). Null, with a warning, when no
    // clip answers the key. Clip lookups may run on a worker thread (the loader must allow it then);
    // everything else here belongs to the main thread.
    using ClipLoader = std::function<std::shared_ptr<AudioClip>(const std::string& key)>;
    [[nodiscard]] static std::shared_ptr<AudioClip> LoadClip(const std::string& key);
    // Looks up many clips at once, decoding on worker threads; the answers in the order of the keys
    // (null where no clip answers, without a warning: the caller's own lookup gives that). Holding the
    // answers keeps the built-in clips decoded, so later lookups of those keys find them at once.
    [[nodiscard]] static std::vector<std::shared_ptr<AudioClip>> PreloadClips(
        const std::vector<std::string>& keys);
    // An empty loader restores the default.
    static void SetClipLoader(ClipLoader loader);
    // The default lookup on its own (a loader that falls back to the built-in files calls it).
    [[nodiscard]] static std::shared_ptr<AudioClip> LoadBuiltinClip(const std::string& key);
};

}  // namespace engine
