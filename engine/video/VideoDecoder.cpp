/*
 * Wraps FFmpeg to turn a file, a web address or a byte buffer into timed pictures. Open or
 * OpenMemory sets up the input, then Probe picks the video stream and reads its size and rates.
 * From there HasNext decodes one frame ahead, Advance makes that frame the current one, and
 * CopyCurrentTo converts it into a texture. Rewind clears this state to start again, and GrabFrame
 * drives the same loop up to a given time, so it moves the playing position. Impl owns the library
 * objects and frees them in its destructor, also when opening fails halfway.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/render/Texture2D.h"
#include "engine/video/VideoException.h"

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {

constexpr int kIoBufferSize = 32 * 1024;

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// FFmpeg's own messages would go to stderr; our errors say what matters.
void QuietLibraryLog() {
    // The log level is global to the process, so it is set once, by whichever decoder is opened
    // first.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Tells a file that could not be read from one whose content is no video; Open chooses the wording
// of its error by it.
bool IsReadError(int code) {
    return code == AVERROR(ENOENT) || code == AVERROR(EACCES) || code == AVERROR(EISDIR) ||
           code == AVERROR(EIO) || code == AVERROR(EPERM);
}

// Bytes in memory seen as a seekable file.
struct MemoryReader {
    // Shared ownership keeps the data alive as long as the reader.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::int64_t position = 0;

    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<MemoryReader*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes->size());
        const std::int64_t left = total - self->position;
        // The end must be reported as AVERROR_EOF; a count of 0 is not a valid answer from this
        // callback.
        if (left <= 0) return AVERROR_EOF;
        // Never more than is left: 100000 bytes read straight through in pieces of 32768 give
        // three full reads, then 1696, then the end.
        const int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, self->bytes->data() + self->position, static_cast<std::size_t>(n));
        self->position += n;
        return n;
    }
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<MemoryReader*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes->size());
        std::int64_t target = 0;
        // The library may add AVSEEK_FORCE to the mode, so it is masked off first. AVSEEK_SIZE
        // only asks for the total and must not move the position.
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                return total;
            case SEEK_SET:
                target = offset;
                break;
            case SEEK_CUR:
                target = self->position + offset;
                break;
            case SEEK_END:
                target = total + offset;
                break;
            default:
                return -1;
        }
        // A target equal to the total is allowed, and the next read then reports the end. A
        // refused seek leaves the position as it was.
        if (target < 0 || target > total) return -1;
        self->position = target;
        return target;
    }
};

// The library's interrupt hook: a non-zero answer ends the blocking call with AVERROR_EXIT.
int Interrupted(void* opaque) {
    // A null flag counts as not cancelled. Relaxed order is enough, because no other data is
    // handed over through the flag.
    const auto* flag = static_cast<const std::atomic<bool>*>(opaque);
    return flag && flag->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

// The library objects of one decoder with the state of its decode loop. The pointers start null
// and are filled step by step; stream belongs to format and is not freed on its own.
struct VideoDecoder::Impl {
    std::string name;
    // The interrupt hook holds only a raw pointer to the flag, so this share must last as long as
    // format.
    std::shared_ptr<const std::atomic<bool>> cancelled;
    std::unique_ptr<MemoryReader> reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    int streamIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* next = nullptr;
    AVFrame* current = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<std::uint8_t> scratch;
    // Set once the input has ended and the codec has been told to give out the frames it still
    // holds.
    bool flushing = false;
    // Taken off every timestamp, so that a stream which starts late still begins near 0.
    double startSeconds = 0;
    // Time of the last decoded frame; -1 means none since opening, a rewind or a seek.
    double lastTime = -1;

    ~Impl() {
        // These calls accept null, so a half-built Impl can be destroyed too. The format is closed
        // before io because it reads through it. The buffer is freed by way of io->buffer, since
        // the library may have replaced the one first given to it. The reader goes last, as a
        // member, after this body has run.
        sws_freeContext(scaler);
        av_frame_free(&next);
        av_frame_free(&current);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
VideoDecoder::~VideoDecoder() = default;

// Sorts a name by its scheme. "clips/a:b.mp4" has a slash before the colon and is a file,
// "concat:a.mp4" is refused, and "http:" without its two slashes is refused as well.
VideoSourceProtocol VideoDecoder::ProtocolOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    const std::size_t slash = name.find('/');
    // No scheme before the first separator: a file name.
    if (colon == std::string_view::npos || (slash != std::string_view::npos && slash < colon))
        return VideoSourceProtocol::File;
    std::string scheme(name.substr(0, colon));
    // The cast to unsigned char matters: tolower is undefined for negative values, which plain
    // char can hold.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool slashes = name.substr(colon + 1, 2) == "//";
    if (scheme == "file" && slashes) return VideoSourceProtocol::File;
    if (scheme == "https" && slashes) return VideoSourceProtocol::Https;
    if (scheme == "http" && slashes) return VideoSourceProtocol::Http;
    return VideoSourceProtocol::Refused;
}

std::unique_ptr<VideoDecoder> VideoDecoder::OpenFile(const std::string& path) {
    return Open(path, false, nullptr);
}

std::unique_ptr<VideoDecoder> VideoDecoder::OpenFile(const std::string& path,
                                                     std::shared_ptr<const std::atomic<bool>> cancelled) {
    return Open(path, false, std::move(cancelled));
}

// Skips the scheme check and takes any name as a file; the protocol list set in Open then admits
// only the file protocol.
std::unique_ptr<VideoDecoder> VideoDecoder::OpenLocalFile(const std::string& path) {
    return Open(path, true, nullptr);
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, bool localOnly,
                                                 std::shared_ptr<const std::atomic<bool>> cancelled) {
    QuietLibraryLog();
    auto impl = std::make_unique<Impl>();
    impl->name = path;
    // A context is made up front only to install the hook before opening starts, as opening itself
    // can block. Otherwise avformat_open_input allocates one.
    if (cancelled) {
        impl->cancelled = std::move(cancelled);
        impl->format = avformat_alloc_context();
        if (!impl->format) throw VideoException("Out of memory opening " + path);
        impl->format->interrupt_callback.callback = &Interrupted;
        impl->format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(impl->cancelled.get());
    }
    AVDictionary* options = nullptr;
    // The library would open whatever a name asks for ("concat:", "subfile:", "data:", playlists naming
    // other files): a local name reads files only, a web address the network only.
    const VideoSourceProtocol protocol = localOnly ? VideoSourceProtocol::File : ProtocolOf(path);
    // Refused before any option is set, so there is no dictionary to free on this path.
    if (protocol == VideoSourceProtocol::Refused)
        throw VideoException(fmt::format("Not a playable video {}: protocol not allowed", path));
    if (protocol == VideoSourceProtocol::File) {
        av_dict_set(&options, "protocol_whitelist", "file", 0);
    } else {
        // tcp and tls are listed because http and https run on top of them and the list applies to
        // those inner connections too. The timeout below is in microseconds, so 5 seconds.
        av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls", 0);
        // A stream that stalls: bound every network read.
        av_dict_set(&options, "rw_timeout", "5000000", 0);
        if (protocol == VideoSourceProtocol::Https) {
            av_dict_set(&options, "tls_verify", "1", 0);
            // Checking the server's certificate needs a list of trusted roots, which systems keep
            // in different places. The first file that exists is used; if there is none, no
            // ca_file is set.
            for (const char* store : {"/etc/ssl/certs/ca-certificates.crt",
                                      "/etc/pki/tls/certs/ca-bundle.crt", "/etc/ssl/cert.pem"}) {
                // With an error code, exists() answers false on failure instead of throwing.
                std::error_code error;
                if (std::filesystem::exists(store, error)) {
                    av_dict_set(&options, "ca_file", store, 0);
                    break;
                }
            }
        }
    }
    // On failure the library frees a context we allocated.
    int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, &options);
    // Entries the library did not use remain in the dictionary, so it is freed before the result
    // is looked at, on success and failure alike.
    av_dict_free(&options);
    if (rc < 0) {
        // This code comes from the interrupt hook, so a cancelled opening is not reported as a bad
        // video.
        if (rc == AVERROR_EXIT) throw VideoException(fmt::format("Opening {} was given up", path));
        if (IsReadError(rc))
            throw VideoException(fmt::format("Cannot read file {}: {}", path, ErrorText(rc)));
        throw VideoException(fmt::format("Not a playable video {}: {}", path, ErrorText(rc)));
    }
    // The decoder owns impl from here, so a throw from Probe releases everything opened so far.
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(impl)));
    decoder->Probe();
    return decoder;
}

std::unique_ptr<VideoDecoder> VideoDecoder::OpenMemory(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                       const std::string& name) {
    QuietLibraryLog();
    if (!bytes || bytes->empty())
        throw VideoException(fmt::format("Not a playable video {}: no bytes", name));
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    // On the heap because the io context keeps a raw pointer to it.
    impl->reader = std::make_unique<MemoryReader>(MemoryReader{std::move(bytes), 0});
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) throw VideoException("Out of memory opening " + name);
    // The 0 and the null write callback make this input read-only.
    impl->io = avio_alloc_context(buffer, kIoBufferSize, 0, impl->reader.get(), &MemoryReader::Read, nullptr,
                                  &MemoryReader::Seek);
    if (!impl->io) {
        // Until the io context exists nothing owns the buffer, so it is freed by hand.
        av_free(buffer);
        throw VideoException("Out of memory opening " + name);
    }
    impl->format = avformat_alloc_context();
    if (!impl->format) throw VideoException("Out of memory opening " + name);
    impl->format->pb = impl->io;
    // Marks pb as ours: closing the format leaves io alone, and the Impl destructor frees it.
    impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the library frees the format context, never our reader.
    int rc = avformat_open_input(&impl->format, name.c_str(), nullptr, nullptr);
    if (rc < 0) throw VideoException(fmt::format("Not a playable video {}: {}", name, ErrorText(rc)));
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(impl)));
    decoder->Probe();
    return decoder;
}

void VideoDecoder::Probe() {
    Impl& d = *impl_;
    // Some containers say little in their header, so the library reads some packets ahead to fill
    // in the gaps. It keeps them for av_read_frame, so no frames are lost.
    int rc = avformat_find_stream_info(d.format, nullptr);
    if (rc < 0) throw VideoException(fmt::format("Not a playable video {}: {}", d.name, ErrorText(rc)));
    const AVCodec* codec = nullptr;
    // Also picks the matching decoder; a video stream without one gives a negative index.
    d.streamIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d.streamIndex < 0 || !codec)
        throw VideoException(fmt::format("Not a playable video {}: no video stream it can decode", d.name));
    d.stream = d.format->streams[d.streamIndex];
    d.codec = avcodec_alloc_context3(codec);
    d.packet = av_packet_alloc();
    d.next = av_frame_alloc();
    d.current = av_frame_alloc();
    // Checked together, since Impl frees whichever of them did get allocated.
    if (!d.codec || !d.packet || !d.next || !d.current)
        throw VideoException("Out of memory opening " + d.name);
    rc = avcodec_parameters_to_context(d.codec, d.stream->codecpar);
    if (rc >= 0) rc = avcodec_open2(d.codec, codec, nullptr);
    if (rc < 0) throw VideoException(fmt::format("Not a playable video {}: {}", d.name, ErrorText(rc)));

    width_ = d.codec->width;
    height_ = d.codec->height;
    if (width_ <= 0 || height_ <= 0)
        throw VideoException(fmt::format("Not a playable video {}: no picture size", d.name));
    // An unknown rate becomes 0, which later code tests for before dividing. A rate of 30000/1001
    // becomes about 29.97.
    AVRational rate = av_guess_frame_rate(d.format, d.stream, nullptr);
    frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    // Stream times count ticks of time_base: a start of 9000 ticks of 1/90000 is 0.1 seconds.
    if (d.stream->start_time != AV_NOPTS_VALUE)
        d.startSeconds = d.stream->start_time * av_q2d(d.stream->time_base);
    // The container's duration is preferred and counts microseconds, so 12500000 is 12.5 seconds;
    // the stream's own duration counts in its time_base.
    if (d.format->duration > 0)
        length_ = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    else if (d.stream->duration > 0)
        length_ = d.stream->duration * av_q2d(d.stream->time_base);
    // Without a stored count this is an estimate: 10 seconds at 29.97 give 300. Use HasNext, not
    // this number, to find the end.
    frameCount_ = d.stream->nb_frames > 0 ? d.stream->nb_frames
                                          : static_cast<std::int64_t>(std::llround(length_ * frameRate_));
}

// Makes sure one decoded frame waits in next. It asks the codec for a frame first and feeds it a
// packet only when it wants more, as one packet need not yield one frame. Calling it again before
// Advance does no work, and once the end is reached it stays false until a rewind.
bool VideoDecoder::HasNext() {
    if (hasNext_) return true;
    if (ended_) return false;
    Impl& d = *impl_;
    for (;;) {
        int rc = avcodec_receive_frame(d.codec, d.next);
        if (rc == 0) {
            // A frame without a timestamp is put one interval after the previous one. If it is the
            // very first at 25 frames a second, -1 + 0.04 is -0.96, which the clamp below turns
            // into 0.
            const double interval = frameRate_ > 0 ? 1.0 / frameRate_ : 0.0;
            std::int64_t pts = d.next->best_effort_timestamp;
            double t = pts == AV_NOPTS_VALUE ? d.lastTime + interval
                                             : pts * av_q2d(d.stream->time_base) - d.startSeconds;
            // Times never run backwards: a stamp of 1.96 after 2.00 is reported as 2.00.
            if (d.lastTime >= 0 && t < d.lastTime) t = d.lastTime;
            d.lastTime = std::max(t, 0.0);
            nextTime_ = d.lastTime;
            hasNext_ = true;
            return true;
        }
        if (rc == AVERROR_EOF) {
            ended_ = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN))
            throw VideoException(fmt::format("Cannot decode {}: {}", d.name, ErrorText(rc)));
        // The codec asks for input although none is left; without this check the loop would go on
        // reading past the end.
        if (d.flushing) {
            ended_ = true;
            return false;
        }
        // The decoder wants more input.
        rc = av_read_frame(d.format, d.packet);
        // A read error with the input at its end counts as the end too. The null packet starts
        // draining, so frames the codec held back for reordering still come out on the next
        // rounds.
        if (rc == AVERROR_EOF || (rc < 0 && avio_feof(d.format->pb))) {
            d.flushing = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (rc < 0) throw VideoException(fmt::format("Cannot read {}: {}", d.name, ErrorText(rc)));
        // Packets of sound and other streams are dropped.
        if (d.packet->stream_index == d.streamIndex) {
            rc = avcodec_send_packet(d.codec, d.packet);
            av_packet_unref(d.packet);
            // A damaged packet is skipped, so one bad spot does not stop the video; other errors
            // do.
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA)
                throw VideoException(fmt::format("Cannot decode {}: {}", d.name, ErrorText(rc)));
        } else {
            av_packet_unref(d.packet);
        }
    }
}

void VideoDecoder::Advance() {
    if (!hasNext_) return;
    Impl& d = *impl_;
    // Emptied first because the move overwrites its target without freeing it. Moving hands over
    // the picture without copying and leaves next blank for the following decode.
    av_frame_unref(d.current);
    av_frame_move_ref(d.current, d.next);
    hasNext_ = false;
    hasCurrent_ = true;
    currentTime_ = nextTime_;
}

// Scales the current frame to the target's size. It does nothing before the first Advance, or when
// the texture is empty or not RGBA8.
void VideoDecoder::CopyCurrentTo(Texture2D& target) {
    Impl& d = *impl_;
    if (!hasCurrent_ || target.format() != TextureFormat::RGBA8 || target.width() <= 0 ||
        target.height() <= 0)
        return;
    AVFrame* f = d.current;
    // The converter is reused while sizes and pixel format stay the same and replaced when one
    // changes, so targets of different sizes may take turns.
    d.scaler = sws_getCachedContext(d.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                    target.width(), target.height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr);
    if (!d.scaler) throw VideoException(fmt::format("Cannot convert the frames of {}", d.name));
    // The scaler's vector code writes a little past a row's end, so it fills a padded buffer top-down
    // (written straight into the texture with a negative stride, the overrun of the top row, which is
    // the texture's last, went past the end of its pixels); the rows are then copied bottom-up.
    const std::size_t stride = static_cast<std::size_t>(target.width()) * 4;
    const std::size_t rows = static_cast<std::size_t>(target.height());
    // Kept between calls, so a steady target size needs no new allocation for each frame.
    d.scratch.resize(stride * rows + 64);
    std::uint8_t* planes[4] = {d.scratch.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    std::uint8_t* out = target.pixels().data();
    // Turns the picture over: with 3 rows, row 0 lands in row 2 and row 2 in row 0.
    for (std::size_t y = 0; y < rows; ++y)
        std::memcpy(out + (rows - 1 - y) * stride, d.scratch.data() + y * stride, stride);
    target.Apply();
}

void VideoDecoder::Rewind() {
    Impl& d = *impl_;
    const std::int64_t start = d.stream->start_time != AV_NOPTS_VALUE ? d.stream->start_time : 0;
    int rc = av_seek_frame(d.format, d.streamIndex, start, AVSEEK_FLAG_BACKWARD);
    // The second try accepts any position up to the start, for inputs where the key-frame seek
    // fails.
    if (rc < 0) rc = avformat_seek_file(d.format, d.streamIndex, INT64_MIN, start, start, 0);
    if (rc < 0) throw VideoException(fmt::format("Cannot rewind {}: {}", d.name, ErrorText(rc)));
    // Drops what the codec still holds from the old position and ends draining, so that it takes
    // packets again. Without it old frames could follow the rewind.
    avcodec_flush_buffers(d.codec);
    av_frame_unref(d.next);
    av_frame_unref(d.current);
    d.flushing = false;
    d.lastTime = -1;
    // All three flags go together: a leftover ended_ would keep HasNext false, and the other two
    // would point at frames just released.
    hasNext_ = hasCurrent_ = ended_ = false;
    nextTime_ = currentTime_ = 0;
}

// Shrinks a size to the limits, keeps its proportions and never enlarges. 1920x1080 within 640x640
// takes the smaller factor, 1/3, and gives 640x360. A limit of 0 or less is no limit, and each
// side stays at least 1, as when 4000x1 is fitted to a width of 100.
std::pair<int, int> VideoDecoder::FitInside(int width, int height, int maxWidth, int maxHeight) {
    double scale = 1.0;
    if (maxWidth > 0 && width > maxWidth) scale = std::min(scale, static_cast<double>(maxWidth) / width);
    if (maxHeight > 0 && height > maxHeight) scale = std::min(scale, static_cast<double>(maxHeight) / height);
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    return {w, h};
}

// Finds the frame on show at a time: the last one that starts no later than it. With frames at 0,
// 0.04 and 0.08, asking for 0.05 gives the one at 0.04; a time past the end gives the last frame.
CpuImage VideoDecoder::GrabFrame(double seconds, int maxWidth, int maxHeight) {
    Impl& d = *impl_;
    // Earlier decoding may already have passed the wanted time, and the loop below only goes
    // forward.
    if (seconds > 0 && (hasCurrent_ || hasNext_ || ended_)) Rewind();
    if (seconds > 0 && !hasCurrent_) {
        // Jump to the key frame before the time; decoding forward finds the frame itself.
        const auto target =
            static_cast<std::int64_t>((seconds + d.startSeconds) / av_q2d(d.stream->time_base));
        // The target is in stream ticks: 2 seconds with a start of 0.5 and ticks of 1/1000 is
        // 2500. A failed seek is no error, as the loop then decodes its way there, only more
        // slowly.
        if (av_seek_frame(d.format, d.streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(d.codec);
            d.flushing = false;
            d.lastTime = -1;
        }
    }
    while (HasNext() && (!hasCurrent_ || nextTime_ <= seconds + 1e-6)) Advance();
    // The loop takes the first frame even if it is later than asked, so reaching this means that
    // none came out at all.
    if (!hasCurrent_) throw VideoException(fmt::format("Not a playable video {}: no frame decodes", d.name));

    AVFrame* f = d.current;
    const auto [w, h] = FitInside(f->width, f->height, maxWidth, maxHeight);
    // Its own converter, because size and filter differ from playback; the cached one stays as it
    // was.
    SwsContext* scaler = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                        AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler) throw VideoException(fmt::format("Cannot convert the frames of {}", d.name));
    CpuImage image;
    image.width = w;
    image.height = h;
    // Padded: the scaler's vector code may write a little past the last pixel.
    image.pixels.resize(static_cast<std::size_t>(w) * h * 4 + 64);
    std::uint8_t* planes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(scaler, f->data, f->linesize, 0, f->height, planes, strides);
    sws_freeContext(scaler);
    // Cuts the padding off, so the size is exactly width * height * 4. Rows stay top first here,
    // unlike in CopyCurrentTo.
    image.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    return image;
}

}  // namespace engine
