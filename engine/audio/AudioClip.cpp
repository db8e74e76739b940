/*
 * Decodes sound from a path or from bytes in memory into 16-bit clips through libsndfile. Both
 * loaders open a handle, pass it to Decode and close it whether or not a clip came back. Decode
 * gathers the samples, folds layouts above stereo into mono and ends in Create, which checks the
 * layout before a clip is built. A file that cannot be opened or decoded is logged and answered
 * with null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr int kMaxFrequency = 384000;

// libsndfile reads memory through these callbacks.
struct MemoryFile {
    // Borrowed, not copied: the bytes must stay valid until the handle is closed, which
    // LoadFromMemory does before it returns.
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : file->size;
    // The position stays within 0..size, so MemoryRead never computes a negative remainder. With
    // size 100, SEEK_END plus 20 gives 120 and is stored as 100.
    file->position = std::clamp<sf_count_t>(base + offset, 0, file->size);
    return file->position;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // Near the end the read is cut short: at position 90 of 100, a request for 16 bytes copies 10,
    // and the next one returns 0, meaning end of data.
    sf_count_t n = std::min(count, file->size - file->position);
    if (n <= 0) return 0;
    std::memcpy(out, file->data + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}

// Fills the write slot of SF_VIRTUAL_IO; the handle is opened with SFM_READ, so there is nothing
// to store.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// Reads every frame of an open file. The frame count in the header is not trusted (a truncated file
// claims more than it holds), so reading goes on until the decoder stops.
std::shared_ptr<AudioClip> Decode(SNDFILE* file, const SF_INFO& info, std::string name,
                                  const std::string& what) {
    // Checked first because the channel count sizes the chunk buffer and is a divisor further
    // down.
    if (info.channels <= 0 || info.samplerate <= 0 || info.samplerate > kMaxFrequency) {
        Debug::LogError(fmt::format("[AudioClip] Cannot decode {}: {} channels at {} Hz", what, info.channels,
                                    info.samplerate));
        return nullptr;
    }
    const int channels = info.channels;
    std::vector<std::int16_t> data;
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(4096 * channels));
    for (;;) {
        // Counts frames, not samples: 1000 stereo frames append 2000 values. The last chunk is
        // usually partial, so only the filled part is copied.
        sf_count_t frames = sf_readf_short(file, chunk.data(), 4096);
        if (frames <= 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + frames * channels);
    }
    // The loop ends the same way at the end of the data and on a decoder error; only this check
    // tells them apart. On an error the samples read so far are dropped.
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        Debug::LogError(fmt::format("[AudioClip] Cannot decode {}: {}", what, sf_strerror(file)));
        return nullptr;
    }
    if (channels > 2) {
        // Sources play mono or stereo only: fold the rest into one channel.
        std::vector<std::int16_t> mono(data.size() / static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < mono.size(); ++i) {
            // Summed as int because 16-bit samples could overflow when added; the average always
            // fits again. Six channels holding 600, 300, 0, 0, 0, 0 give 900 / 6 = 150.
            int sum = 0;
            for (int c = 0; c < channels; ++c) sum += data[i * static_cast<std::size_t>(channels) + c];
            mono[i] = static_cast<std::int16_t>(sum / channels);
        }
        Debug::LogWarning(fmt::format("[AudioClip] {} has {} channels; mixed down to mono", what, channels));
        // Empty data takes this path too, and Create refuses it.
        return AudioClip::Create(std::move(name), 1, info.samplerate, std::move(mono));
    }
    if (data.empty()) {
        Debug::LogError(fmt::format("[AudioClip] Cannot decode {}: no samples", what));
        return nullptr;
    }
    return AudioClip::Create(std::move(name), channels, info.samplerate, std::move(data));
}

}  // namespace

// Public so that make_shared can reach it; the Private tag steers callers to Create, whose checks
// keep samples() and length() from dividing by zero.
AudioClip::AudioClip(Private, std::string name, int channels, int frequency, std::vector<std::int16_t> data)
    : Object(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<std::int16_t> interleaved) {
    // The samples must form whole frames: 5 values in stereo leave 5 % 2 = 1 and are refused.
    if (channels < 1 || channels > 2 || frequency <= 0 || frequency > kMaxFrequency || interleaved.empty() ||
        interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        Debug::LogError(fmt::format("[AudioClip] Cannot make clip {}: {} channels, {} Hz, {} samples", name,
                                    channels, frequency, interleaved.size()));
        return nullptr;
    }
    return std::make_shared<AudioClip>(Private{}, std::move(name), channels, frequency,
                                       std::move(interleaved));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // No handle exists after a failed open, so a null one is passed to get the error of that
        // open.
        Debug::LogError(fmt::format("[AudioClip] Cannot open {}: {}", path, sf_strerror(nullptr)));
        return nullptr;
    }
    auto clip = Decode(file, info, std::filesystem::path(path).stem().string(), path);
    sf_close(file);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name) {
    // libsndfile keeps a pointer to this object and passes it to each callback, so it has to
    // outlive the handle.
    MemoryFile memory{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        Debug::LogError(fmt::format("[AudioClip] Cannot open {} ({} bytes): {}", name, bytes.size(),
                                    sf_strerror(nullptr)));
        return nullptr;
    }
    // Copied before the name is moved away, since Decode still needs it for its log lines.
    std::string what = name;
    auto clip = Decode(file, info, std::move(name), what);
    sf_close(file);
    return clip;
}

}  // namespace engine
