/*
 * Turns RGB24 pictures into MPEG-4 packets and muxes them into a container file. The constructor
 * sets up muxer, encoder and colour conversion and writes the header; WriteFrame converts one
 * picture and sends it to the encoder; Finish flushes the encoder and writes the trailer.
 * WriteFrame and Finish both pull finished packets through Impl::Drain. The FFmpeg objects live in
 * Impl, whose destructor frees them.
 */
#include "engine/video/VideoEncoder.h"

#include "engine/video/VideoException.h"

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

}  // namespace

// The raw pointers start null, so the destructor can free a half-built set: when the VideoEncoder
// constructor throws, ~VideoEncoder does not run but this object is still destroyed.
struct VideoEncoder::Impl {
    std::string path;
    VideoEncoderOptions options;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* toYuv = nullptr;
    // Padded: the scaler's vector code reads a little past the last pixel.
    std::vector<std::uint8_t> rgb;
    bool finished = false;

    void Check(int rc, const char* what) const {
        if (rc < 0)
            throw VideoException(fmt::format("Cannot write video {}: {} ({})", path, what, ErrorText(rc)));
    }

    // Writes out the packets the encoder has ready, which may be none or several. EAGAIN means it
    // wants another frame first, EOF that a flush is complete; both end the loop normally.
    void Drain() {
        for (;;) {
            int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            Check(rc, "encode");
            if (packet->duration <= 0) packet->duration = 1;  // one frame, so the length counts the last
            // Packets carry times in codec ticks of one frame, the container in its own: at 10
            // fps, pts 3 becomes 3072 in a stream base of 1/10240. The duration is converted too,
            // so it has to be set before this.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(format, packet), "write");
        }
    }

    ~Impl() {
        sws_freeContext(toYuv);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

VideoEncoder::VideoEncoder(const std::string& path, const VideoEncoderOptions& options)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.path = path;
    m.options = options;
    // YUV 4:2:0 keeps one chroma sample per 2 x 2 pixels, hence the even sides.
    if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2 ||
        options.fps <= 0)
        throw VideoException(fmt::format("Cannot write video {}: a size of {}x{} at {} fps", path,
                                         options.width, options.height, options.fps));
    m.Check(avformat_alloc_output_context2(&m.format, nullptr, nullptr, path.c_str()), "container");
    m.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) throw VideoException("Cannot write video " + path + ": no MPEG-4 encoder");
    m.stream = avformat_new_stream(m.format, nullptr);
    m.codec = avcodec_alloc_context3(encoder);
    if (!m.stream || !m.codec) throw VideoException("Cannot write video " + path + ": out of memory");
    m.codec->width = options.width;
    m.codec->height = options.height;
    m.codec->time_base = AVRational{1, options.fps};
    m.codec->framerate = AVRational{options.fps, 1};
    m.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    m.codec->gop_size = options.keyFrameInterval > 0 ? options.keyFrameInterval : options.fps;
    m.codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // In lambda units: quantiser 4 gives 118 * 4 = 472. A quantiser of 0 is raised to 1, one of 40
    // lowered to 31.
    m.codec->global_quality = FF_QP2LAMBDA * std::clamp(options.quantiser, 1, 31);
    m.codec->thread_count = 1;
    // Has to be set before avcodec_open2, which then puts the codec headers into extradata for the
    // container's header.
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER) m.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    m.Check(avcodec_open2(m.codec, encoder, nullptr), "encoder");
    m.Check(avcodec_parameters_from_context(m.stream->codecpar, m.codec), "parameters");
    // A hint: avformat_write_header may choose another base, so Drain reads the stream's value for
    // each packet.
    m.stream->time_base = m.codec->time_base;
    m.Check(avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE), "open");
    m.Check(avformat_write_header(m.format, nullptr), "header");

    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    if (!m.frame || !m.packet) throw VideoException("Cannot write video " + path + ": out of memory");
    m.frame->format = m.codec->pix_fmt;
    m.frame->width = options.width;
    m.frame->height = options.height;
    m.Check(av_frame_get_buffer(m.frame, 0), "frame");
    m.toYuv = sws_getContext(options.width, options.height, AV_PIX_FMT_RGB24, options.width, options.height,
                             AV_PIX_FMT_YUV420P, SWS_POINT | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (!m.toYuv) throw VideoException("Cannot write video " + path + ": no colour conversion");
    m.rgb.resize(static_cast<std::size_t>(options.width) * options.height * 3 + 64);
}

VideoEncoder::~VideoEncoder() {
    if (impl_ && !impl_->finished) {
        try {
            Finish();
        } catch (const VideoException&) {
            // A destructor cannot report; a caller that cares calls Finish itself.
        }
    }
}

void VideoEncoder::WriteFrame(std::span<const std::uint8_t> rgb) {
    Impl& m = *impl_;
    const std::size_t size = static_cast<std::size_t>(m.options.width) * m.options.height * 3;
    if (m.finished) throw VideoException("Cannot write video " + m.path + ": already finished");
    if (rgb.size() != size)
        throw VideoException(
            fmt::format("Cannot write video {}: a frame of {} bytes, not {}", m.path, rgb.size(), size));
    std::copy(rgb.begin(), rgb.end(), m.rgb.begin());
    // The encoder may still hold a reference to the last picture's buffers; the frame then gets
    // new ones, so the conversion below does not overwrite them.
    m.Check(av_frame_make_writable(m.frame), "writable frame");
    const std::uint8_t* src[1] = {m.rgb.data()};
    int srcStride[1] = {m.options.width * 3};
    sws_scale(m.toYuv, src, srcStride, 0, m.options.height, m.frame->data, m.frame->linesize);
    m.frame->pts = frames_;
    m.Check(avcodec_send_frame(m.codec, m.frame), "send");
    m.Drain();
    ++frames_;
}

void VideoEncoder::Finish() {
    Impl& m = *impl_;
    if (m.finished) return;
    // Set before the work, so the destructor does not retry a Finish that threw, and WriteFrame
    // refuses from here on.
    m.finished = true;
    // A null frame starts the flush; Drain then runs until EOF and writes the packets held back,
    // which must precede the trailer.
    m.Check(avcodec_send_frame(m.codec, nullptr), "flush");
    m.Drain();
    m.Check(av_write_trailer(m.format), "trailer");
    m.Check(avio_closep(&m.format->pb), "close");
}

}  // namespace engine
