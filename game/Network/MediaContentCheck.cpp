/*
 * Decides whether bytes are a usable picture or video by walking their structure after the
 * signature has picked the kind. The PNG and JPEG walkers need the whole picture in memory, while
 * the MP4 walker fetches box headers through a read callback, so memory and files share one
 * routine. CheckFile sniffs the first 512 bytes, takes the matching path and finally tries the
 * decoder on a video. Refusals come back as results with a reason, built by Fail.
 */
#include "game/Network/MediaContentCheck.h"

#include "engine/async/Async.h"
#include "engine/video/VideoDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace game {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Big-endian whatever the host's byte order, and without any alignment need; the caller makes sure
// four bytes are readable. Widening to unsigned first keeps a leading byte of 0x80 or more out of
// a sign bit. 00 00 01 02 gives 258.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// The CRC-32 that PNG chunks carry, one table lookup per byte. The table is built on the first
// call, and the language makes that initialization thread-safe, so several workers may check
// pictures at once.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Starts from a fresh result, so ok stays false and a size already read from the header is not
// passed on.
MediaCheckResult Fail(QvbResourceType kind, std::string reason) {
    MediaCheckResult result;
    result.kind = kind;
    result.reason = std::move(reason);
    return result;
}

// Both ends count: 1 and 16384 pass, 0 and 16385 do not.
bool SaneSide(int side) {
    return side > 0 && side <= MediaContentCheck::MaxPictureSide;
}

// Error pages, captive portals and directory listings arrive with status 200 often enough to be named.
bool LooksLikeMarkup(Bytes head) {
    std::size_t i = 0;
    if (head.size() >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) i = 3;  // a BOM
    while (i < head.size() && std::isspace(head[i])) ++i;
    if (i >= head.size() || head[i] != '<') return false;
    std::string start;
    // Sixteen characters are enough, as the longest prefix compared below, "<!doctype", has nine.
    for (std::size_t k = i; k < head.size() && start.size() < 16; ++k)
        start += static_cast<char>(std::tolower(head[k]));
    return start.starts_with("<!doctype") || start.starts_with("<html") || start.starts_with("<?xml") ||
           start.starts_with("<head") || start.starts_with("<body") || start.starts_with("<!--");
}

// Walks the chunks after the signature, each a length, a type, the data and a CRC, which makes 12
// bytes besides the data. IHDR must come first and an IDAT must precede IEND, where the walk
// stops. The image data are covered by their CRC but not decompressed.
MediaCheckResult CheckPng(Bytes b) {
    constexpr auto kind = QvbResourceType::Image;
    // The signature takes 8 bytes and a complete IHDR chunk 25: 12 of framing and 13 of data.
    if (b.size() < 8 + 25) return Fail(kind, "a PNG cut short");
    std::size_t at = 8;
    bool sawHeader = false;
    bool sawData = false;
    MediaCheckResult result;
    result.kind = kind;
    // Each pass moves on by at least 12 bytes, so the walk ends anyway; the cap limits the work
    // spent on a picture made of tiny chunks.
    for (int chunks = 0; chunks < 1'000'000; ++chunks) {
        if (b.size() - at < 12) return Fail(kind, "a PNG cut short");
        const std::uint32_t length = Be32(&b[at]);
        // The format's own limit. It also keeps the 32-bit sums 4 + length and 12 + length below
        // from wrapping.
        if (length > 0x7FFFFFFFu) return Fail(kind, "a damaged PNG chunk");
        // Compared with what remains, since `at` never exceeds the size and the subtraction cannot
        // wrap. In a 45-byte file with `at` at 33, only a chunk with length 0 still fits.
        if (b.size() - at - 12 < length) return Fail(kind, "a PNG cut short");
        const std::uint8_t* type = &b[at + 4];
        for (int k = 0; k < 4; ++k)
            if (!std::isalpha(type[k])) return Fail(kind, "a damaged PNG chunk");
        // The CRC covers the type and the data but not the length field, and is stored directly
        // after the data.
        if (Crc32(type, 4 + length) != Be32(&b[at + 8 + length])) return Fail(kind, "a damaged PNG chunk");
        const std::string name(reinterpret_cast<const char*>(type), 4);
        const std::uint8_t* data = type + 4;
        if (!sawHeader) {
            if (name != "IHDR" || length != 13) return Fail(kind, "a PNG without its header");
            const std::uint32_t w = Be32(data);
            const std::uint32_t h = Be32(data + 4);
            const std::uint8_t depth = data[8];
            const std::uint8_t colour = data[9];
            const bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
            const bool colourOk = colour == 0 || colour == 2 || colour == 3 || colour == 4 || colour == 6;
            // The sides are compared as unsigned numbers before the casts, so the casts only see
            // values an int can hold; SaneSide then refuses zero.
            if (w > static_cast<std::uint32_t>(MediaContentCheck::MaxPictureSide) ||
                h > static_cast<std::uint32_t>(MediaContentCheck::MaxPictureSide) ||
                !SaneSide(static_cast<int>(w)) || !SaneSide(static_cast<int>(h)) || !depthOk || !colourOk)
                return Fail(kind, fmt::format("a PNG header of {} x {}, depth {}, colour type {}", w, h,
                                              depth, colour));
            result.width = static_cast<int>(w);
            result.height = static_cast<int>(h);
            sawHeader = true;
        } else if (name == "IDAT") {
            sawData = true;
        } else if (name == "IEND") {
            if (!sawData) return Fail(kind, "a PNG without image data");
            result.ok = true;
            return result;
        }
        at += 12 + length;
    }
    return Fail(kind, "a PNG of too many chunks");
}

// The start-of-frame markers, less three in the same range that carry no picture size: 0xC4
// (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic coding conditions).
bool IsFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Starts behind the two-byte start marker its caller has matched, then goes from segment to
// segment. After a scan header it searches the compressed data for the next real marker and
// resumes the outer loop, so pictures with several scans work too. Each break out of the outer
// loop means the bytes ended before the end marker.
MediaCheckResult CheckJpeg(Bytes b) {
    constexpr auto kind = QvbResourceType::Image;
    MediaCheckResult result;
    result.kind = kind;
    std::size_t at = 2;
    bool sawFrame = false;
    bool sawScan = false;
    while (at < b.size()) {
        if (b[at] != 0xFF) return Fail(kind, "a damaged JPEG");
        while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) break;
        const std::uint8_t marker = b[at++];
        if (marker == 0xD9) {
            if (!sawFrame || !sawScan) return Fail(kind, "a JPEG without image data");
            result.ok = true;
            return result;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0x00 || marker == 0xD8) return Fail(kind, "a damaged JPEG");
        if (b.size() - at < 2) break;
        // The length counts its own two bytes but not the marker: 2 is an empty segment, and `at`
        // plus the length is where the next marker should be.
        const std::uint16_t length = Be16(&b[at]);
        if (length < 2) return Fail(kind, "a damaged JPEG");
        if (b.size() - at < length) break;
        if (IsFrameHeader(marker)) {
            // Length (2), precision (1), height (2), width (2) and component count (1) make 8
            // bytes; the height comes before the width.
            if (length < 8) return Fail(kind, "a damaged JPEG frame header");
            const int h = Be16(&b[at + 3]);
            const int w = Be16(&b[at + 5]);
            if (!SaneSide(w) || !SaneSide(h)) return Fail(kind, fmt::format("a JPEG frame of {} x {}", w, h));
            result.width = w;
            result.height = h;
            sawFrame = true;
        }
        at += length;
        // For a scan, the step above passed only its header; the compressed data behind it have no
        // length and must be searched.
        if (marker != 0xDA) continue;
        if (!sawFrame) return Fail(kind, "a JPEG scan before its frame header");
        sawScan = true;
        // Entropy-coded data: an 0xFF is data when 0x00 follows, a restart marker or fill; else the
        // next segment starts there.
        for (;;) {
            // `at` may equal the size here; the search then covers zero bytes and finds nothing.
            const auto* found =
                static_cast<const std::uint8_t*>(std::memchr(b.data() + at, 0xFF, b.size() - at));
            // An 0xFF in the very last place has no following byte to say what it means, so it
            // counts as cut short too.
            if (!found || found + 1 >= b.data() + b.size()) return Fail(kind, "a JPEG cut short");
            at = static_cast<std::size_t>(found - b.data());
            const std::uint8_t next = b[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at += 2;
            } else if (next == 0xFF) {
                // Moves one byte only, because the second 0xFF may itself open the marker: FF FF
                // D9 is read again as FF D9.
                at += 1;
            } else {
                // Leaves `at` on the 0xFF, which the outer loop requires at the start of a
                // segment.
                break;
            }
            if (at >= b.size()) return Fail(kind, "a JPEG cut short");
        }
    }
    return Fail(kind, "a JPEG cut short");
}

}  // namespace

// Each length test comes before its comparison, so a short or empty head ends as Unknown. An MP4
// box begins with its four-byte size, which is why "ftyp" is looked for at offset 4.
QvbResourceType MediaContentCheck::Sniff(std::span<const std::uint8_t> head) {
    if (head.size() >= 8 && std::memcmp(head.data(), kPngSignature, 8) == 0) return QvbResourceType::Image;
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return QvbResourceType::Image;
    if (head.size() >= 8 && std::memcmp(head.data() + 4, "ftyp", 4) == 0) return QvbResourceType::Video;
    return QvbResourceType::Unknown;
}

MediaCheckResult MediaContentCheck::CheckPicture(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return CheckPng(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return CheckJpeg(bytes);
    return Fail(QvbResourceType::Unknown,
                LooksLikeMarkup(bytes) ? "an HTML page" : "not a PNG or JPEG picture");
}

MediaCheckResult MediaContentCheck::CheckVideoContainer(std::span<const std::uint8_t> bytes) {
    return CheckVideoContainer(bytes.size(), [bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
        // The offset is tested first; otherwise the subtraction could wrap and let a read past the
        // end through.
        if (offset > bytes.size() || bytes.size() - offset < out.size()) return false;
        std::memcpy(out.data(), bytes.data() + offset, out.size());
        return true;
    });
}

// Hops from one top-level box to the next and reads only the headers, so a large file costs a few
// small reads. The movie header may stand before or after the media data. An empty input has no
// boxes and fails for want of a movie header.
MediaCheckResult MediaContentCheck::CheckVideoContainer(std::uint64_t size, const ReadAt& read) {
    constexpr auto kind = QvbResourceType::Video;
    std::uint64_t at = 0;
    bool movie = false;
    bool media = false;
    for (int boxes = 0; at < size; ++boxes) {
        if (boxes >= 100'000) return Fail(kind, "an MP4 of too many boxes");
        std::array<std::uint8_t, 16> header{};
        if (size - at < 8 || !read(at, std::span(header.data(), 8))) return Fail(kind, "an MP4 cut short");
        std::uint64_t boxSize = Be32(header.data());
        std::uint64_t headerSize = 8;
        // A size of 1 says that the real size follows the type as a 64-bit number, which makes the
        // header 16 bytes long.
        if (boxSize == 1) {
            if (size - at < 16 || !read(at + 8, std::span(header.data() + 8, 8)))
                return Fail(kind, "an MP4 cut short");
            boxSize = (std::uint64_t{Be32(header.data() + 8)} << 32) | Be32(header.data() + 12);
            headerSize = 16;
        } else if (boxSize == 0) {
            boxSize = size - at;  // the last box, to the end of the file
        }
        const std::string type(reinterpret_cast<const char*>(header.data() + 4), 4);
        // Allows printable ASCII only; bytes from 0x80 up fail whether char is signed or not.
        if (std::any_of(type.begin(), type.end(), [](char c) { return c < 0x20 || c > 0x7E; }))
            return Fail(kind, "a damaged MP4 box");
        if (boxes == 0 && type != "ftyp") return Fail(kind, "an MP4 that does not start with its file type");
        // Also guarantees progress: a box covers at least its own header, so `at` moves on in
        // every pass.
        if (boxSize < headerSize) return Fail(kind, "a damaged MP4 box");
        // Compared by subtraction because a 64-bit box size added to `at` could overflow. At
        // offset 32 of a 1000-byte file, a box of 968 bytes fits and one of 969 does not.
        if (size - at < boxSize)
            return Fail(kind, fmt::format("an MP4 cut short (its \"{}\" box runs past the end)", type));
        movie = movie || type == "moov";
        // A fragmented MP4 announces its media in "moof" boxes, so either type counts.
        media = media || type == "mdat" || type == "moof";
        at += boxSize;
    }
    if (!movie) return Fail(kind, "an MP4 without its movie header");
    if (!media) return Fail(kind, "an MP4 without media data");
    // The walk does not learn the picture size, so width and height stay 0 unless CheckFile fills
    // them from the decoder.
    MediaCheckResult result;
    result.ok = true;
    result.kind = kind;
    return result;
}

MediaCheckResult MediaContentCheck::CheckBytes(std::span<const std::uint8_t> bytes) {
    switch (Sniff(bytes)) {
        case QvbResourceType::Image:
            return CheckPicture(bytes);
        case QvbResourceType::Video:
            return CheckVideoContainer(bytes);
        default:
            return Fail(QvbResourceType::Unknown,
                        LooksLikeMarkup(bytes) ? "an HTML page" : "not a picture or a video");
    }
}

MediaCheckResult MediaContentCheck::CheckFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail(QvbResourceType::Unknown, fmt::format("cannot open it: {}", std::strerror(errno)));
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Opening a directory for reading can succeed, so the type is checked here, on the descriptor
    // already open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Fail(QvbResourceType::Unknown, "not a file");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // One pread may deliver less than asked, so it repeats until the span is full. An error and an
    // early end of file, as when the file has shrunk since its size was taken, both give false.
    auto readAt = [fd](std::uint64_t offset, std::span<std::uint8_t> out) {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n =
                ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    // An empty file gives an empty head, which reads successfully and is then sniffed as Unknown.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(size, 512)));
    if (!readAt(0, head)) return Fail(QvbResourceType::Unknown, "cannot read it");
    switch (Sniff(head)) {
        case QvbResourceType::Image: {
            // Tested before the buffer is allocated, so an oversized file costs no memory.
            if (size > MaxPictureBytes)
                return Fail(QvbResourceType::Image,
                            fmt::format("a picture of {} bytes, over the limit", size));
            std::vector<std::uint8_t> all(static_cast<std::size_t>(size));
            if (!readAt(0, all)) return Fail(QvbResourceType::Image, "cannot read it");
            return CheckPicture(all);
        }
        case QvbResourceType::Video: {
            MediaCheckResult result = CheckVideoContainer(size, readAt);
            if (!result.ok) return result;
            // Boxes can tile the file and still hold a stream that does not decode. The frame
            // itself is discarded; what counts is whether opening or grabbing throws.
            try {
                // Only this machine's file: nothing in the container may reach out.
                std::unique_ptr<engine::VideoDecoder> decoder = engine::VideoDecoder::OpenLocalFile(path);
                (void)decoder->GrabFrame(0.0, 64, 64);
                result.width = decoder->width();
                result.height = decoder->height();
            } catch (const std::exception& e) {
                return Fail(QvbResourceType::Video,
                            std::string("a video whose first frame does not decode: ") + e.what());
            }
            return result;
        }
        default:
            return Fail(QvbResourceType::Unknown,
                        LooksLikeMarkup(head) ? "an HTML page" : "not a picture or a video");
    }
}

// The path is taken by value and moved into the job, so the caller's string may go away before the
// worker runs.
engine::Task<MediaCheckResult> MediaContentCheck::CheckFileAsync(std::string path) {
    return engine::RunOnWorker([path = std::move(path)] { return CheckFile(path); });
}

}  // namespace game
