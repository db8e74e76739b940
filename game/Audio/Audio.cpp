/*
 * Takes a sound request through up to three steps: reward sounds are first offered to
 * FeedbackGate, delayed ones wait in a coroutine, and the rest reach PlayBinding, which picks the
 * clip and reads both switches at that moment. Bindings start out silent and get their clips and
 * vibrations from LoadBindings. Both setters change the flag in memory and save it at once, so
 * flag and preference stay in step.
 */
#include "game/Audio/Audio.h"

#include "game/Audio/VibrationEffect.h"
#include "game/Core/FeedbackGate.h"

#include "engine/async/Async.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace game {

namespace {

constexpr const char* kAudioOnKey = "AudioOn";
constexpr const char* kVibrateOnKey = "VibrateOn";

}  // namespace

void Audio::Awake() {
    MonoSingleton<Audio>::Awake();
    // A second instance stops here and in Start, so it adds no source and leaves the haptics
    // switch alone.
    if (IsDuplicate()) return;
    if (!audioSource) {
        audioSource = gameObject()->GetComponent<engine::AudioSource>();
        if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
    }
}

void Audio::Start() {
    if (IsDuplicate()) return;
    auto& prefs = engine::Storage::Prefs();
    IsAudioOn = prefs.GetInt(kAudioOnKey, 1) == 1;
    IsVibrateOn = prefs.GetInt(kVibrateOnKey, 1) == 1;
    VibrationEffect::Init(IsVibrateOn);
}

void Audio::Play(const AudioVibrationBinding& binding, float delaySec, float volumeScale, float maxDuration) {
    if (IsRewardFeedback(binding)) {
        // The callback can run after the caller has returned, so it holds a copy of the binding
        // and a Ref that is tested before use. It enters Play from the top, so a delay counts from
        // the replay.
        engine::Ref<Audio> self(this);
        bool deferred = FeedbackGate::Defer([self, binding, delaySec, volumeScale, maxDuration] {
            if (auto* audio = self.get()) audio->Play(binding, delaySec, volumeScale, maxDuration);
        });
        if (deferred) return;
    }
    if (delaySec > 0) {
        PlayLater(binding, delaySec, volumeScale, maxDuration).BindTo(this).Forget();
        return;
    }
    PlayBinding(binding, volumeScale, maxDuration);
}

// The binding is taken by value because a reference could dangle during the wait. The switches are
// read afterwards, so turning effects off during the delay silences the sound.
engine::Task<void> Audio::PlayLater(AudioVibrationBinding binding, float delaySec, float volumeScale,
                                    float maxDuration) {
    co_await engine::Delay(delaySec, engine::Clock::Game);
    PlayBinding(binding, volumeScale, maxDuration);
}

engine::Task<void> Audio::StopLater(float seconds) {
    co_await engine::Delay(seconds, engine::Clock::Game);
    if (auto* source = audioSource.get()) source->Stop();
}

void Audio::PlayBinding(const AudioVibrationBinding& binding, float volumeScale, float maxDuration) {
    std::shared_ptr<engine::AudioClip> chosen = binding.clip;
    if (binding.useMultipleClips && !binding.clips.empty()) {
        // The range is inclusive: three clips give an index from 0 to 2. Without the empty check,
        // size() - 1 would wrap to a huge unsigned value.
        std::uniform_int_distribution<std::size_t> pick(0, binding.clips.size() - 1);
        chosen = binding.clips[pick(random_)];
    }
    if (IsAudioOn && chosen) {
        if (auto* source = audioSource.get()) {
            source->PlayOneShot(chosen, volumeScale);
            if (maxDuration > 0) StopLater(maxDuration).BindTo(this).Forget();
        }
    }
    // Independent of the clip: a binding still vibrates when effects are off or it has no clip.
    if (binding.vibrationType != IOSHapticType::None && IsVibrateOn) {
        engine::Debug::Log(
            fmt::format("[AudioEffects] Playing vibration: {}", IOSHapticTypeName(binding.vibrationType)));
        VibrationEffect::Vibrate(binding.vibrationType);
    }
}

void Audio::SetVibrateOn(bool isOn) {
    IsVibrateOn = isOn;
    // Has to precede the confirming pulse below, which would otherwise be requested before haptics
    // are enabled.
    VibrationEffect::Init(isOn);
    auto& prefs = engine::Storage::Prefs();
    prefs.SetInt(kVibrateOnKey, isOn ? 1 : 0);
    prefs.Save();
    if (isOn) VibrationEffect::Vibrate(IOSHapticType::HeavyImpact);
}

void Audio::SetAudioOn(bool isOn) {
    IsAudioOn = isOn;
    auto& prefs = engine::Storage::Prefs();
    prefs.SetInt(kAudioOnKey, isOn ? 1 : 0);
    prefs.Save();
}

// Compares by value: flag, clip pointers and vibration kind must all match. A copy, such as the
// one a deferred callback holds, is therefore still recognised.
bool Audio::IsRewardFeedback(const AudioVibrationBinding& binding) const {
    for (const AudioVibrationBinding* reward :
         {&coinPopAudio, &coinAddAudio, &coinAddLongTimeAudio, &heartAddAudio, &gemsAddAudio,
          &claimRewardAudio, &GiftPackOpen, &gameWinAudio})
        if (binding == *reward) return true;
    return false;
}

AudioVibrationBinding* Audio::Binding(std::string_view name) {
    // LoadBindings looks up the content's keys here, so a name changed only on this side makes it
    // skip that entry.
    std::pair<std::string_view, AudioVibrationBinding*> table[] = {
        {"openLayerAudio", &openLayerAudio},
        {"closeLayerAudio", &closeLayerAudio},
        {"normalClickAudio", &normalClickAudio},
        {"confirmClickAudio", &confirmClickAudio},
        {"backClickAudio", &backClickAudio},
        {"selectedAudio", &selectedAudio},
        {"putAudio", &putAudio},
        {"cantClickAudio", &cantClickAudio},
        {"revokeAudio", &revokeAudio},
        {"removeAudio", &removeAudio},
        {"disturbAudio", &disturbAudio},
        {"gameOverAudio", &gameOverAudio},
        {"gameWinAudio", &gameWinAudio},
        {"gameStartAudio", &gameStartAudio},
        {"gameRestartAudio", &gameRestartAudio},
        {"gameContinueAudio", &gameContinueAudio},
        {"coinPopAudio", &coinPopAudio},
        {"coinAddAudio", &coinAddAudio},
        {"coinSubAudio", &coinSubAudio},
        {"coinAddLongTimeAudio", &coinAddLongTimeAudio},
        {"heartAddAudio", &heartAddAudio},
        {"gemsAddAudio", &gemsAddAudio},
        {"claimRewardAudio", &claimRewardAudio},
        {"GiftPackOpen", &GiftPackOpen},
        {"newLevelSucceed", &newLevelSucceed},
        {"newPlayerStart", &newPlayerStart},
        {"starCollecttedAudio", &starCollecttedAudio},
        {"moveobjectAudio", &moveobjectAudio},
        {"eliminateAudio", &eliminateAudio},
        {"clickAudio", &clickAudio},
    };
    for (auto& [n, binding] : table)
        if (n == name) return binding;
    return nullptr;
}

int Audio::LoadBindings(const std::string& resourcePath) {
    auto text = engine::Resources::LoadText(resourcePath);
    // Parses without exceptions: broken text gives a discarded value and absent text gives null.
    // Neither is an object, so one check covers both.
    nlohmann::json table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!table.is_object()) {
        engine::Debug::LogError(fmt::format("[Audio] The sound table {} is missing or broken", resourcePath));
        return 0;
    }
    int filled = 0;
    for (auto& [name, value] : table.items()) {
        AudioVibrationBinding* binding = Binding(name);
        if (!binding) continue;  // music entries and the like
        if (!value.is_object()) {
            engine::Debug::LogWarning(
                fmt::format("[Audio] Sound {} in {} is not an object", name, resourcePath));
            continue;
        }
        // Built aside and moved in whole, so a reload keeps nothing of the old entry. An entry
        // without usable clips still counts as filled.
        AudioVibrationBinding loaded;
        if (auto v = value.find("vibrationType"); v != value.end() && v->is_string())
            loaded.vibrationType = ParseIOSHapticType(v->get<std::string>());
        if (auto c = value.find("clips"); c != value.end() && c->is_array()) {
            for (const auto& key : *c) {
                if (!key.is_string()) continue;
                if (auto clip = engine::AudioEngine::LoadClip(key.get<std::string>()))
                    loaded.clips.push_back(clip);
            }
        }
        // Only clips that loaded count. If two keys are listed and one loads, the flag is false,
        // clip takes that one and clips is emptied. If three load, the flag is true, clips keeps
        // all three and clip holds the first.
        loaded.useMultipleClips = loaded.clips.size() > 1;
        if (!loaded.clips.empty()) loaded.clip = loaded.clips.front();
        if (!loaded.useMultipleClips) loaded.clips.clear();
        *binding = std::move(loaded);
        ++filled;
    }
    return filled;
}

}  // namespace game
