// What downloaded bytes are, checked instead of guessed from their first bytes or their path: a
// picture (PNG or JPEG) whose header gives a sane size and whose structure runs whole to its end
// marker (bytes after it, such as padding, are allowed), or a video (ISO MP4) whose top-level boxes
// tile the file and hold a movie header and media data. The byte forms are plain functions a fuzz
// target can call; the file form reads what it needs and decodes a video's first frame, so it runs
// on a worker thread.
#pragma once

#include "game/Network/QvbResourceType.h"

#include "engine/async/Task.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace game {

struct MediaCheckResult {
    bool ok = false;
    // What the bytes say they are (also when they turn out broken); Unknown for anything else.
    QvbResourceType kind = QvbResourceType::Unknown;
    int width = 0;
    int height = 0;
    // Why they are not usable: "an HTML page", "a PNG cut short", ...
    std::string reason;
};

class MediaContentCheck {
  public:
    MediaContentCheck() = delete;

    // Larger sides are taken for a damaged header rather than a real picture.
    static constexpr int MaxPictureSide = 16384;
    // A picture is read whole to be checked; a larger file is refused.
    static constexpr std::uint64_t MaxPictureBytes = 64ull * 1024 * 1024;

    // By the signature alone: Image for PNG and JPEG, Video for an MP4 "ftyp" box, else Unknown.
    [[nodiscard]] static QvbResourceType Sniff(std::span<const std::uint8_t> head);
    [[nodiscard]] static MediaCheckResult CheckPicture(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static MediaCheckResult CheckVideoContainer(std::span<const std::uint8_t> bytes);
    // The same over a file too large to hold: `read` fills `out` from `offset` (false: cannot).
    using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;
    [[nodiscard]] static MediaCheckResult CheckVideoContainer(std::uint64_t size, const ReadAt& read);
    // The check of whatever kind the bytes claim.
    [[nodiscard]] static MediaCheckResult CheckBytes(std::span<const std::uint8_t> bytes);

    // Worker threads only: the file checked as its kind claims, a video's first frame decoded too.
    [[nodiscard]] static MediaCheckResult CheckFile(const std::string& path);
    // CheckFile on a worker thread.
    [[nodiscard]] static engine::Task<MediaCheckResult> CheckFileAsync(std::string path);
};

}  // namespace game
