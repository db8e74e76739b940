// What downloaded media bytes are: the kind their signature claims and whether they are whole. Any bytes
// give an answer, a picture taken as usable has a sane size, the checks of a whole file and of one read
// piece by piece agree, and the check of the claimed kind is the one of the bytes' signature.
//
// Input: the bytes (a PNG, a JPEG, an MP4 or anything else).
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzRuntime.h"

#include "game/Network/MediaContentCheck.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

using game::MediaCheckResult;
using game::MediaContentCheck;
using game::QvbResourceType;

bool Same(const MediaCheckResult& a, const MediaCheckResult& b) {
    return a.ok == b.ok && a.kind == b.kind && a.width == b.width && a.height == b.height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzRuntime::QuietLog();
    const std::span<const std::uint8_t> bytes(data, size);
    const QvbResourceType sniffed = MediaContentCheck::Sniff(bytes);
    const MediaCheckResult result = MediaContentCheck::CheckBytes(bytes);

    FUZZ_CHECK(!result.ok || result.kind != QvbResourceType::Unknown, "usable bytes of no kind");
    FUZZ_CHECK(result.ok || !result.reason.empty(), "refused without a reason");
    FUZZ_CHECK(result.kind == sniffed || result.kind == QvbResourceType::Unknown,
               "the signature says {}, the check {}", static_cast<int>(sniffed),
               static_cast<int>(result.kind));

    const MediaCheckResult picture = MediaContentCheck::CheckPicture(bytes);
    if (picture.ok)
        FUZZ_CHECK(picture.width > 0 && picture.height > 0 &&
                       picture.width <= MediaContentCheck::MaxPictureSide &&
                       picture.height <= MediaContentCheck::MaxPictureSide,
                   "a usable picture of {}x{}", picture.width, picture.height);

    const MediaCheckResult video = MediaContentCheck::CheckVideoContainer(bytes);
    // The form that reads a large file piece by piece, over the same bytes.
    const MediaCheckResult pieces =
        MediaContentCheck::CheckVideoContainer(size, [&](std::uint64_t offset, std::span<std::uint8_t> out) {
            if (offset > size || out.size() > size - offset) return false;
            if (!out.empty()) std::memcpy(out.data(), data + offset, out.size());
            return true;
        });
    FUZZ_CHECK(Same(video, pieces), "the whole file is {} ({}), read in pieces {} ({})", video.ok,
               video.reason, pieces.ok, pieces.reason);
    if (sniffed == QvbResourceType::Video)
        FUZZ_CHECK(Same(result, video), "the claimed kind was not checked");
    if (sniffed == QvbResourceType::Image)
        FUZZ_CHECK(Same(result, picture), "the claimed kind was not checked");
    return 0;
}
