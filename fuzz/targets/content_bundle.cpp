// What a downloaded content bundle holds, as the game's loaders make assets of it: a picture (PNG or
// JPEG), a sound clip or a video clip. Any bytes make a sane asset or none (with an error line), never
// a crash.
//
// Input: one byte choosing what the bundle's entry says it is, then the bytes.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/CpuImage.h"
#include "engine/video/VideoClip.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzRuntime::QuietLog();
    fuzzing::FuzzInput input(data, size);
    const std::size_t kind = input.Pick(3);
    const std::string_view rest = input.Rest();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(rest.data()),
                                              rest.size());

    if (kind == 0) {
        std::string error;
        if (auto image = engine::CpuImage::Decode(bytes, &error)) {
            FUZZ_CHECK(image->width > 0 && image->height > 0, "a picture of {}x{}", image->width,
                       image->height);
            FUZZ_CHECK(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * 4,
                       "a picture of {}x{} with {} bytes of pixels", image->width, image->height,
                       image->pixels.size());
        } else {
            FUZZ_CHECK(!error.empty(), "a picture refused without a reason");
        }
    } else if (kind == 1) {
        if (auto clip = engine::AudioClip::LoadFromMemory(bytes, "fuzz")) {
            FUZZ_CHECK(clip->channels() > 0 && clip->frequency() > 0, "a clip of {} channels at {} Hz",
                       clip->channels(), clip->frequency());
            FUZZ_CHECK(clip->data().size() % static_cast<std::size_t>(clip->channels()) == 0,
                       "{} samples over {} channels", clip->data().size(), clip->channels());
        }
    } else {
        if (auto clip = engine::VideoClip::LoadFromMemory(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "fuzz")) {
            FUZZ_CHECK(clip->width() > 0 && clip->height() > 0 && std::isfinite(clip->length()),
                       "a video of {}x{} lasting {}", clip->width(), clip->height(), clip->length());
        }
    }
    return 0;
}
