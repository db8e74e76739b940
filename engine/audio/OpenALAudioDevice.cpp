/*
 * Drives OpenAL: a voice id leads through a VoiceTable to an AL source, and a clip to one AL
 * buffer shared by its voices. Start finds or uploads the buffer, takes a source from the pool or
 * generates one, sets it up and plays it; Release stops the source, detaches the buffer and
 * returns the source to the pool. Calls with an id that is not in the table change nothing and
 * answer a default. AL keeps the first error until it is read, so the code clears it before a
 * group of calls that it checks once at the end.
 */
#include "engine/audio/OpenALAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Debug.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {

// Keeps the AL types out of the header. A source belongs either to an entry in voices or to
// freeSources, never to both; the destructor relies on this when it empties the voices into the
// pool.
struct OpenALAudioDevice::Impl {
    struct Buffer {
        // Weak, so the cache does not keep a clip alive; expiry is the signal that the buffer can
        // go.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    struct Voice : VoiceBase {
        ALuint source = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    VoiceTable<Voice> voices;
    std::vector<ALuint> freeSources;

    Voice* Find(VoiceId id) { return voices.Find(id); }

    // A buffer whose clip is gone has no voice left on it (voices hold their clip): free it.
    void SweepBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        // The map is keyed by address, and a new clip can be allocated where a dead one was.
        // Sweeping before the lookup keeps it from finding the dead clip's sound.
        SweepBuffers();
        if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.buffer;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // AL wants the size in bytes, not values: 88200 values of 16 bits are 176400 bytes.
        alBufferData(buffer, format, clip->data().data(),
                     static_cast<ALsizei>(clip->data().size() * sizeof(std::int16_t)), clip->frequency());
        if (ALenum error = alGetError(); error != AL_NO_ERROR) {
            Debug::LogError(fmt::format("[OpenALAudioDevice] Cannot upload clip {}: AL error {:#x}",
                                        clip->RawName(), error));
            // Generating the buffer may itself have failed, so there may be none to delete. The
            // failure is not cached, and the next Start of this clip tries again.
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, buffer});
        return buffer;
    }

    ALuint AcquireSource() {
        if (!freeSources.empty()) {
            // A pooled source still has the gain, pitch and looping of its last voice, so Start
            // has to set each of them again.
            ALuint source = freeSources.back();
            freeSources.pop_back();
            return source;
        }
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        // Sources are limited; 0 tells Start that no further one can be had.
        if (alGetError() != AL_NO_ERROR) return 0;
        return source;
    }

    void Recycle(ALuint source) {
        // AL refuses to change the buffer of a playing or paused source, so the stop comes first.
        // Detaching matters too: a buffer still attached to a source cannot be deleted by
        // SweepBuffers.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        freeSources.push_back(source);
    }
};

OpenALAudioDevice::OpenALAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(const std::string& deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        Debug::Log(fmt::format("[OpenALAudioDevice] No audio output{}",
                               deviceName.empty() ? std::string() : " named " + deviceName));
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Debug::LogError("[OpenALAudioDevice] Cannot create an OpenAL context");
        // A device that still has a context cannot be closed, so the context goes first.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->context = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // The query may answer null, from which a std::string must not be built.
    impl->name = name ? name : "OpenAL";
    Debug::Log(fmt::format("[OpenALAudioDevice] Opened {}", impl->name));
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(std::move(impl)));
}

OpenALAudioDevice::~OpenALAudioDevice() {
    // AL calls act on the current context, so this one is made current before the cleanup. Sources
    // are deleted before buffers, as a buffer in use cannot be deleted.
    alcMakeContextCurrent(impl_->context);
    for (auto& [id, voice] : impl_->voices) impl_->Recycle(voice.source);
    impl_->voices.clear();
    if (!impl_->freeSources.empty()) {
        alDeleteSources(static_cast<ALsizei>(impl_->freeSources.size()), impl_->freeSources.data());
    }
    for (auto& [clip, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer.buffer);
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

std::string_view OpenALAudioDevice::name() const {
    return impl_->name;
}

VoiceId OpenALAudioDevice::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip) return kNoVoice;
    ALuint buffer = impl_->BufferFor(clip);
    if (!buffer) return kNoVoice;
    ALuint source = impl_->AcquireSource();
    if (!source) {
        Debug::LogWarning(fmt::format("[OpenALAudioDevice] No voice left for {} ({} playing)",
                                      clip->RawName(), voiceCount()));
        return kNoVoice;
    }
    alGetError();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A zero position relative to the listener keeps the sound at the ear, with no distance or
    // panning wherever the listener is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // AL refuses an offset at or past the end of the buffer.
    if (params.time > 0.0f) alSourcef(source, AL_SEC_OFFSET, ClampToClip(*clip, params.time));
    alSourcePlay(source);
    // One check covers the whole setup since the clear above. On failure the source returns to the
    // pool, while the uploaded buffer stays cached for the next try.
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Debug::LogError(
            fmt::format("[OpenALAudioDevice] Cannot play {}: AL error {:#x}", clip->RawName(), error));
        impl_->Recycle(source);
        return kNoVoice;
    }
    Impl::Voice voice;
    // Holding the clip here keeps its entry in buffers from expiring while the voice exists.
    voice.clip = std::move(clip);
    voice.source = source;
    return impl_->voices.Add(std::move(voice));
}

void OpenALAudioDevice::Release(VoiceId voice) {
    // Take removes the entry, so a second Release of the same id finds nothing and the source
    // cannot enter the pool twice.
    if (auto taken = impl_->voices.Take(voice)) impl_->Recycle(taken->source);
}

void OpenALAudioDevice::SetPaused(VoiceId voice, bool paused) {
    auto* v = impl_->Find(voice);
    if (!v) return;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // The state is checked because alSourcePlay on a playing or stopped source starts it from the
    // beginning; only a paused one goes on from its position.
    if (paused && state == AL_PLAYING) alSourcePause(v->source);
    if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
}

void OpenALAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto* v = impl_->Find(voice)) alSourcef(v->source, AL_GAIN, volume);
}

void OpenALAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (auto* v = impl_->Find(voice)) alSourcef(v->source, AL_PITCH, pitch);
}

void OpenALAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (auto* v = impl_->Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioDevice::SetTime(VoiceId voice, float seconds) {
    if (auto* v = impl_->Find(voice)) {
        alSourcef(v->source, AL_SEC_OFFSET, ClampToClip(*v->clip, seconds));
    }
}

AudioVoiceState OpenALAudioDevice::State(VoiceId voice) {
    auto* v = impl_->Find(voice);
    if (!v) return AudioVoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return AudioVoiceState::Playing;
    if (state == AL_PAUSED) return AudioVoiceState::Paused;
    // Covers a source that never played as well as one that ended. An ended voice keeps its source
    // and its place in voiceCount until Release.
    return AudioVoiceState::Stopped;
}

float OpenALAudioDevice::Time(VoiceId voice) {
    auto* v = impl_->Find(voice);
    if (!v) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

std::optional<float> OpenALAudioDevice::Pitch(VoiceId voice) {
    auto* v = impl_->Find(voice);
    // An empty answer lets AudioSource::pitch fall back to its own setting.
    if (!v) return std::nullopt;
    ALfloat pitch = 0.0f;
    alGetSourcef(v->source, AL_PITCH, &pitch);
    return pitch;
}

int OpenALAudioDevice::voiceCount() const {
    return impl_->voices.size();
}

}  // namespace engine
