/*
 * Simulates voices by counting sample frames against a clock, with no thread or timer behind it.
 * Most calls look their voice up through Find, which first runs Sync and so Advance; a voice
 * therefore loops or ends when someone next asks, not at the moment itself. Advance can also be
 * called directly to move the voices without the clock.
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

SilentAudioDevice::SilentAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Time::realtimeSinceStartup(); };
    // Taken now so that the first Sync counts only the time since construction.
    lastClock_ = clock_();
}

void SilentAudioDevice::Sync() {
    double now = clock_();
    // A clock that went back (the runtime was reset) moves nothing.
    if (now > lastClock_) Advance(now - lastClock_);
    // Stored even after a step back: if the clock falls from 10 to 0 nothing moves, and a later
    // reading of 2 advances by 2.
    lastClock_ = now;
}

void SilentAudioDevice::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    for (auto& [id, voice] : voices_) {
        if (!voice.playing || voice.paused) continue;
        const double frames = static_cast<double>(voice.clip->samples());
        // Half a second at pitch 2 and 44100 Hz moves the voice on by 44100 frames.
        voice.frame += seconds * voice.pitch * voice.clip->frequency();
        if (voice.frame < frames) continue;
        if (voice.loop) {
            // The overshoot is kept so loops stay in time: frame 2300 of a 1000 frame clip becomes
            // 300.
            voice.frame = std::fmod(voice.frame, frames);
        } else {
            // The voice stays in the table and reads as Stopped until its owner releases it.
            voice.playing = false;
            voice.frame = 0.0;
        }
    }
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) {
    Sync();
    return voices_.Find(voice);
}

VoiceId SilentAudioDevice::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip) return kNoVoice;
    // Catching up before the voice is added keeps time that passed earlier from being counted for
    // it.
    Sync();
    Voice voice;
    voice.volume = params.volume;
    voice.pitch = params.pitch;
    voice.loop = params.loop;
    voice.frame = static_cast<double>(ClampToClip(*clip, params.time)) * clip->frequency();
    voice.clip = std::move(clip);
    return voices_.Add(std::move(voice));
}

void SilentAudioDevice::Release(VoiceId voice) {
    voices_.Take(voice);
}

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Find(voice); v && v->playing) v->paused = paused;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void SilentAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void SilentAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void SilentAudioDevice::SetTime(VoiceId voice, float seconds) {
    if (Voice* v = Find(voice); v && v->playing) {
        v->frame = static_cast<double>(ClampToClip(*v->clip, seconds)) * v->clip->frequency();
    }
}

AudioVoiceState SilentAudioDevice::State(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->playing) return AudioVoiceState::Stopped;
    return v->paused ? AudioVoiceState::Paused : AudioVoiceState::Playing;
}

float SilentAudioDevice::Time(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->playing) return 0.0f;
    return static_cast<float>(v->frame / v->clip->frequency());
}

std::optional<float> SilentAudioDevice::Pitch(VoiceId voice) {
    if (Voice* v = Find(voice)) return v->pitch;
    return std::nullopt;
}

std::optional<float> SilentAudioDevice::Volume(VoiceId voice) {
    if (Voice* v = Find(voice)) return v->volume;
    return std::nullopt;
}

}  // namespace engine
