// media_samples: makes the sample media of the local media service from its catalogue, into a folder
// of the build tree. Each medium is an illustrated photo of its pack: the pack's setting at its
// chapter's hour, the role's figure in the role's colours, soft lights, and a caption with the role's
// name and the chapter's place (see tools/media/SampleScene). Thumbnails are the picture small, without its
// caption; videos are 2 s of the same scene with a slow pan and zoom and drifting lights. The output depends
// on the catalogue and the content alone, byte for byte.
//   media_samples --catalog content/Media/catalog.json --out DIR [--content DIR] [--fonts DIR] [--jobs N]
#include "engine/video/VideoEncoder.h"
#include "services/src/MediaCatalog.h"
#include "tools/media/CaptionFont.h"
#include "tools/media/SampleContent.h"
#include "tools/media/SampleScene.h"
#include "tools/media/ScenePainter.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

// PNGs through zlib: about half the size of stb's own deflate for these soft pictures. zlib's own
// default level: the levels above it cost several times the time for a few per cent of size.
static unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), 6) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPhotoW = 540, kPhotoH = 960;
constexpr int kThumbW = 135, kThumbH = 240;
constexpr int kVideoW = 360, kVideoH = 640;
constexpr int kVideoFps = 15, kVideoSeconds = 2;

struct Options {
    fs::path catalog, out, content, fonts = "/usr/share/fonts/truetype/dejavu";
    int jobs = 0;
};

void WriteImage(const fs::path& file, int w, int h, const std::vector<std::uint8_t>& rgb) {
    std::string ext = file.extension().string();
    int ok = ext == ".jpg" || ext == ".jpeg" ? stbi_write_jpg(file.c_str(), w, h, 3, rgb.data(), 90)
                                             : stbi_write_png(file.c_str(), w, h, 3, rgb.data(), w * 3);
    if (!ok) throw std::runtime_error("cannot write " + file.string());
}

// The picture made smaller by averaging boxes of pixels.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& rgb, int w, int h, int tw, int th) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(tw) * th * 3);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            int x0 = x * w / tw, x1 = std::max(x0 + 1, (x + 1) * w / tw);
            int y0 = y * h / th, y1 = std::max(y0 + 1, (y + 1) * h / th);
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx)
                        sum += rgb[(static_cast<std::size_t>(yy) * w + xx) * 3 + c];
                int n = (x1 - x0) * (y1 - y0);
                out[(static_cast<std::size_t>(y) * tw + x) * 3 + c] =
                    static_cast<std::uint8_t>((sum + n / 2) / n);
            }
        }
    return out;
}

std::string NameOf(const std::string& path) {
    return path.substr(std::char_traits<char>::length(services::MediaCatalog::kMediaPrefix));
}

// The files of one medium: its picture, its thumbnail and, for a video, the clip.
int MakeMedium(const services::CatalogMedium& m, const samples::SampleContent& content,
               samples::ScenePainter& painter, const fs::path& out) {
    const samples::SampleScene scene =
        samples::SampleScene::ForLabel(m.label.empty() ? m.hid : m.label, content);
    const bool video = !m.v.empty();
    int files = 0;
    samples::SampleCanvas photo(kPhotoW, kPhotoH);
    painter.PaintScene(scene, 0, video, photo);
    // The thumbnail before the caption: its letters would be too small to read.
    if (!m.s.empty()) {
        WriteImage(out / NameOf(m.s), kThumbW, kThumbH,
                   Shrink(photo.Bytes(), kPhotoW, kPhotoH, kThumbW, kThumbH));
        ++files;
    }
    painter.PaintCaption(scene, photo);
    WriteImage(out / NameOf(m.l), kPhotoW, kPhotoH, photo.Bytes());
    ++files;
    if (video) {
        engine::VideoEncoder encoder((out / NameOf(m.v)).string(),
                                     {.width = kVideoW, .height = kVideoH, .fps = kVideoFps, .quantiser = 4});
        const int frames = kVideoFps * kVideoSeconds;
        for (int i = 0; i < frames; ++i) {
            samples::SampleCanvas frame(kVideoW, kVideoH);
            painter.Paint(scene, static_cast<float>(i) / static_cast<float>(frames - 1), true, frame);
            encoder.WriteFrame(frame.Bytes());
        }
        encoder.Finish();
        ++files;
    }
    return files;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: media_samples --catalog FILE --out DIR [--content DIR] [--fonts DIR] [--jobs N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view arg = argv[i];
        if (arg == "--catalog")
            options.catalog = argv[i + 1];
        else if (arg == "--out")
            options.out = argv[i + 1];
        else if (arg == "--content")
            options.content = argv[i + 1];
        else if (arg == "--fonts")
            options.fonts = argv[i + 1];
        else if (arg == "--jobs")
            options.jobs = std::atoi(argv[i + 1]);
        else
            return Usage();
    }
    if (argc % 2 == 0 || options.catalog.empty() || options.out.empty()) return Usage();
    // The catalogue lives in content/Media.
    if (options.content.empty()) options.content = fs::absolute(options.catalog).parent_path().parent_path();
    std::string error;
    std::optional<services::MediaCatalog> catalog = services::MediaCatalog::Load(options.catalog, &error);
    if (!catalog) {
        std::fprintf(stderr, "media_samples: %s: %s\n", options.catalog.c_str(), error.c_str());
        return 1;
    }
    std::optional<samples::SampleContent> content = samples::SampleContent::Load(options.content, &error);
    if (!content) {
        std::fprintf(stderr, "media_samples: %s\n", error.c_str());
        return 1;
    }
    try {
        fs::create_directories(options.out);
        fs::remove(options.out / ".stamp");
        const int jobs = std::clamp(
            options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
        std::atomic<std::size_t> next{0};
        std::atomic<int> files{0};
        std::mutex failure;
        std::string firstError;
        // Each medium is made whole by one worker, so the bytes do not depend on the number of jobs.
        auto work = [&] {
            try {
                samples::CaptionFont bold((options.fonts / "DejaVuSans-Bold.ttf").string());
                samples::CaptionFont regular((options.fonts / "DejaVuSans.ttf").string());
                samples::ScenePainter painter(bold, regular);
                for (std::size_t i; (i = next++) < catalog->Media.size();)
                    files += MakeMedium(catalog->Media[i], *content, painter, options.out);
            } catch (const std::exception& e) {
                std::lock_guard lock(failure);
                if (firstError.empty()) firstError = e.what();
                next = catalog->Media.size();
            }
        };
        std::vector<std::thread> workers;
        for (int i = 1; i < jobs; ++i) workers.emplace_back(work);
        work();
        for (std::thread& t : workers) t.join();
        if (!firstError.empty()) throw std::runtime_error(firstError);
        std::ofstream(options.out / ".stamp") << files << " files\n";
        std::printf("media_samples: %d files of %zu media into %s\n", files.load(), catalog->Media.size(),
                    options.out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "media_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
