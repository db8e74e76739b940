// A sound decoded into memory: 16-bit PCM frames, mono or stereo, at the file's own rate. Clips are
// shared by every source that plays them; a device uploads a clip the first time it plays it.
#pragma once

#include "engine/object/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public Object {
    struct Private {};

  public:
    AudioClip(Private, std::string name, int channels, int frequency, std::vector<std::int16_t> data);

    // Decodes a whole file (WAV, OGG/Vorbis, FLAC and whatever else libsndfile reads). Null, with an
    // error line, when the file is missing, broken or empty. The clip is named after the file's stem.
    [[nodiscard]] static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
    // The same from bytes already in memory (a downloaded bundle, a resource blob).
    [[nodiscard]] static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const std::uint8_t> bytes,
                                                                   std::string name);
    // A clip from interleaved samples; null, with an error line, for an impossible layout.
    [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                                           std::vector<std::int16_t> interleaved);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (samples per channel).
    int samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }
    // Seconds at normal pitch.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<std::int16_t>& data() const { return data_; }

  private:
    int channels_;
    int frequency_;
    std::vector<std::int16_t> data_;
};

}  // namespace engine
