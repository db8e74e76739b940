// Writes small MPEG-4 clips for the video tests: every pixel's colour comes from a function of the
// frame number and the position (top-down), so a test knows what each decoded frame must show.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

using Rgb = std::array<std::uint8_t, 3>;

struct TestClipSpec {
    int width = 64;
    int height = 48;
    int fps = 10;
    int frames = 10;
    // Colour of pixel (x, y), y counted from the top, in frame `frame`.
    std::function<Rgb(int frame, int x, int y)> colour = [](int, int, int) { return Rgb{255, 0, 0}; };
};

namespace detail {

inline void Check(int rc, const char* what) {
    if (rc < 0) throw std::runtime_error(std::string("test clip: ") + what + " failed");
}

inline void Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    for (;;) {
        int rc = avcodec_receive_packet(codec, packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        Check(rc, "encode");
        if (packet->duration <= 0)
            packet->duration = 1;  // one frame, so the container's length counts the last
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        Check(av_interleaved_write_frame(format, packet), "write");
    }
}

}  // namespace detail

// An .mp4 (or whatever the extension names) with one MPEG-4 video stream.
inline void WriteTestClip(const std::string& path, const TestClipSpec& spec) {
    using detail::Check;
    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str()), "container");
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) throw std::runtime_error("test clip: no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = spec.width;
    codec->height = spec.height;
    codec->time_base = AVRational{1, spec.fps};
    codec->framerate = AVRational{spec.fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = spec.fps;
    // A fine fixed quantiser, so that flat colours come back close to what was written.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 2;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(codec, encoder, nullptr), "encoder");
    Check(avcodec_parameters_from_context(stream->codecpar, codec), "parameters");
    stream->time_base = codec->time_base;
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open");
    Check(avformat_write_header(format, nullptr), "header");

    AVFrame* frame = av_frame_alloc();
    frame->format = codec->pix_fmt;
    frame->width = spec.width;
    frame->height = spec.height;
    Check(av_frame_get_buffer(frame, 0), "frame");
    AVPacket* packet = av_packet_alloc();
    SwsContext* toYuv = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
                                       AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    // Padded: the scaler's vector code reads a little past the last pixel.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(spec.width * spec.height * 3 + 64));
    for (int i = 0; i < spec.frames; ++i) {
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) {
                Rgb c = spec.colour(i, x, y);
                std::copy(c.begin(), c.end(), rgb.begin() + (y * spec.width + x) * 3);
            }
        Check(av_frame_make_writable(frame), "writable");
        const std::uint8_t* src[1] = {rgb.data()};
        int srcStride[1] = {spec.width * 3};
        sws_scale(toYuv, src, srcStride, 0, spec.height, frame->data, frame->linesize);
        frame->pts = i;
        Check(avcodec_send_frame(codec, frame), "send");
        detail::Drain(codec, format, stream, packet);
    }
    Check(avcodec_send_frame(codec, nullptr), "flush");
    detail::Drain(codec, format, stream, packet);
    Check(av_write_trailer(format), "trailer");

    sws_freeContext(toYuv);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Red on top and green below for the first half of the frames, blue on top and green below after.
inline TestClipSpec TwoPhaseClip() {
    TestClipSpec spec;
    spec.colour = [frames = spec.frames, height = spec.height](int frame, int, int y) {
        if (y >= height / 2) return Rgb{0, 255, 0};
        return frame < frames / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    };
    return spec;
}

}  // namespace testing_support
